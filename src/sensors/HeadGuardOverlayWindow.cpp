/*
 * Draws one screen's cover: a see-through black layer with an optional centred text. The owner
 * sets the dim and message fields and then calls applyDim() or layoutLabel(), which ask for a
 * repaint; painting runs later through paintEvent() into render(). The blur behind the window is
 * asked of the platform and is not drawn here.
 */
#include "sensors/HeadGuardOverlayWindow.h"

#include "platform/windows/WindowBlurBehind.h"

#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSurfaceFormat>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kLabelPointSize = 30;
constexpr double kShadowAlpha = 0.6;
constexpr int kShadowRadius = 12;
} // namespace

HeadGuardOverlayWindow::HeadGuardOverlayWindow(QScreen *screen)
{
    setScreen(screen);
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput
             | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
    QSurfaceFormat format = this->format();
    // The alpha channel has to be requested before the native window is created, or the layer
    // could not be translucent.
    format.setAlphaBufferSize(8);
    setFormat(format);
    setTitle(QStringLiteral("Vesk head guard"));
    setGeometry(screen->geometry());
}

double HeadGuardOverlayWindow::dimAlpha() const
{
    // 0 gives 0.01, 1.5 gives 1, and NaN or infinity gives 0.01; the finite test is needed because
    // clamp alone would let NaN through.
    return std::isfinite(dim) ? std::clamp(dim, 0.01, 1.0) : 0.01;
}

void HeadGuardOverlayWindow::applyDim()
{
    update();
}

bool HeadGuardOverlayWindow::applyBlur(int radius)
{
    // The window must exist on the server before it can carry the request.
    create();
    return platform::setWindowBlurBehind(*this, radius);
}

void HeadGuardOverlayWindow::layoutLabel()
{
    m_label = message.value_or(QString());
    update();
}

void HeadGuardOverlayWindow::render(QPainter &painter, QSize size) const
{
    // Source mode replaces the old pixels, alpha included; blending would mix the black with
    // whatever was there before.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(QPoint(0, 0), size), QColor::fromRgbF(0, 0, 0, float(dimAlpha())));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (m_label.isEmpty())
        return;
    QFont font = painter.font();
    font.setPointSize(kLabelPointSize);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    const QRect area(QPoint(0, 0), size);
    // A soft shadow around the text only: the text in black, shrunk and
    // grown again smoothly, which blurs it by about the shadow's radius.
    const int factor = kShadowRadius / 2;
    // The text's box grows by 24 pixels on each side, which leaves the blurred shadow room to fade
    // out instead of being cut off.
    const QRect bounds = painter.fontMetrics()
                             .boundingRect(area, Qt::AlignCenter, m_label)
                             .adjusted(-2 * kShadowRadius, -2 * kShadowRadius, 2 * kShadowRadius, 2 * kShadowRadius);
    QImage glyphs(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    glyphs.fill(Qt::transparent);
    {
        QPainter shadowPainter(&glyphs);
        shadowPainter.setFont(font);
        shadowPainter.setPen(QColor::fromRgbF(0, 0, 0, float(kShadowAlpha)));
        shadowPainter.drawText(area.translated(-bounds.topLeft()), Qt::AlignCenter, m_label);
    }
    // With a factor of 6, a box of 600 by 84 shrinks to 100 by 14 and is stretched back.
    const QImage shadow = glyphs.scaled(bounds.size() / factor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .scaled(bounds.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(bounds.topLeft(), shadow);
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignCenter, m_label);
}

void HeadGuardOverlayWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    render(painter, size());
}

#include "moc_HeadGuardOverlayWindow.cpp"
