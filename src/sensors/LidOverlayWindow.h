#pragma once

#include "sensors/LidDepthRenderer.h"

#include <QOpenGLWindow>
#include <memory>
#include <optional>

// One full-screen overlay of the lid depth effect: frameless, above the
// other windows on every desktop, never focused, and transparent for input,
// so every click reaches the window below. Draws the renderer's picture with
// the last draw it was given; black until it has one.
class LidOverlayWindow : public QOpenGLWindow
{
    Q_OBJECT
public:
    explicit LidOverlayWindow(const QRect &frame);
    ~LidOverlayWindow() override;

    // The window states the window manager reads, set before the first show.
    void prepareToShow();
    // A padded picture to upload at the next paint.
    void installPicture(const QImage &padded, QSizeF screenSize, double pixelScale);
    void setDraw(const LidDrawParameters &draw);
    bool hasPicture() const { return m_pending.has_value() || m_renderer->hasPicture(); }
    void dropPicture();
    // False when OpenGL 3.3 core could not be had for this window.
    bool rendererFailed() const { return m_failed; }

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    struct Pending
    {
        QImage padded;
        QSizeF screenSize;
        double pixelScale;
    };
    std::unique_ptr<LidDepthRenderer> m_renderer = std::make_unique<LidDepthRenderer>();
    std::optional<Pending> m_pending;
    std::optional<LidDrawParameters> m_draw;
    bool m_drop = false;
    bool m_failed = false;
};
