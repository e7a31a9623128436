#include "design/SoftShadow.h"

#include <QPainter>
#include <QPainterPath>

SoftShadow::SoftShadow(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SoftShadow::refresh()
{
    update();
    emit changed();
}

void SoftShadow::setColor(const QColor &c)
{
    if (c != m_color) {
        m_color = c;
        refresh();
    }
}

void SoftShadow::setRadius(double r)
{
    if (r != m_radius) {
        m_radius = r;
        refresh();
    }
}

void SoftShadow::setBlur(double b)
{
    if (b != m_blur) {
        m_blur = b;
        refresh();
    }
}

void SoftShadow::setOffsetY(double y)
{
    if (y != m_offsetY) {
        m_offsetY = y;
        refresh();
    }
}

void SoftShadow::paint(QPainter *painter)
{
    if (m_color.alpha() == 0 || width() <= 0 || height() <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // Rings of falling opacity approximate a Gaussian fall-off.
    const int steps = std::max(1, int(m_blur));
    const QRectF base = QRectF(0, 0, width(), height()).adjusted(m_blur, m_blur + m_offsetY, -m_blur, -m_blur + m_offsetY);
    for (int i = steps; i >= 1; --i) {
        const double grow = double(i) * m_blur / steps;
        const double weight = 1.0 - double(i) / (steps + 1);
        QColor c = m_color;
        c.setAlphaF(float(m_color.alphaF() * weight * weight * 2.0 / steps));
        painter->setBrush(c);
        const QRectF r = base.adjusted(-grow + m_blur / 2, -grow + m_blur / 2, grow - m_blur / 2, grow - m_blur / 2);
        painter->drawRoundedRect(r, m_radius + grow / 2, m_radius + grow / 2);
    }
}
