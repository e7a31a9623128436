#include "design/Fonts.h"

#include "design/BrandFont.h"
#include "design/LangBridge.h"
#include "design/TextScale.h"

#include <QTextLayout>
#include <QTextOption>

#include <cmath>
#include <optional>

Fonts::Fonts(QObject *parent)
    : QObject(parent)
{
    auto bump = [this] {
        ++m_revision;
        emit changed();
    };
    connect(TextScale::shared(), &TextScale::changed, this, bump);
    connect(LangBridge::shared(), &LangBridge::languageChanged, this, bump);
    connect(BrandFont::shared(), &BrandFont::changed, this, bump);
}

Fonts *Fonts::shared()
{
    static Fonts *fonts = new Fonts;
    return fonts;
}

Fonts *Fonts::create(QQmlEngine *, QJSEngine *)
{
    Fonts *fonts = shared();
    QJSEngine::setObjectOwnership(fonts, QJSEngine::CppOwnership);
    return fonts;
}

int Fonts::pixels(double size)
{
    return std::max(1, int(std::lround(size * TextScale::current())));
}

QFont Fonts::systemFont(double size, int weight)
{
    QFont font;
    font.setPixelSize(pixels(size));
    font.setWeight(QFont::Weight(weight));
    return font;
}

namespace {

// The number of lines `layout` takes at `width`, or none when a line would
// have to break inside a word to fit.
std::optional<int> lineCount(QTextLayout &layout, double width)
{
    int lines = 0;
    bool fits = true;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        fits = fits && line.naturalTextWidth() <= width;
        ++lines;
    }
    layout.endLayout();
    return fits ? std::optional<int>(lines) : std::nullopt;
}

} // namespace

double Fonts::evenWidth(const QString &text, const QFont &font, double maxWidth)
{
    // Laid out at word boundaries only: a narrower width that would break a
    // word to keep the count is no better than the room itself.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const std::optional<int> lines = lineCount(layout, maxWidth);
    if (!lines || *lines <= 1)
        return maxWidth;
    // The line count only grows as the width shrinks: the narrowest width
    // that keeps it lies between the room over the count and the room.
    int low = std::max(1, int(std::floor(maxWidth / *lines)));
    int high = int(std::ceil(maxWidth));
    while (low < high) {
        const int mid = (low + high) / 2;
        const std::optional<int> at = lineCount(layout, mid);
        if (at && *at <= *lines)
            high = mid;
        else
            low = mid + 1;
    }
    return std::min<double>(high, maxWidth);
}

QFont Fonts::digits(double size, int weight) const
{
    return systemFont(size, weight);
}

QFont Fonts::brandFont(double size, int weight)
{
    QFont font = systemFont(size, weight);
    const QString family = BrandFont::shared()->family(weight);
    if (!family.isEmpty())
        font.setFamily(family);
    return font;
}

#include "moc_Fonts.cpp"
