#include "app/scenegraphsetup.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// Which OpenGL renderers draw with the CPU, the backend each gets, and the
// window the scene gets on the machine this test runs on. Run twice: as the
// program starts by default, and with the operator's QT_QUICK_BACKEND=opengl.
class TestSceneGraphSetup : public QObject
{
    Q_OBJECT

private slots:
    void softwareRasteriser_data();
    void softwareRasteriser();
    void backend_data();
    void backend();
    void window();
};

using Backend = SceneGraphSetup::Backend;
Q_DECLARE_METATYPE(SceneGraphSetup::Backend)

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

void TestSceneGraphSetup::backend_data()
{
    QTest::addColumn<QByteArray>("renderer");
    QTest::addColumn<bool>("requested");
    QTest::addColumn<Backend>("backend");
    QTest::newRow("llvmpipe") << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)") << false
                              << Backend::Software;
    QTest::newRow("softpipe") << QByteArray("softpipe") << false << Backend::Software;
    QTest::newRow("old Mesa") << QByteArray("Mesa DRI Software Rasterizer") << false
                              << Backend::Software;
    QTest::newRow("no OpenGL at all") << QByteArray() << false << Backend::Software;
    QTest::newRow("GPU naming LLVM")
        << QByteArray("AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49)") << false
        << Backend::OpenGL;
    QTest::newRow("Intel GPU") << QByteArray("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << false
                               << Backend::OpenGL;
    QTest::newRow("Raspberry Pi GPU") << QByteArray("V3D 4.2") << false << Backend::OpenGL;
    QTest::newRow("llvmpipe, operator's choice")
        << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)") << true << Backend::Requested;
    QTest::newRow("GPU, operator's choice")
        << QByteArray("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << true << Backend::Requested;
}

void TestSceneGraphSetup::backend()
{
    QFETCH(QByteArray, renderer);
    QFETCH(bool, requested);
    QFETCH(Backend, backend);
    QCOMPARE(SceneGraphSetup::choose(renderer, requested), backend);
}

// The renderer of an OpenGL context made now; empty when none can be made.
static QByteArray glRenderer()
{
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface))
        return {};
    const QByteArray renderer =
        reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    context.doneCurrent();
    return renderer;
}

// The choice reaches the window Qt Quick makes next. On a software
// rasteriser: the software backend, or, where the operator keeps OpenGL,
// neither depth nor stencil buffer. With a GPU, OpenGL with its buffers.
void TestSceneGraphSetup::window()
{
    const QByteArray renderer = glRenderer();
    const bool requested = SceneGraphSetup::backendRequested();
    SceneGraphSetup::apply();

    QQuickWindow window;
    window.resize(200, 100);
    window.setColor(Qt::black);
    QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
    window.show();
    QVERIFY(swapped.wait(10000));

    const auto api = window.rendererInterface()->graphicsApi();
    if (SceneGraphSetup::choose(renderer, requested) == Backend::Software) {
        QCOMPARE(api, QSGRendererInterface::Software);
        return;
    }
    QCOMPARE(api, QSGRendererInterface::OpenGL);
    const QSurfaceFormat format = window.openglContext()->format();
    if (SceneGraphSetup::isSoftwareRasteriser(renderer)) {
        QCOMPARE(format.depthBufferSize(), 0);
        QCOMPARE(format.stencilBufferSize(), 0);
    } else {
        QVERIFY(format.depthBufferSize() > 0);
    }
}

QTEST_MAIN(TestSceneGraphSetup)
#include "tst_scenegraphsetup.moc"
