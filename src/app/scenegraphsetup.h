#pragma once

#include <QByteArray>

// Choices about Qt Quick's scene graph that must be made before the first
// window exists.
class SceneGraphSetup
{
public:
    // True for an OpenGL that draws with the CPU: Mesa's llvmpipe and
    // softpipe, or its older software rasteriser. That is what Xvfb gives,
    // and what a PC whose GPU driver is missing or broken falls back to.
    static bool isSoftwareRasteriser(const QByteArray &glRenderer);

    // On such an OpenGL the window has neither a depth nor a stencil
    // buffer: clearing them costs a tenth of each frame there, and the
    // scene needs neither (its clips are rectangles, done with scissors;
    // without a depth buffer the items are drawn in order, back to front).
    // Does nothing on another backend, with a GPU, where OpenGL cannot be
    // had, or when the environment already chose. Call once the
    // QGuiApplication exists, before the first window is made.
    static void apply();
};
