#include "design/DitheredGlow.h"

#include <QPainter>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

DitheredGlow::DitheredGlow(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    // Not painted while hidden (see updatePaintNode): shown, it catches up.
    connect(this, &QQuickItem::visibleChanged, this, [this] { update(); });
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void DitheredGlow::refresh()
{
    update();
    emit changed();
}

void DitheredGlow::setColor(const QColor &c)
{
    if (c != m_color) {
        m_color = c;
        refresh();
    }
}

void DitheredGlow::setCenterX(double x)
{
    if (x != m_centerX) {
        m_centerX = x;
        refresh();
    }
}

void DitheredGlow::setCenterY(double y)
{
    if (y != m_centerY) {
        m_centerY = y;
        refresh();
    }
}

void DitheredGlow::setRadius(double r)
{
    if (r != m_radius) {
        m_radius = r;
        refresh();
    }
}

namespace {

// A fixed pseudo-random value in [0, 1) for a pixel and channel.
double noiseAt(int x, int y, int channel)
{
    quint32 h = quint32(x) * 374761393u + quint32(y) * 668265263u + quint32(channel) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / double(0x1000000);
}

} // namespace

QImage DitheredGlow::render(const QSize &size, const QColor &color, QPointF center, double radius)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (size.isEmpty() || radius <= 0 || color.alpha() == 0)
        return image;
    const QColor rgb = color.toRgb();
    const double channels[3] = {rgb.redF() * 255.0, rgb.greenF() * 255.0, rgb.blueF() * 255.0};
    const double peak = rgb.alphaF();
    const int top = std::max(0, int(std::floor(center.y() - radius)));
    const int bottom = std::min(size.height() - 1, int(std::ceil(center.y() + radius)));
    const int left = std::max(0, int(std::floor(center.x() - radius)));
    const int right = std::min(size.width() - 1, int(std::ceil(center.x() + radius)));
    for (int y = top; y <= bottom; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = left; x <= right; ++x) {
            const double distance = std::hypot(x + 0.5 - center.x(), y + 0.5 - center.y());
            if (distance >= radius)
                continue;
            // Smooth fall-off: full at the centre, clear at the rim.
            const double t = 1.0 - distance / radius;
            const double alpha = peak * t * t * (3 - 2 * t);
            // Premultiplied channels, each with up to one level of noise
            // (two uniform draws: a triangular spread around the true value).
            int out[4];
            const double a = alpha * 255.0;
            out[3] = std::clamp(int(std::floor(a + noiseAt(x, y, 3) + noiseAt(x, y, 7) - 0.5)), 0, 255);
            for (int c = 0; c < 3; ++c) {
                const double v = channels[c] * alpha + noiseAt(x, y, c) + noiseAt(x, y, c + 4) - 0.5;
                out[c] = std::clamp(int(std::floor(v)), 0, out[3]);
            }
            line[x] = qRgba(out[0], out[1], out[2], out[3]);
        }
    }
    return image;
}

void DitheredGlow::paint(QPainter *painter)
{
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
    QImage image =
        render(pixels, m_color, QPointF(width() * m_centerX * dpr, height() * m_centerY * dpr), m_radius * dpr);
    image.setDevicePixelRatio(dpr);
    painter->drawImage(QPointF(0, 0), image);
}

QSGNode *DitheredGlow::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data)
{
    // The scene graph asks hidden items for their content all the same: one
    // never shown is neither painted nor given a picture, and one hidden keeps
    // its last picture until it is shown again (then it paints what changed).
    if (!isVisible())
        return oldNode;
    return QQuickPaintedItem::updatePaintNode(oldNode, data);
}

#include "moc_DitheredGlow.cpp"
