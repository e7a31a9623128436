#include "design/Palette.h"

QColor Palette::fromHex(quint32 hex)
{
    return QColor::fromRgb((hex >> 16) & 0xff, (hex >> 8) & 0xff, hex & 0xff);
}

QColor Palette::fromRgb(double red, double green, double blue)
{
    return QColor::fromRgbF(float(red), float(green), float(blue));
}

static QColor withOpacity(quint32 hex, double opacity)
{
    QColor c = Palette::fromHex(hex);
    c.setAlphaF(float(opacity));
    return c;
}

QColor Palette::creamTint()
{
    static const QColor c = withOpacity(0xFFF1DC, 0.075);
    return c;
}

QColor Palette::creamTintStrong()
{
    static const QColor c = withOpacity(0xFFF1DC, 0.12);
    return c;
}

QColor Palette::inkShade()
{
    static const QColor c = withOpacity(0x1C1612, 0.30);
    return c;
}
