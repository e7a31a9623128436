/*
 * Builds theme colours and picks inks that read on them. Contrast comes from relative luminance;
 * readableOn() uses it to choose a label ink for a fill, and readableAccent() to shift the accent
 * until it works as text. withLabelColors() applies both, so the palette's own colours and its
 * `dark` flag must be set before it is called.
 */
#include "design/Palette.h"

#include <cmath>

QColor Palette::fromHex(quint32 hex)
{
    // 0xFFF1DC gives red 255, green 241, blue 220; bits above 23 are ignored.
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

double Palette::relativeLuminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    // Undoes the sRGB transfer curve, since luminance weights apply to linear light: linear near
    // black, a power curve above. Alpha plays no part, so blend a translucent colour with over()
    // first.
    const auto channel = [](float c) {
        const double v = c;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

double Palette::contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The 0.05 keeps black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Palette::over(const QColor &color, const QColor &backdrop)
{
    const QColor c = color.toRgb();
    const QColor b = backdrop.toRgb();
    const float a = c.alphaF();
    // The result is opaque. A channel of 1 at opacity 0.25 over 0 gives 0.25.
    return QColor::fromRgbF(c.redF() * a + b.redF() * (1 - a), c.greenF() * a + b.greenF() * (1 - a),
                            c.blueF() * a + b.blueF() * (1 - a));
}

QColor Palette::readableOn(const QColor &fill, const QColor &darkInk, double minimum)
{
    // The order is the preference: the first ink that reaches `minimum` wins, even if a later one
    // has more contrast.
    const QColor candidates[] = {QColor(Qt::white), darkInk, QColor(Qt::black)};
    QColor best = candidates[0];
    for (const QColor &ink : candidates) {
        if (contrastRatio(ink, fill) >= minimum)
            return ink;
        if (contrastRatio(ink, fill) > contrastRatio(best, fill))
            best = ink;
    }
    return best;
}

namespace {

// The accent moved towards black (light themes) or white (dark themes) in
// small steps until it reads as text on every ground the palette paints.
QColor readableAccent(const QColor &accent, bool dark, const QList<QColor> &grounds)
{
    const auto reads = [&](const QColor &c) {
        for (const QColor &ground : grounds)
            if (Palette::contrastRatio(c, ground) < Palette::kTextContrast)
                return false;
        return true;
    };
    const QColor target = dark ? QColor(Qt::white) : QColor(Qt::black);
    QColor c = accent;
    // Each step mixes from the original accent, so the steps don't compound: a channel at 0.5
    // heading for 1 is 0.6 at step 4. Step 20 is the target itself, returned even if it misses the
    // contrast on some ground.
    for (int step = 1; step <= 20 && !reads(c); ++step) {
        const float t = step / 20.0f;
        c = QColor::fromRgbF(accent.redF() + (target.redF() - accent.redF()) * t,
                             accent.greenF() + (target.greenF() - accent.greenF()) * t,
                             accent.blueF() + (target.blueF() - accent.blueF()) * t);
    }
    return c;
}

} // namespace

QColor Palette::darkInk() const
{
    return dark ? background : fromHex(0x1C1612);
}

Palette &Palette::withLabelColors()
{
    // In a dark theme this is the palette's own background, so changing a colour later calls for
    // another run of this method.
    const QColor darkInk = this->darkInk();
    onAccent = readableOn(accent, darkInk);
    onHighlight = readableOn(highlight, darkInk);
    onSoft = readableOn(soft, darkInk);
    onClean = readableOn(clean, darkInk);
    onSpace = readableOn(space, darkInk);
    onApps = readableOn(apps, darkInk);
    onCare = readableOn(care, darkInk);
    accentText = readableAccent(accent, dark, {background, sidebar, surface});
    return *this;
}

#include "moc_Palette.cpp"
