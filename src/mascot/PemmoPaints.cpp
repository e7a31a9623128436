/*
 * Builds the mascot's colours and evenly spaced gradients from fixed values, and composes shapes
 * with a blurred drop shadow. The shapes arrive as a callback that is first run on a transparent
 * image set up like the target painter. The shadow is made from that image, and both are then
 * drawn back untransformed, shadow first. The pen overload only converts its unit and wraps the
 * callback before handing over to the painter overload.
 */
#include "mascot/PemmoPaints.h"

#include "design/SoftShadow.h"
#include "mascot/PemmoPen.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace PemmoPaints {

QColor withAlpha(const char *hex, double opacity)
{
    QColor c = QColor::fromString(QLatin1String(hex));
    c.setAlphaF(float(opacity));
    return c;
}

QColor ink()
{
    static const QColor color(0x5B, 0x3A, 0x22);
    return color;
}

QColor blush()
{
    return withAlpha("#F2867A", 0.5);
}

QColor glassBody(double opacity)
{
    return withAlpha("#EAF3FB", opacity);
}

QColor glassRim()
{
    return QColor(0xD8, 0xE6, 0xF3);
}

QColor glassOutline()
{
    return QColor(0xB9, 0xCB, 0xE0);
}

QColor glassShadow(double opacity)
{
    return withAlpha("#7A8CA8", opacity);
}

QLinearGradient gradient(std::initializer_list<const char *> stops, QPointF from, QPointF to)
{
    QLinearGradient g(from, to);
    const int n = int(stops.size());
    int i = 0;
    for (const char *stop : stops) {
        // Three stops land on 0, 0.5 and 1; a single stop goes to 0, which avoids a division by
        // zero.
        g.setColorAt(n > 1 ? double(i) / (n - 1) : 0.0, QColor::fromString(QLatin1String(stop)));
        ++i;
    }
    return g;
}

QLinearGradient custard(QPointF from, QPointF to)
{
    return gradient({"#FFF0B8", "#FFD877", "#F4B95A"}, from, to);
}

QLinearGradient caramel(QPointF from, QPointF to)
{
    return gradient({"#9C5221", "#C97B3D", "#DB9550"}, from, to);
}

void shadowLayer(QPainter *painter, double unit, const QColor &color, const std::function<void(QPainter *)> &shapes,
                 double radius, QPointF offset)
{
    QPaintDevice *device = painter->device();
    const double dpr = device->devicePixelRatioF();
    // Rounded up so that a fractional scale does not cut the edge: 101 logical pixels at 1.5 need
    // 152.
    const QSize pixels(int(std::ceil(device->width() * dpr)), int(std::ceil(device->height() * dpr)));
    if (pixels.isEmpty())
        return;
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        // The inner painter must be gone before the layer is read, hence the separate block.
        QPainter lp(&layer);
        lp.setRenderHints(painter->renderHints());
        lp.setTransform(painter->transform());
        lp.setOpacity(painter->opacity());
        shapes(&lp);
    }
    // The blur is a Gaussian of about half the blur width: twice the radius.
    QImage shadow = SoftShadow::shadowOf(layer, 2.0 * radius * unit * dpr, color);
    shadow.setDevicePixelRatio(dpr);
    painter->save();
    // The layer already holds the transform and the opacity; applying them again would move, scale
    // and fade the shapes twice.
    painter->resetTransform();
    painter->setOpacity(1.0);
    // The offset is in logical pixels here, so (0, 0.006) at a unit of 200 shifts the shadow down
    // by 1.2, whatever rotation the shapes had.
    painter->drawImage(offset * unit, shadow);
    painter->drawImage(QPointF(0, 0), layer);
    painter->restore();
}

void shadowLayer(const PemmoPen &pen, const QColor &color, const std::function<void(const PemmoPen &)> &shapes,
                 double radius, QPointF offset)
{
    // The shapes are drawn with the same pen, on the layer.
    shadowLayer(
        pen.painter(), pen.unit() * pen.anchor().s, color,
        [&](QPainter *layerPainter) { shapes(PemmoPen(layerPainter, pen.unit(), pen.origin(), pen.anchor())); }, radius,
        offset);
}

} // namespace PemmoPaints
