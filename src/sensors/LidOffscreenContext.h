#pragma once

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// An OpenGL 3.3 core context on an off-screen surface of its own, what the
// lid depth renderer needs where it has no window: the check that it works
// here, its tests and its measurements.
class LidOffscreenContext
{
public:
    // OpenGL 3.3, core profile.
    static QSurfaceFormat format();

    LidOffscreenContext();
    LidOffscreenContext(const LidOffscreenContext &) = delete;
    LidOffscreenContext &operator=(const LidOffscreenContext &) = delete;

    // Creates the context and makes it current on the surface; false where
    // there is no OpenGL 3.3 core.
    bool makeCurrent();
    QOpenGLContext &context() { return m_context; }

private:
    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
};
