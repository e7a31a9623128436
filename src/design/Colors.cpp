/*
 * Works out the inks and the light or dark system colours from Theme on each read; nothing is
 * cached, so a theme change only has to be passed on as changed(). Inks are black or white at an
 * opacity. tertiary() searches for its opacity against the palette's grounds, and secondary()
 * repeats that search to stay a step above the result.
 */
#include "design/Colors.h"

#include "design/Theme.h"

#include <algorithm>

Colors::Colors(QObject *parent)
    : QObject(parent)
{
    connect(Theme::shared(), &Theme::changed, this, &Colors::changed);
}

Colors *Colors::shared()
{
    static Colors *colors = new Colors;
    return colors;
}

Colors *Colors::create(QQmlEngine *, QJSEngine *)
{
    Colors *colors = shared();
    // Without this the QML engine could take ownership of the shared object and delete it while
    // C++ still holds the pointer.
    QJSEngine::setObjectOwnership(colors, QJSEngine::CppOwnership);
    return colors;
}

bool Colors::dark() const
{
    return Theme::palette(Theme::current()).dark;
}

QColor Colors::ink(double opacity) const
{
    QColor c = dark() ? QColor(Qt::white) : QColor(Qt::black);
    c.setAlphaF(float(opacity));
    return c;
}

namespace {

// The least opacity of `ink`, from `from` up in small steps, at which it reads
// as body text over every ground the palette paints.
double readableOpacity(const Palette &p, const QColor &ink, double from)
{
    const QColor grounds[] = {p.background, p.surface, p.sidebar};
    const auto reads = [&](double opacity) {
        for (const QColor &ground : grounds)
            if (Palette::contrastRatio(Palette::over(Colors::alpha(ink, opacity), ground), ground)
                < Palette::kTextContrast)
                return false;
        return true;
    };
    double opacity = from;
    // From 0.26 this tries 0.27, 0.28 and so on; the cap at 1.0 ends the search even when no
    // opacity reads on every ground.
    while (opacity < 1.0 && !reads(opacity))
        opacity = std::min(1.0, opacity + 0.01);
    return opacity;
}

} // namespace

QColor Colors::tertiary() const
{
    const Palette p = Theme::palette(Theme::current());
    return ink(readableOpacity(p, base(), 0.26));
}

QColor Colors::secondary() const
{
    // Kept visibly darker than tertiary so the two levels stay apart.
    const Palette p = Theme::palette(Theme::current());
    const double tertiaryOpacity = readableOpacity(p, base(), 0.26);
    // In light drawing a tertiary of 0.26 gives 0.58, one of 0.6 gives 0.7, and one of 0.8 stops
    // at 0.85.
    return ink(std::min(0.85, std::max(dark() ? 0.55 : 0.58, tertiaryOpacity + 0.1)));
}

QColor Colors::alpha(const QColor &color, double opacity)
{
    QColor c = color;
    // Multiplies instead of replacing: a colour already at 0.5, taken at 0.5, ends at 0.25.
    c.setAlphaF(float(color.alphaF() * opacity));
    return c;
}

QColor Colors::green() const
{
    return dark() ? QColor(48, 209, 88) : QColor(52, 199, 89);
}

QColor Colors::blue() const
{
    return dark() ? QColor(10, 132, 255) : QColor(0, 122, 255);
}

QColor Colors::orange() const
{
    return dark() ? QColor(255, 159, 10) : QColor(255, 149, 0);
}

QColor Colors::red() const
{
    return dark() ? QColor(255, 69, 58) : QColor(255, 59, 48);
}

QColor Colors::yellow() const
{
    return dark() ? QColor(255, 214, 10) : QColor(255, 204, 0);
}

QColor Colors::windowBackground() const
{
    return dark() ? QColor(41, 41, 41) : QColor(236, 236, 236);
}

QColor Colors::destructiveFill() const
{
    return QColor::fromRgbF(0.78f, 0.27f, 0.27f);
}

#include "moc_Colors.cpp"
