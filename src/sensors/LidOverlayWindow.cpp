/*
 * Holds picture changes back until the next paint, because the renderer needs this window's
 * context, which Qt makes current for initializeGL() and paintGL(). installPicture(), setDraw()
 * and dropPicture() only store their request and call update(), so of several calls between two
 * paints the last one counts.
 */
#include "sensors/LidOverlayWindow.h"

#include "platform/windows/LidOverlayStates.h"
#include "sensors/LidOffscreenContext.h"

#include <QColorSpace>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

LidOverlayWindow::LidOverlayWindow(const QRect &frame)
{
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput
             | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
    QSurfaceFormat format = LidOffscreenContext::format();
    // The surface actually drawn: sRGB, as the shader writes encoded values.
    format.setColorSpace(QColorSpace::SRgb);
    // Buffer swaps do not wait for the display's vertical sync.
    format.setSwapInterval(0);
    setFormat(format);
    setTitle(QStringLiteral("Vesk lid depth"));
    setGeometry(frame);
    // Fully transparent at first, so showing the window covers nothing until the opacity is
    // raised.
    setOpacity(0);
}

LidOverlayWindow::~LidOverlayWindow()
{
    // The renderer's objects belong to this window's context.
    if (isValid()) {
        makeCurrent();
        // Released by hand while the context is current; the member's own destruction would come
        // after doneCurrent().
        m_renderer.reset();
        doneCurrent();
    }
}

void LidOverlayWindow::prepareToShow()
{
    // Creates the native window now, so the states can be set on its handle before it is shown.
    create();
    platform::keepAboveEverywhere(winId());
}

void LidOverlayWindow::installPicture(const QImage &padded, QSizeF screenSize, double pixelScale)
{
    m_pending = Pending{padded, screenSize, pixelScale};
    // Cancels a drop not yet painted, as the new picture replaces the old one anyway.
    m_drop = false;
    update();
}

void LidOverlayWindow::setDraw(const LidDrawParameters &draw)
{
    m_draw = draw;
    update();
}

void LidOverlayWindow::dropPicture()
{
    m_pending.reset();
    m_drop = true;
    update();
}

void LidOverlayWindow::initializeGL()
{
    m_failed = !m_renderer->initialize();
}

void LidOverlayWindow::paintGL()
{
    if (m_drop) {
        m_renderer->dropPicture();
        m_drop = false;
    }
    if (m_pending) {
        m_renderer->install(m_pending->padded, m_pending->screenSize, m_pending->pixelScale);
        m_pending.reset();
    }
    // Device pixels: 1920 × 1080 at ratio 1.5 gives 2880 × 1620.
    const QSize pixels = size() * devicePixelRatio();
    if (m_draw && m_renderer->hasPicture()) {
        m_renderer->draw(*m_draw, pixels);
        return;
    }
    QOpenGLFunctions *gl = context()->functions();
    gl->glClearColor(0, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
}

#include "moc_LidOverlayWindow.cpp"
