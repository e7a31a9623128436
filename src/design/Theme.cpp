/*
 * Turns the stored theme name into palettes, titles and accent colours. Reads start at current(),
 * which maps the setting to a Kind; palette() then returns a table built once, and for Auto asks
 * for the desktop's appearance on each call. The one Theme object keeps no copy of the choice: it
 * emits changed() on a theme, language or appearance change, so that views read again.
 */
#include "design/Theme.h"

#include "design/DesignSettings.h"
#include "foundation/CoreSettings.h"
#include "foundation/Lang.h"
#include "platform/desktop/Appearance.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

struct HexPalette
{
    bool dark;
    // The tables below fill these by position, and all ten share one type, so two swapped values
    // would still compile. The third number is surface: 0xFFFDF8 in kPemmo.
    quint32 background, sidebar, surface, accent, highlight, soft, clean, space, apps, care;
};

Palette fromTable(const HexPalette &t)
{
    Palette p;
    p.dark = t.dark;
    p.background = Palette::fromHex(t.background);
    p.sidebar = Palette::fromHex(t.sidebar);
    p.surface = Palette::fromHex(t.surface);
    p.accent = Palette::fromHex(t.accent);
    p.highlight = Palette::fromHex(t.highlight);
    p.soft = Palette::fromHex(t.soft);
    p.clean = Palette::fromHex(t.clean);
    p.space = Palette::fromHex(t.space);
    p.apps = Palette::fromHex(t.apps);
    p.care = Palette::fromHex(t.care);
    // Has to come last, because the label colours are worked out from the fields set above.
    return p.withLabelColors();
}

//                                  dark   background sidebar   surface   accent    highlight soft      clean     space
//                                  apps      care
constexpr HexPalette kPemmo = {false,    0xFFF8EC, 0xFBEEDA, 0xFFFDF8, 0xC97B3D, 0xEFAE57,
                               0xEE9A8C, 0xD9833E, 0x5FA69C, 0xE07C7C, 0x9A86CF};
constexpr HexPalette kCocoa = {true,     0x1C1612, 0x16110D, 0x271F19, 0xE8A462, 0xF5CF8A,
                               0xEE9F92, 0xE8A462, 0x7CC3B9, 0xEE9493, 0xB1A2E6};
constexpr HexPalette kMist = {false,    0xF3F6FA, 0xE8EEF6, 0xFFFFFF, 0x5B7FA6, 0x8DB3D9,
                              0xA99BD1, 0x5B7FA6, 0x5E9E98, 0xD98C8C, 0x8E86C4};
constexpr HexPalette kMatcha = {false,    0xF5F7EE, 0xEAEFDD, 0xFFFFFB, 0x6E9A5B, 0xAFCB83,
                                0xD9A86C, 0x6E9A5B, 0x5E9EA0, 0xD58A73, 0x9A8BC0};

Palette nightPalette()
{
    Palette p;
    p.dark = true;
    p.background = Palette::fromRgb(0.047, 0.059, 0.086);
    p.sidebar = Palette::fromRgb(0.031, 0.039, 0.059);
    p.surface = Palette::fromRgb(0.08, 0.094, 0.129);
    p.accent = Palette::fromRgb(0.38, 0.65, 1.0);
    p.highlight = Palette::fromRgb(0.30, 0.82, 0.96);
    p.soft = Palette::fromRgb(0.64, 0.51, 0.96);
    // clean, space and care copy accent, highlight and soft, so those three must be set first.
    p.clean = p.accent;
    p.space = p.highlight;
    p.apps = Palette::fromHex(0xFF8A80);
    p.care = p.soft;
    return p.withLabelColors();
}

struct Names
{
    const char *raw;
    const char *titleZh, *titleEn, *subtitleZh, *subtitleEn;
};

// Rows stand in the order of Theme::Kind, since fromRawValue() turns a row number into a Kind and
// rawValue(), title() and subtitle() index by it. "cocoa" is row 2 and Cocoa is 2; a row moved on
// its own would give a saved name another theme.
constexpr Names kNames[] = {
    {"auto", "自动", "Auto", "白天奶油，夜里可可", "Cream by day, cocoa by night"},
    {"pemmo", "奶油Pemmo", "Cream", "暖暖的奶油白和焦糖", "Warm cream and caramel"},
    {"cocoa", "焦糖可可", "Cocoa", "深色，护眼不刺眼", "Dark and gentle"},
    {"mist", "雾蓝", "Mist", "清爽的雾霾蓝", "Calm misty blue"},
    {"matcha", "抹茶", "Matcha", "温柔的抹茶绿", "Soft matcha green"},
    {"night", "夜空", "Night", "经典深空蓝", "Classic deep blue"},
};

} // namespace

Theme::Theme(QObject *parent)
    : QObject(parent)
{
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        // The language counts too, since title() and subtitle() pick their text by it.
        if (isAnyOf(key, DesignSettings::theme, CoreSettings::language))
            emit changed();
    });
    // Without an application object no filter is installed, and shared() never builds a second
    // instance, so its first call belongs after the application is created.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

bool Theme::eventFilter(QObject *watched, QEvent *event)
{
    // The automatic theme follows the desktop's light or dark appearance.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        emit changed();
    return QObject::eventFilter(watched, event);
}

Theme *Theme::shared()
{
    static Theme *theme = new Theme;
    return theme;
}

Theme *Theme::create(QQmlEngine *, QJSEngine *)
{
    Theme *theme = shared();
    // shared() hands the same object to C++ code, so the QML engine must not delete it.
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    return theme;
}

Theme::Kind Theme::current()
{
    // A missing name and an unknown one both end as Auto.
    return fromRawValue(DesignSettings::theme.stored().value_or(QString())).value_or(Auto);
}

std::optional<Theme::Kind> Theme::fromRawValue(const QString &raw)
{
    for (int i = 0; i < int(std::size(kNames)); ++i)
        if (raw == QLatin1String(kNames[i].raw))
            return Kind(i);
    return std::nullopt;
}

QString Theme::rawValue(Kind kind)
{
    return QString::fromLatin1(kNames[kind].raw);
}

QList<Theme::Kind> Theme::allCases()
{
    return {Auto, Pemmo, Cocoa, Mist, Matcha, Night};
}

Palette Theme::palette(Kind kind)
{
    // Built once: the label colours are worked out from the table.
    static const Palette pemmo = fromTable(kPemmo);
    static const Palette cocoa = fromTable(kCocoa);
    static const Palette mist = fromTable(kMist);
    static const Palette matcha = fromTable(kMatcha);
    static const Palette night = nightPalette();
    switch (kind) {
    case Pemmo:
        return pemmo;
    case Cocoa:
        return cocoa;
    case Mist:
        return mist;
    case Matcha:
        return matcha;
    case Night:
        return night;
    case Auto:
        break;
    }
    // Cream by day, cocoa by night: every colour takes the side of the
    // desktop's current appearance.
    return platform::prefersDarkAppearance() ? cocoa : pemmo;
}

QColor Theme::labelOn(const QColor &fill)
{
    const Palette p = palette(current());
    return Palette::readableOn(fill, p.darkInk());
}

Theme::Scheme Theme::colorScheme(Kind kind)
{
    switch (kind) {
    case Cocoa:
    case Night:
        return Scheme::Dark;
    case Pemmo:
    case Mist:
    case Matcha:
        return Scheme::Light;
    case Auto:
        break;
    }
    // Auto fixes no scheme, so colorSchemeName() is empty for it; dark() still gives true on a
    // dark desktop, because it goes through palette().
    return Scheme::None;
}

QString Theme::title(Kind kind)
{
    return Lang::pick(kNames[kind].titleZh, kNames[kind].titleEn);
}

QString Theme::subtitle(Kind kind)
{
    return Lang::pick(kNames[kind].subtitleZh, kNames[kind].subtitleEn);
}

QColor Theme::notchAccent()
{
    const Kind kind = current();
    if (kind == Night || kind == Mist)
        return Palette::fromRgb(0.55, 0.73, 1.0);
    // Auto is not resolved here: it gets cocoa's highlight by day as well, like Pemmo, Cocoa and
    // Matcha.
    return Palette::fromHex(kCocoa.highlight);
}

// The caution and danger colours don't depend on the theme, which lets cautionColor and
// dangerColor be CONSTANT properties. Any other tone, not just "normal", gets the current accent.
QColor Theme::dialogToneColor(const QString &tone)
{
    if (tone == QLatin1String("caution"))
        return Palette::fromRgb(0.88, 0.55, 0.20);
    if (tone == QLatin1String("danger"))
        return Palette::fromRgb(0.80, 0.30, 0.29);
    return palette(current()).accent;
}

QString Theme::colorSchemeName() const
{
    switch (colorScheme(current())) {
    case Scheme::Dark:
        return QStringLiteral("dark");
    case Scheme::Light:
        return QStringLiteral("light");
    case Scheme::None:
        break;
    }
    return {};
}

QStringList Theme::allCaseNames() const
{
    QStringList names;
    for (Kind kind : allCases())
        names << rawValue(kind);
    return names;
}

Palette Theme::paletteOf(const QString &raw) const
{
    // An unknown name is treated as Auto, so the result follows the desktop instead of failing.
    return palette(fromRawValue(raw).value_or(Auto));
}

QString Theme::titleOf(const QString &raw) const
{
    return title(fromRawValue(raw).value_or(Auto));
}

QString Theme::subtitleOf(const QString &raw) const
{
    return subtitle(fromRawValue(raw).value_or(Auto));
}

#include "moc_Theme.cpp"
