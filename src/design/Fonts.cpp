#include "design/Fonts.h"

#include "design/BrandFont.h"
#include "design/LangBridge.h"
#include "design/TextScale.h"

#include <cmath>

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
