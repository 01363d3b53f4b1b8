#include "scenegraphsetup.h"

#include <QDebug>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>

namespace {

// The renderer that an OpenGL context made now gets; empty when none can be
// made (no driver at all, a platform without OpenGL).
QByteArray probeGlRenderer()
{
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface))
        return {};
    const auto *renderer =
        reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    const QByteArray result(renderer ? renderer : "");
    context.doneCurrent();
    return result;
}

// What the operator named, in the order Qt Quick reads the variables.
QByteArray requestedName()
{
    for (const char *variable : {"QMLSCENE_DEVICE", "QT_QUICK_BACKEND"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

// How an operator keeps OpenGL where the program would not.
bool namesOpenGl(const QByteArray &name)
{
    return name == "opengl" || name == "default";
}

// Mesa's software OpenGL clears a depth and a stencil buffer for every frame
// at a tenth of its cost; the operator's own choice of buffers stands.
void dropUnusedBuffers(const QByteArray &renderer)
{
    if (qEnvironmentVariableIsSet("QSG_NO_DEPTH_BUFFER") ||
        qEnvironmentVariableIsSet("QSG_NO_STENCIL_BUFFER"))
        return;
    qputenv("QSG_NO_DEPTH_BUFFER", "1");
    qputenv("QSG_NO_STENCIL_BUFFER", "1");
    qDebug().noquote() << "OpenGL drawn by the CPU (" + QString::fromUtf8(renderer) +
                              "): no depth or stencil buffer";
}

} // namespace

bool SceneGraphSetup::isSoftwareRasteriser(const QByteArray &glRenderer)
{
    // "llvmpipe (LLVM 15.0.6, 256 bits)"; a GPU driver may name LLVM too, as
    // its shader compiler, never llvmpipe.
    return glRenderer.startsWith("llvmpipe") || glRenderer.startsWith("softpipe") ||
           glRenderer.contains("Software Rasterizer");
}

SceneGraphSetup::Backend SceneGraphSetup::choose(const QByteArray &glRenderer, bool requested)
{
    if (requested)
        return Backend::Requested;
    if (glRenderer.isEmpty() || isSoftwareRasteriser(glRenderer))
        return Backend::Software;
    return Backend::OpenGL;
}

bool SceneGraphSetup::backendRequested()
{
    return !requestedName().isEmpty() || !qEnvironmentVariableIsEmpty("QSG_RHI");
}

void SceneGraphSetup::apply()
{
    const bool requested = backendRequested();
    const QByteArray name = requestedName();
    // Another backend than OpenGL draws without it: nothing to look at.
    if (requested && !namesOpenGl(name))
        return;
    // Qt Quick has no backend of that name: OpenGL is the one it falls back
    // to, with a warning, which the choice is kept without.
    if (namesOpenGl(name)) {
        qunsetenv("QMLSCENE_DEVICE");
        qunsetenv("QT_QUICK_BACKEND");
    }
    const QByteArray renderer = probeGlRenderer();
    switch (choose(renderer, requested)) {
    case Backend::Software:
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        qDebug().noquote() << (renderer.isEmpty() ? QStringLiteral("No OpenGL on this machine")
                                                  : "OpenGL drawn by the CPU (" +
                                                        QString::fromUtf8(renderer) + ")") +
                                  QStringLiteral(": the scene is drawn by Qt Quick's software "
                                                 "backend (QT_QUICK_BACKEND=opengl keeps "
                                                 "OpenGL)");
        break;
    case Backend::Requested:
        if (!qEnvironmentVariableIsEmpty("QSG_RHI") || !isSoftwareRasteriser(renderer))
            break;
        dropUnusedBuffers(renderer);
        break;
    case Backend::OpenGL:
        break;
    }
}
