#include "isolatedsettings.h"
#include "logcapture.h"

#include "app/scenewiring.h"
#include "controller/controller.h"
#include "model/listmodel.h"
#include "remote/remotecontrol.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// The whole scene, as the program loads it, over the sample document and
// every test document, while the operator changes what the bindings depend
// on: the log must stay free of warnings ("Unable to assign", TypeError,
// binding loops, pixel sizes of 0).
class tst_SceneWarnings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void documentLeavesNoWarning_data();
    void documentLeavesNoWarning();

private:
    void waitFrames(int frames);
    void operateDisplay();
    QStringList warnings() const;

    std::unique_ptr<IsolatedSettings> m_settings;
    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<ListModel> m_listModel;
    std::unique_ptr<Controller> m_controller;
    std::unique_ptr<RemoteControl> m_remote;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

void tst_SceneWarnings::initTestCase()
{
    m_settings = std::make_unique<IsolatedSettings>();
    m_log = std::make_unique<LogCapture>();
    m_listModel = std::make_unique<ListModel>();
    m_controller = std::make_unique<Controller>(nullptr, [] { return NetworkInterfaceList(); });
    m_remote = std::make_unique<RemoteControl>(*m_controller, *m_listModel);
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_window = SceneWiring::load(*m_engine, *m_listModel, *m_controller, *m_remote);
    QVERIFY(m_window);
    m_window->resize(1920, 1080);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    waitFrames(3);
    QCOMPARE(warnings(), QStringList());
}

void tst_SceneWarnings::cleanupTestCase()
{
    m_engine.reset();
    m_remote.reset();
    m_controller.reset();
    m_listModel.reset();
    m_log.reset();
}

void tst_SceneWarnings::documentLeavesNoWarning_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("sample") << QStringLiteral(":/json/democontent.json");
    const QDir data(QStringLiteral(KOLVEN_TEST_DATA_DIR));
    const QStringList names = data.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << data.filePath(name);
}

void tst_SceneWarnings::documentLeavesNoWarning()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    QVERIFY(!document.isNull());

    m_log->clear();
    m_listModel->processJsonDocument(document);
    waitFrames(3);
    operateDisplay();
    QCOMPARE(warnings(), QStringList());
}

// Each grab polishes, synchronises and renders the scene at once, as a frame
// of the running program would.
void tst_SceneWarnings::waitFrames(int frames)
{
    for (int i = 0; i < frames; ++i) {
        QCoreApplication::processEvents();
        QVERIFY(!m_window->grabWindow().isNull());
    }
}

// Everything the keys change, in both directions, with a frame drawn after
// each, so that every delegate redoes its bindings.
void tst_SceneWarnings::operateDisplay()
{
    const QList<int> keys = {Qt::Key_Down,   Qt::Key_Right, Qt::Key_Minus, Qt::Key_Up,
                             Qt::Key_Left,   Qt::Key_Plus,  Qt::Key_X,     Qt::Key_X,
                             Qt::Key_Escape, Qt::Key_A};
    for (int key : keys) {
        QTest::keyClick(m_window, Qt::Key(key));
        waitFrames(1);
    }
    m_controller->setClubChecked(!m_controller->clubChecked());
    m_controller->setPositionChecked(!m_controller->positionChecked());
    m_controller->setMarquee(QString(300, QLatin1Char('m')));
    waitFrames(2);
    m_controller->setClubChecked(!m_controller->clubChecked());
    m_controller->setPositionChecked(!m_controller->positionChecked());
    m_controller->setMarquee(QString());
    m_controller->disconnected(QStringLiteral("Serveur perdu"));
    m_window->resize(800, 600);
    waitFrames(2);
    m_window->resize(1920, 1080);
    m_controller->connected();
    waitFrames(2);
}

QStringList tst_SceneWarnings::warnings() const
{
    QStringList found;
    for (QtMsgType type : {QtWarningMsg, QtCriticalMsg}) {
        for (const QString &text : m_log->messages(type)) {
            // The test environment's, not the scene's.
            if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
                continue;
            // Qt's view builds the rows of its cache buffer in the background;
            // when the model resets under such a row, the view cancels it and
            // Qt's delegate model reports the cancel against the new, smaller
            // row count. Nothing of ours goes wrong and nothing is lost.
            if (text.startsWith(QLatin1String("DelegateModel::cancel: index out range")))
                continue;
            found << text;
        }
    }
    return found;
}

QTEST_MAIN(tst_SceneWarnings)

#include "tst_scenewarnings.moc"
