/*
 * Opens the file chooser of the program's scene and checks its language, its starting folder and
 * the button that leads to it. The translations and a temporary home folder are set up once,
 * before any scene is made. The chooser appears in a window apart from the scene, so its texts are
 * gathered by walking the items of the other visible windows.
 */
#include "app/qttranslations.h"
#include "programscene.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

// The texts of every item of the windows the dialog opened.
QStringList textsOf(QQuickItem *item)
{
    // An item without a text property gives an invalid QVariant, which the type check passes over;
    // its children are still searched.
    QStringList texts;
    const QVariant text = item->property("text");
    if (text.type() == QVariant::String && !text.toString().isEmpty())
        texts.append(text.toString());
    for (QQuickItem *child : item->childItems())
        texts += textsOf(child);
    return texts;
}

QStringList textsOfOtherWindows(QWindow *scene)
{
    QStringList texts;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        auto *quickWindow = qobject_cast<QQuickWindow *>(window);
        if (quickWindow && window != scene && window->isVisible())
            texts += textsOf(quickWindow->contentItem());
    }
    return texts;
}

} // namespace

// The advert page's file chooser, as the program opens it: Qt's own texts
// in French, in the pictures folder.
class TestFrenchDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileChooserSpeaksFrench();
    void advertPageOpensTheChooser();

private:
    QTemporaryDir m_home;
};

void TestFrenchDialog::initTestCase()
{
    // Both settings belong to the whole process and hold for the two tests that follow.
    QVERIFY(QtTranslations::installFrench(*QCoreApplication::instance()));
    qputenv("HOME", m_home.path().toLocal8Bit());
}

void TestFrenchDialog::fileChooserSpeaksFrench()
{
    // Made before the scene, and expected to be new: mkdir fails if the folder already exists.
    QVERIFY(QDir(m_home.path()).mkdir(QStringLiteral("Pictures")));
    ProgramScene scene;
    QQuickWindow *window = scene.show(QSize(1280, 720));
    QVERIFY(window);
    QObject *dialog = window->findChild<QObject *>(QStringLiteral("fileDialog"));
    QVERIFY(dialog);
    QCOMPARE(dialog->property("folder").toUrl(),
             QUrl::fromLocalFile(QDir(m_home.path()).filePath(QStringLiteral("Pictures"))));

    QVERIFY(QMetaObject::invokeMethod(dialog, "open"));
    // The window fills in after open returns, so this polls until the cancel button's text is
    // there; the list taken next is then complete enough to search.
    QTRY_VERIFY(textsOfOtherWindows(window).contains(QStringLiteral("Annuler")));
    const QStringList texts = textsOfOtherWindows(window);
    QVERIFY2(texts.contains(QStringLiteral("Ouvrir")), qPrintable(texts.join('|')));
    QVERIFY2(!texts.contains(QStringLiteral("Cancel")) && !texts.contains(QStringLiteral("Open")),
             qPrintable(texts.join('|')));
    QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
}

// The advert page's button reaches the window's chooser through the panels
// around it.
void TestFrenchDialog::advertPageOpensTheChooser()
{
    ProgramScene scene;
    QQuickWindow *window = scene.show(QSize(1280, 720));
    QVERIFY(window);
    QObject *dialog = window->findChild<QObject *>(QStringLiteral("fileDialog"));
    auto *button = window->findChild<QQuickItem *>(QStringLiteral("chooseButton"));
    QVERIFY(dialog && button);
    // Closed at first, so that the wait below can succeed only through the button.
    QVERIFY(!dialog->property("visible").toBool());

    QVERIFY(QMetaObject::invokeMethod(button, "buttonClicked"));
    QTRY_VERIFY(dialog->property("visible").toBool());
    QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
}

QTEST_MAIN(TestFrenchDialog)
#include "tst_frenchdialog.moc"
