#pragma once

#include <QColor>

// The platform's standard named colours (light appearance), for categories and
// kinds that are specified by colour name.
namespace NamedColor {

// The values, for tables built at compile time.
namespace rgb {
constexpr QRgb blue = 0xFF007AFF;
constexpr QRgb orange = 0xFFFF9500;
constexpr QRgb red = 0xFFFF3B30;
constexpr QRgb purple = 0xFFAF52DE;
constexpr QRgb pink = 0xFFFF2D55;
constexpr QRgb brown = 0xFFA2845E;
constexpr QRgb indigo = 0xFF5856D6;
constexpr QRgb teal = 0xFF30B0C7;
constexpr QRgb cyan = 0xFF32ADE6;
constexpr QRgb mint = 0xFF00C7BE;
constexpr QRgb green = 0xFF34C759;
constexpr QRgb yellow = 0xFFFFCC00;
constexpr QRgb gray = 0xFF8E8E93;
} // namespace rgb

inline QColor blue()
{
    return QColor::fromRgb(rgb::blue);
}
inline QColor orange()
{
    return QColor::fromRgb(rgb::orange);
}
inline QColor red()
{
    return QColor::fromRgb(rgb::red);
}
inline QColor purple()
{
    return QColor::fromRgb(rgb::purple);
}
inline QColor pink()
{
    return QColor::fromRgb(rgb::pink);
}
inline QColor brown()
{
    return QColor::fromRgb(rgb::brown);
}
inline QColor indigo()
{
    return QColor::fromRgb(rgb::indigo);
}
inline QColor teal()
{
    return QColor::fromRgb(rgb::teal);
}
inline QColor cyan()
{
    return QColor::fromRgb(rgb::cyan);
}
inline QColor mint()
{
    return QColor::fromRgb(rgb::mint);
}
inline QColor green()
{
    return QColor::fromRgb(rgb::green);
}
inline QColor yellow()
{
    return QColor::fromRgb(rgb::yellow);
}
inline QColor gray()
{
    return QColor::fromRgb(rgb::gray);
}

} // namespace NamedColor
