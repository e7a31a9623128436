#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <cmath>
#include <cstdlib>

// Reading colours off headless renders of the mascot.
namespace PixelProbe {

inline QColor at(const QImage &image, QPointF p)
{
    return image.pixelColor(int(std::floor(p.x())), int(std::floor(p.y())));
}

// Opaque enough and each channel within `tolerance` of `expected`.
inline bool near(const QColor &c, const QColor &expected, int tolerance = 30)
{
    return c.alpha() > 200 && std::abs(c.red() - expected.red()) <= tolerance
           && std::abs(c.green() - expected.green()) <= tolerance && std::abs(c.blue() - expected.blue()) <= tolerance;
}

inline bool isInk(const QColor &c)
{
    return near(c, QColor(0x5B, 0x3A, 0x22), 40);
}

inline bool isWhite(const QColor &c)
{
    return c.alpha() > 200 && c.red() > 225 && c.green() > 225 && c.blue() > 215;
}

// The caramel's browns, not the custard's yellows.
inline bool isCaramel(const QColor &c)
{
    return c.alpha() > 200 && c.hsvHue() >= 15 && c.hsvHue() < 33 && c.hsvSaturationF() > 0.55;
}

// The bluish glass of the moulds and glasses.
inline bool isGlass(const QColor &c)
{
    return c.alpha() > 100 && c.blue() > c.red() + 8;
}

// A unit point of a figure canvas of `size`: the unit square is centred.
inline QPointF unit(QSize size, double x, double y)
{
    const double u = std::min(size.width(), size.height()) / 1.4;
    return QPointF((size.width() - u) / 2 + x * u, (size.height() - u) / 2 + y * u);
}

inline bool transparent(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

} // namespace PixelProbe
