#include "scenegraphsetup.h"

#include <QDebug>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace {

// The renderer that an OpenGL context made now gets; empty when none can be
// made (the offscreen platform, no driver at all).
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

} // namespace

bool SceneGraphSetup::isSoftwareRasteriser(const QByteArray &glRenderer)
{
    // "llvmpipe (LLVM 15.0.6, 256 bits)"; a GPU driver may name LLVM too, as
    // its shader compiler, never llvmpipe.
    return glRenderer.startsWith("llvmpipe") || glRenderer.startsWith("softpipe") ||
           glRenderer.contains("Software Rasterizer");
}

void SceneGraphSetup::apply()
{
    // The software backend, or any other that was asked for, draws without
    // OpenGL; an operator's own choice of the buffers stands.
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") ||
        !qEnvironmentVariableIsEmpty("QMLSCENE_DEVICE") ||
        !qEnvironmentVariableIsEmpty("QSG_RHI") ||
        qEnvironmentVariableIsSet("QSG_NO_DEPTH_BUFFER") ||
        qEnvironmentVariableIsSet("QSG_NO_STENCIL_BUFFER"))
        return;
    const QByteArray renderer = probeGlRenderer();
    if (!isSoftwareRasteriser(renderer))
        return;
    qputenv("QSG_NO_DEPTH_BUFFER", "1");
    qputenv("QSG_NO_STENCIL_BUFFER", "1");
    qDebug().noquote() << "OpenGL drawn by the CPU (" + QString::fromUtf8(renderer) +
                              "): no depth or stencil buffer";
}
