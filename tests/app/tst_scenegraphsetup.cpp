#include "app/scenegraphsetup.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <mutex>

// Which OpenGL renderers draw with the CPU, and the window the scene gets on
// the one this test runs on.
class TestSceneGraphSetup : public QObject
{
    Q_OBJECT

private slots:
    void softwareRasteriser_data();
    void softwareRasteriser();
    void windowBuffers();
};

void TestSceneGraphSetup::softwareRasteriser_data()
{
    QTest::addColumn<QByteArray>("renderer");
    QTest::addColumn<bool>("software");
    QTest::newRow("llvmpipe") << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)") << true;
    QTest::newRow("softpipe") << QByteArray("softpipe") << true;
    QTest::newRow("old Mesa") << QByteArray("Software Rasterizer") << true;
    // A GPU driver that compiles its shaders with LLVM names it too.
    QTest::newRow("GPU naming LLVM")
        << QByteArray("AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49)") << false;
    QTest::newRow("GPU") << QByteArray("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << false;
    QTest::newRow("none") << QByteArray() << false;
}

void TestSceneGraphSetup::softwareRasteriser()
{
    QFETCH(QByteArray, renderer);
    QFETCH(bool, software);
    QCOMPARE(SceneGraphSetup::isSoftwareRasteriser(renderer), software);
}

// The choice reaches the window Qt Quick makes next: on a software
// rasteriser it has neither depth nor stencil buffer, with a GPU it keeps
// them.
void TestSceneGraphSetup::windowBuffers()
{
    SceneGraphSetup::apply();

    QQuickWindow window;
    window.resize(200, 100);
    window.setColor(Qt::black);
    std::mutex mutex;
    QByteArray renderer;
    connect(
        &window, &QQuickWindow::beforeRendering, &window,
        [&] {
            std::lock_guard<std::mutex> lock(mutex);
            if (renderer.isEmpty())
                renderer = reinterpret_cast<const char *>(
                    QOpenGLContext::currentContext()->functions()->glGetString(GL_RENDERER));
        },
        Qt::DirectConnection);
    QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
    window.show();
    if (!swapped.wait(10000)) {
        if (!window.openglContext())
            QSKIP("no OpenGL on this platform");
        QFAIL("no frame drawn");
    }
    const QSurfaceFormat format = window.openglContext()->format();
    bool software = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        software = SceneGraphSetup::isSoftwareRasteriser(renderer);
    }
    if (software) {
        QCOMPARE(format.depthBufferSize(), 0);
        QCOMPARE(format.stencilBufferSize(), 0);
    } else {
        QVERIFY(format.depthBufferSize() > 0);
    }
}

QTEST_MAIN(TestSceneGraphSetup)
#include "tst_scenegraphsetup.moc"
