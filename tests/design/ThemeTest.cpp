/*
 * Checks how the stored theme name becomes a palette, a colour scheme and accent colours, and how
 * a change reaches the views. Most tests write the setting or override the desktop appearance and
 * then ask Theme directly; the last one renders a swatch and reads its pixels. Both inputs are
 * shared by the process, so the fixture clears them after each test, and the first test relies on
 * finding no stored theme.
 */
#include "design/Theme.h"
#include "foundation/Defaults.h"
#include "platform/desktop/Appearance.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class ThemeTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Defaults::shared().remove(QStringLiteral("theme"));
        platform::clearAppearanceOverride();
    }
    static void setTheme(const QVariant &value) { Defaults::shared().setValue(QStringLiteral("theme"), value); }
};

// Gives a colour as upper-case #RRGGBB, the form of the expected strings; alpha is left out of the
// comparison.
QString hex(const QColor &c)
{
    return c.name(QColor::HexRgb).toUpper();
}

TEST_F(ThemeTest, UnknownOrMissingSettingIsAuto)
{
    EXPECT_EQ(Theme::current(), Theme::Auto);
    // An empty text, a name with a capital, a word that is no theme and a number all fall back to
    // Auto instead of keeping the theme set before.
    for (const QVariant &value :
         {QVariant(QString()), QVariant(QStringLiteral("Pemmo")), QVariant(QStringLiteral("dark")), QVariant(3)}) {
        setTheme(value);
        EXPECT_EQ(Theme::current(), Theme::Auto) << value.toString().toStdString();
    }
    setTheme(QStringLiteral("night"));
    EXPECT_EQ(Theme::current(), Theme::Night);
}

TEST_F(ThemeTest, PalettesCarryTheirColours)
{
    struct Row
    {
        Theme::Kind kind;
        bool dark;
        const char *background, *accent, *clean, *space, *apps, *care;
    };
    const Row rows[] = {
        {Theme::Pemmo, false, "#FFF8EC", "#C97B3D", "#D9833E", "#5FA69C", "#E07C7C", "#9A86CF"},
        {Theme::Cocoa, true, "#1C1612", "#E8A462", "#E8A462", "#7CC3B9", "#EE9493", "#B1A2E6"},
        {Theme::Mist, false, "#F3F6FA", "#5B7FA6", "#5B7FA6", "#5E9E98", "#D98C8C", "#8E86C4"},
        {Theme::Matcha, false, "#F5F7EE", "#6E9A5B", "#6E9A5B", "#5E9EA0", "#D58A73", "#9A8BC0"},
    };
    for (const Row &row : rows) {
        const Palette p = Theme::palette(row.kind);
        // Names the palette in each failure message, since the checks below are the same for every
        // row.
        SCOPED_TRACE(Theme::rawValue(row.kind).toStdString());
        EXPECT_EQ(p.dark, row.dark);
        EXPECT_EQ(hex(p.background), row.background);
        EXPECT_EQ(hex(p.accent), row.accent);
        EXPECT_EQ(hex(p.clean), row.clean);
        EXPECT_EQ(hex(p.space), row.space);
        EXPECT_EQ(hex(p.apps), row.apps);
        EXPECT_EQ(hex(p.care), row.care);
    }
}

TEST_F(ThemeTest, NightSharesAccentsAndTakesAppsFromHex)
{
    const Palette night = Theme::palette(Theme::Night);
    EXPECT_TRUE(night.dark);
    // Night has no colours of its own for these three sections: they repeat the accent, highlight
    // and soft colours, so changing one of those changes the section too.
    EXPECT_EQ(night.clean, night.accent);
    EXPECT_EQ(night.space, night.highlight);
    EXPECT_EQ(night.care, night.soft);
    EXPECT_EQ(hex(night.apps), "#FF8A80");
    // The tolerance allows for rounding to 8 bits: 0.047 × 255 = 11.985 becomes 12, which reads
    // back as about 0.0471.
    EXPECT_NEAR(night.background.redF(), 0.047, 0.003);
    EXPECT_NEAR(night.accent.greenF(), 0.65, 0.003);
}

TEST_F(ThemeTest, AutoFollowsTheDesktopAppearance)
{
    // The first argument is the dark appearance, the second reduced motion. Auto resolves to Cocoa
    // when dark and to Pemmo when light.
    platform::setAppearanceOverride(true, false);
    EXPECT_EQ(Theme::palette(Theme::Auto), Theme::palette(Theme::Cocoa));
    platform::setAppearanceOverride(false, false);
    EXPECT_EQ(Theme::palette(Theme::Auto), Theme::palette(Theme::Pemmo));
    // Auto forces no scheme, whatever the override says, while the named themes state theirs.
    EXPECT_EQ(Theme::colorScheme(Theme::Auto), Theme::Scheme::None);
    EXPECT_EQ(Theme::colorScheme(Theme::Pemmo), Theme::Scheme::Light);
    EXPECT_EQ(Theme::colorScheme(Theme::Night), Theme::Scheme::Dark);
}

TEST_F(ThemeTest, NotchAccentAndDialogTones)
{
    setTheme(QStringLiteral("mist"));
    EXPECT_NEAR(Theme::notchAccent().blueF(), 1.0, 0.003);
    EXPECT_NEAR(Theme::notchAccent().redF(), 0.55, 0.003);
    setTheme(QStringLiteral("matcha"));
    EXPECT_EQ(hex(Theme::notchAccent()), "#F5CF8A");
    // The normal tone follows the current theme, matcha here, so it is compared with that
    // palette's accent.
    EXPECT_EQ(Theme::dialogToneColor(QStringLiteral("normal")), Theme::palette(Theme::Matcha).accent);
    EXPECT_NEAR(Theme::dialogToneColor(QStringLiteral("danger")).redF(), 0.80, 0.003);
    EXPECT_NEAR(Theme::dialogToneColor(QStringLiteral("caution")).greenF(), 0.55, 0.003);
}

TEST_F(ThemeTest, ChangingTheSettingNotifiesViews)
{
    // The spy has to be connected before the write; a single write must give a single signal.
    QSignalSpy spy(Theme::shared(), &Theme::changed);
    setTheme(QStringLiteral("cocoa"));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(Theme::shared()->dark());
}

// The Auto swatch's cocoa half keeps inside the miniature's rounded
// corners: just outside the upper-right and lower-left arcs, where its
// diagonal ends, the window shows, as outside the other two corners.
TEST_F(ThemeTest, AutoSwatchKeepsInsideItsRoundedCorners)
{
    TempHome home;
    ViewHarness harness;
    QQuickItem *swatch = harness.load(QStringLiteral("Vesk.Design"), QStringLiteral("ThemeSwatch"),
                                      {{QStringLiteral("theme"), QStringLiteral("auto")}}, QSize(200, 100));
    ASSERT_NE(swatch, nullptr) << harness.errors().toStdString();
    const QImage image = harness.window()->grabWindow();
    // A grab at a higher device pixel ratio would be wider than 200, and the pixel positions below
    // would then miss their spots.
    ASSERT_EQ(image.width(), 200);
    // This point lies to the right of the miniature and gives the bare window colour that the
    // corners are compared with.
    const QRgb window = image.pixel(150, 30);
    const QRgb cocoa = Theme::palette(Theme::Cocoa).background.rgb();
    // Well inside the cocoa half: the swatch is drawn.
    EXPECT_EQ(hex(image.pixelColor(80, 50)), hex(QColor(cocoa)));
    const struct
    {
        const char *corner;
        // Each point is one or two pixels in from the miniature's bounding edges, where a square
        // corner would be painted but a rounded one leaves the window visible.
        int x, y;
    } outside[] = {{"upper left", 1, 1}, {"upper right", 91, 2}, {"lower left", 2, 59}, {"lower right", 91, 59}};
    for (const auto &spot : outside)
        EXPECT_EQ(hex(image.pixelColor(spot.x, spot.y)), hex(QColor(window))) << spot.corner;
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

} // namespace
