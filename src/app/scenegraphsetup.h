#pragma once

#include <QByteArray>

// Choices about Qt Quick's scene graph that must be made before the first
// window exists.
class SceneGraphSetup
{
public:
    // Who draws the scene.
    enum class Backend {
        // Whatever the operator named in QT_QUICK_BACKEND or QMLSCENE_DEVICE
        // (or the scene graph's QSG_RHI); "opengl" (or "default") keeps
        // OpenGL.
        Requested,
        OpenGL,
        // Qt Quick's own software renderer, which draws with the CPU in a few
        // milliseconds what Mesa's software OpenGL takes tens for.
        Software,
    };

    // True for an OpenGL that draws with the CPU: Mesa's llvmpipe and
    // softpipe, or its older software rasteriser. That is what Xvfb gives,
    // and what a PC whose GPU driver is missing or broken falls back to.
    static bool isSoftwareRasteriser(const QByteArray &glRenderer);

    // The backend for a machine whose OpenGL has this renderer (empty when
    // no OpenGL context can be made at all), when the operator `requested`
    // one or not: a GPU keeps OpenGL, any other gets the software backend.
    static Backend choose(const QByteArray &glRenderer, bool requested);

    // Whether the operator's environment names a backend (QT_QUICK_BACKEND,
    // QMLSCENE_DEVICE or QSG_RHI, as Qt Quick reads them).
    static bool backendRequested();

    // Applies the choice and logs it once: the software backend where OpenGL
    // is drawn by the CPU or missing. Where OpenGL stays on such a renderer
    // (the operator asked for it), the window has neither a depth nor a
    // stencil buffer: clearing them costs a tenth of each frame there, and
    // the scene needs neither (its clips are rectangles, done with scissors;
    // without a depth buffer the items are drawn in order, back to front).
    // Call once the QGuiApplication exists, before the first window is made.
    static void apply();
};
