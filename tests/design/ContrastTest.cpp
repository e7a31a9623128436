/*
 * Measures the contrast between label colours and their fills under one theme after another, then
 * pins the colour arithmetic those measurements rest on. The fixture writes the theme into the
 * shared defaults and may force a light or dark desktop. The parameterized body then resolves the
 * current palette, flattens translucent text onto its background and compares each ratio with a
 * minimum. Settings and appearance are shared state, so they must be set before any colour is read
 * and cleared after each case. The plain tests at the end need no fixture, since they pass fixed
 * colours or name the theme directly.
 */
#include "design/Colors.h"
#include "design/Theme.h"
#include "foundation/Defaults.h"
#include "platform/desktop/Appearance.h"

#include <gtest/gtest.h>

namespace {

// Every pairing of a label colour with the fill the kit draws it on, in every
// theme (the automatic theme on a light and on a dark desktop): body text
// must reach 4.5:1, large text 3:1.
class ContrastTest : public ::testing::TestWithParam<std::pair<const char *, int>>
{
protected:
    void SetUp() override
    {
        Defaults::shared().setValue(QStringLiteral("theme"), QString::fromLatin1(GetParam().first));
        // Only the automatic theme depends on the desktop, so its cases carry 0 for light or 1 for
        // dark. The fixed themes carry -1 and leave the appearance alone.
        if (GetParam().second >= 0)
            platform::setAppearanceOverride(GetParam().second == 1, false);
    }
    // Runs even when an expectation in the body failed, so one theme's setting does not leak into
    // the next case.
    void TearDown() override
    {
        Defaults::shared().remove(QStringLiteral("theme"));
        platform::clearAppearanceOverride();
    }
};

struct Pair
{
    const char *what;
    // Must already be opaque: translucent text is blended over its fill before it is stored here,
    // because the ratio is taken between two solid colours.
    QColor label;
    QColor fill;
    // Inclusive: a ratio exactly equal to it passes.
    double minimum;
};

TEST_P(ContrastTest, EveryLabelReadsOnItsFill)
{
    const Palette p = Theme::palette(Theme::current());
    // These accessors take no theme argument, so the test relies on the theme chosen in SetUp
    // being current when they are called.
    const Colors &c = *Colors::shared();
    // A prominent button while pressed: its fill at 0.8 over the page.
    const QColor pressedAccent = Palette::over(Colors::alpha(p.accent, 0.8), p.background);
    // Rows with an "on" colour check the label the palette pairs with that fill, while rows with
    // Theme::labelOn check the label computed for a fill. The same text colour appears once per
    // background because blending gives a different result on each.
    const Pair pairs[] = {
        {"prominent button label, checkmark", p.onAccent, p.accent, Palette::kTextContrast},
        {"pressed prominent button label", p.onAccent, pressedAccent, Palette::kTextContrast},
        {"label on highlight", p.onHighlight, p.highlight, Palette::kTextContrast},
        {"label on soft", p.onSoft, p.soft, Palette::kTextContrast},
        {"sidebar tile of the clean section", p.onClean, p.clean, Palette::kTextContrast},
        {"sidebar tile of the space section", p.onSpace, p.space, Palette::kTextContrast},
        {"unread badge, sidebar tile of the apps section", p.onApps, p.apps, Palette::kTextContrast},
        {"sidebar tile of the care section", p.onCare, p.care, Palette::kTextContrast},
        {"destructive button label", Theme::labelOn(c.destructiveFill()), c.destructiveFill(), Palette::kTextContrast},
        {"caution dialog button", Theme::labelOn(Theme::dialogToneColor("caution")), Theme::dialogToneColor("caution"),
         Palette::kTextContrast},
        {"danger dialog button", Theme::labelOn(Theme::dialogToneColor("danger")), Theme::dialogToneColor("danger"),
         Palette::kTextContrast},
        {"sub-tab unread count", Theme::labelOn(c.red()), c.red(), Palette::kTextContrast},
        {"primary text on the page", Palette::over(c.primary(), p.background), p.background, Palette::kTextContrast},
        {"primary text on a card", Palette::over(c.primary(), p.surface), p.surface, Palette::kTextContrast},
        {"primary text in the sidebar", Palette::over(c.primary(), p.sidebar), p.sidebar, Palette::kTextContrast},
        {"secondary text on the page", Palette::over(c.secondary(), p.background), p.background,
         Palette::kTextContrast},
        {"secondary text on a card", Palette::over(c.secondary(), p.surface), p.surface, Palette::kTextContrast},
        {"secondary text in the sidebar, action bar", Palette::over(c.secondary(), p.sidebar), p.sidebar,
         Palette::kTextContrast},
        {"tertiary text (paths, captions, footers) on the page", Palette::over(c.tertiary(), p.background),
         p.background, Palette::kTextContrast},
        {"tertiary text on a card", Palette::over(c.tertiary(), p.surface), p.surface, Palette::kTextContrast},
        {"tertiary text in the sidebar", Palette::over(c.tertiary(), p.sidebar), p.sidebar, Palette::kTextContrast},
        {"disabled menu entry on a menu", Palette::over(c.tertiary(), p.surface), p.surface, Palette::kTextContrast},
        {"selected sub-tab, active link on the page", p.accentText, p.background, Palette::kTextContrast},
        {"accent figures on a card", p.accentText, p.surface, Palette::kTextContrast},
        {"accent text in the sidebar", p.accentText, p.sidebar, Palette::kTextContrast},
        {"menu and tooltip text", Palette::over(c.primary(), p.surface), p.surface, Palette::kTextContrast},
        {"page title (large)", Palette::over(c.primary(), p.background), p.background, Palette::kLargeTextContrast},
    };
    // Secondary text stays a level above tertiary: the two must not merge.
    EXPECT_GT(c.secondary().alphaF(), c.tertiary().alphaF() + 0.05);
    for (const Pair &pair : pairs) {
        // EXPECT rather than ASSERT, so one run reports every failing pair of a theme. The message
        // prints the blended label, the colour actually measured.
        EXPECT_GE(Palette::contrastRatio(pair.label, pair.fill), pair.minimum)
            << pair.what << ": " << pair.label.name().toStdString() << " on " << pair.fill.name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, ContrastTest,
                         ::testing::Values(std::pair{"auto", 0}, std::pair{"auto", 1}, std::pair{"pemmo", -1},
                                           std::pair{"cocoa", -1}, std::pair{"mist", -1}, std::pair{"matcha", -1},
                                           std::pair{"night", -1}),
                         [](const auto &info) {
                             // Test names must be unique within the suite, and "auto" occurs
                             // twice, hence the suffix: {"auto", 1} becomes "autoDark", {"auto",
                             // 0} "autoLight", and {"night", -1} stays "night".
                             return std::string(info.param.first)
                                    + (info.param.second == 1   ? "Dark"
                                       : info.param.second == 0 ? "Light"
                                                                : "");
                         });

TEST(ContrastRules, LuminanceAndRatioFollowTheStandardFormula)
{
    EXPECT_DOUBLE_EQ(Palette::relativeLuminance(Qt::black), 0.0);
    EXPECT_NEAR(Palette::relativeLuminance(Qt::white), 1.0, 1e-6);
    // The ratio is (lighter + 0.05) / (darker + 0.05), so white on black gives 1.05 / 0.05 = 21,
    // the largest possible value.
    EXPECT_NEAR(Palette::contrastRatio(Qt::white, Qt::black), 21.0, 1e-4);
    // #777777 on white is the textbook borderline case, just under 4.5.
    EXPECT_NEAR(Palette::contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    // White stays where it reads; elsewhere the dark ink takes over.
    EXPECT_EQ(Palette::readableOn(QColor(0x20, 0x40, 0x80), Qt::black), QColor(Qt::white));
    // White on this orange reaches only about 2.1:1, whereas the dark ink reaches about 8.5:1. On
    // the blue above, white has about 10:1 and is kept.
    EXPECT_EQ(Palette::readableOn(QColor(0xE8, 0xA4, 0x62), QColor(0x1C, 0x16, 0x12)), QColor(0x1C, 0x16, 0x12));
}

TEST(ContrastRules, DarkThemesKeepTheirPaletteColours)
{
    // The labels change, the fills do not.
    EXPECT_EQ(Theme::palette(Theme::Cocoa).accent.name(), QStringLiteral("#e8a462"));
    // The accent is the same orange as in the previous test, too light for white text, so the
    // label has to be another colour.
    EXPECT_NE(Theme::palette(Theme::Cocoa).onAccent, QColor(Qt::white));
    EXPECT_NE(Theme::palette(Theme::Night).onAccent, QColor(Qt::white));
}

} // namespace
