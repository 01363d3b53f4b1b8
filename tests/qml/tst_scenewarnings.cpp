#include "logcapture.h"
#include "programscene.h"

#include "controller/controller.h"
#include "model/listmodel.h"
#include "model/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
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

    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<ProgramScene> m_scene;
    ListModel *m_listModel = nullptr;
    Controller *m_controller = nullptr;
    QQuickWindow *m_window = nullptr;
};

void tst_SceneWarnings::initTestCase()
{
    m_log = std::make_unique<LogCapture>();
    m_scene = std::make_unique<ProgramScene>();
    m_listModel = &m_scene->listModel();
    m_controller = &m_scene->controller();
    m_window = m_scene->show(QSize(1920, 1080));
    QVERIFY(m_window);
    waitFrames(3);
    QCOMPARE(warnings(), QStringList());
}

void tst_SceneWarnings::cleanupTestCase()
{
    m_scene.reset();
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
// each, so that every delegate redoes its bindings; the column headings on
// meanwhile.
void tst_SceneWarnings::operateDisplay()
{
    // With the column headings, which lay out a row of each type of their own.
    SettingsStore &settings = m_controller->settings();
    settings.set(QStringLiteral("columnHeadings"), true);
    waitFrames(1);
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
    settings.set(QStringLiteral("columnHeadings"), false);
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
