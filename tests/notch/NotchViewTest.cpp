/*
 * Checks the notch's presentation rules by calling NotchView functions directly with plain values
 * and comparing the sizes, texts, symbols and arcs they return. Most tests walk a table of cases
 * and stream a field of the row into each expectation, so a failure identifies its case. Localized
 * texts depend on the language stored in the shared Defaults, so those loops write it before each
 * call. The remaining tests derive their expected numbers from formulas or pin limits one call at
 * a time.
 */
#include "notch/NotchView.h"
#include "foundation/Defaults.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace {

using NotchView::Activity;
using NotchView::ShapeInputs;

class NotchViewTest : public ::testing::Test
{
protected:
    // Writes to the process-wide Defaults, so the value outlasts a single loop pass. Call it
    // before the function whose text depends on the language.
    void setLanguage(const char *language)
    {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
    }

    // GoogleTest builds a new fixture for each test, so every test body runs with its own
    // TempHome, which is destroyed when that test ends.
    TempHome home;
};

// Converts to std::string because a QString cannot be streamed straight into a GoogleTest failure
// message.
std::string text(const QString &s)
{
    return s.toStdString();
}

TEST_F(NotchViewTest, CollapsedActivityAndShapeFollowTheRuleOrder)
{
    const QSizeF notch{180, 32};
    struct Case
    {
        const char *name;
        ShapeInputs in;
        Activity activity;
        QSizeF size;
        bool visible;
    };
    // Starts each case from the same notch, panel and peek wing, then lets the row's lambda switch
    // on just the flags it is about. Flags a row leaves alone keep the defaults of ShapeInputs.
    auto inputs = [&](auto set) {
        ShapeInputs in;
        in.notchSize = notch;
        in.panelSize = {600, 260};
        in.peekWing = 150;
        set(in);
        return in;
    };
    // Rows pair competing flags to pin the priority: peek beats cleaning, cleaning beats focus,
    // focus beats media. Widths are the notch plus two equal wings, so a peek with a 150 wing
    // gives 180 + 300. Music counts only with a physical notch. Hovering enlarges the idle shape
    // to 198 by 37 but does not make it visible, while expanded overrides a pending message and
    // takes the panel size.
    const Case cases[] = {
        {"peek + cleaning",
         inputs([](ShapeInputs &in) { in.hasMessage = in.isCleaning = true; }),
         Activity::peek,
         {180 + 300, 38},
         true},
        {"cleaning + focus",
         inputs([](ShapeInputs &in) { in.isCleaning = in.focusOrAgenda = true; }),
         Activity::cleaning,
         {180 + 208, 36},
         true},
        {"focus + music",
         inputs([](ShapeInputs &in) { in.focusOrAgenda = in.hasNotch = in.playingMusic = true; }),
         Activity::focus,
         {180 + 132, 32},
         true},
        {"music on a notch",
         inputs([](ShapeInputs &in) { in.hasNotch = in.playingMusic = true; }),
         Activity::media,
         {180 + 88, 32},
         true},
        {"music without a notch",
         inputs([](ShapeInputs &in) { in.playingMusic = true; }),
         Activity::none,
         {180, 32},
         false},
        {"none with hovering", inputs([](ShapeInputs &in) { in.hovering = true; }), Activity::none, {198, 37}, false},
        {"expanded with a peek",
         inputs([](ShapeInputs &in) { in.expanded = in.hasMessage = true; }),
         Activity::none,
         {600, 260},
         true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(NotchView::collapsedActivity(c.in), c.activity) << c.name;
        EXPECT_EQ(NotchView::shapeSize(c.in), c.size) << c.name;
        EXPECT_EQ(NotchView::shapeVisible(c.in), c.visible) << c.name;
    }
}

TEST_F(NotchViewTest, SplitAmountTakesATrailingByteAmount)
{
    struct Case
    {
        const char *language;
        QString title;
        QString label;
        std::optional<QString> amount;
    };
    // A number alone is not enough to split: "Removed 3 items" stays whole because no byte unit
    // follows. Thousands separators and the leading 约 belong to the amount. When the amount is the
    // entire title, nothing remains for the label, so a localized word stands in, which is why the
    // same title appears under both languages.
    const Case cases[] = {
        {"en", QStringLiteral("Cleaned 1.2 GB"), QStringLiteral("Cleaned"), QStringLiteral("1.2 GB")},
        {"en", QStringLiteral("约 300 MB"), QStringLiteral("Cleaned"), QStringLiteral("约 300 MB")},
        {"zh", QStringLiteral("约 300 MB"), QStringLiteral("清理"), QStringLiteral("约 300 MB")},
        {"en", QStringLiteral("Freed 1,234.5 MB"), QStringLiteral("Freed"), QStringLiteral("1,234.5 MB")},
        {"en", QStringLiteral("No screenshots to file"), QStringLiteral("No screenshots to file"), std::nullopt},
        {"zh", QStringLiteral("清理了 512 字节"), QStringLiteral("清理了"), QStringLiteral("512 字节")},
        {"en", QStringLiteral("Removed 3 items"), QStringLiteral("Removed 3 items"), std::nullopt},
    };
    for (const Case &c : cases) {
        setLanguage(c.language);
        const auto [label, amount] = NotchView::splitAmount(c.title);
        EXPECT_EQ(label, c.label) << text(c.title);
        EXPECT_EQ(amount, c.amount) << text(c.title);
    }
}

TEST_F(NotchViewTest, WingIsMeasuredInTheDrawnFontsAndCapped)
{
    const double mascot = 36;
    // Short texts keep the smallest wing.
    EXPECT_EQ(NotchView::measureWing(QStringLiteral("Freed"), QStringLiteral("1 MB"), 180, mascot), 110);
    EXPECT_EQ(NotchView::peekWingWidth(std::nullopt, {180, 32}), 110);
    // A long label grows the wing by its width in the label font, rounded up.
    const QString label = QStringLiteral("Cleaned the caches of every browser");
    const double labelWidth = NotchView::textWidth(label, NotchView::labelFont());
    // The width must already be a whole number, since the expectation below adds it to the
    // paddings and compares exactly.
    EXPECT_EQ(labelWidth, std::ceil(labelWidth));
    // The fixed parts add up to 36 + 6 + 14 = 56, so the label starts to widen the wing above 54
    // and reaches the 208 cap at 152.
    EXPECT_EQ(NotchView::measureWing(label, QStringLiteral("1 MB"), 180, mascot),
              std::min(std::max(110.0, mascot + 6 + labelWidth + 14), 208.0));
    // Without an amount the title is measured on the right wing.
    const QString title = QStringLiteral("No screenshots to file on the desktop");
    // Here the mascot width plays no part: the title plus 24 competes with the 110 minimum, so it
    // matters from 86 and is capped from 184.
    EXPECT_EQ(NotchView::measureWing(title, std::nullopt, 180, mascot),
              std::min(std::max(110.0, NotchView::textWidth(title, NotchView::wholeTitleFont()) + 24), 208.0));
    // The shape never leaves the panel.
    const QString huge(300, QLatin1Char('W'));
    for (const std::optional<QString> &amount :
         {std::optional<QString>(QStringLiteral("1 GB")), std::optional<QString>()}) {
        // Half of the 420 left beside the notch is 210, less 2 gives 208, and the cap is the same
        // with or without an amount.
        EXPECT_EQ(NotchView::measureWing(huge, amount, 180, mascot), (600 - 180) / 2.0 - 2);
    }
    EXPECT_EQ(NotchView::peekWingWidth(huge, {180, 32}), 208);
}

TEST_F(NotchViewTest, CheckmarkSymbolsAreSuccesses)
{
    EXPECT_TRUE(NotchView::isSuccess(QStringLiteral("checkmark.circle.fill")));
    EXPECT_FALSE(NotchView::isSuccess(QStringLiteral("exclamationmark.triangle")));
    EXPECT_FALSE(NotchView::isSuccess(QString()));
}

TEST_F(NotchViewTest, CleaningActivityShowsPhaseArcAndPercent)
{
    struct Case
    {
        const char *language;
        bool junkCleaning;
        double progress;
        QString phase;
        double arc;
        QString percent;
        QString status;
    };
    // While junk is still being searched for, progress is ignored: 0.6 and 0 both give a fixed
    // quarter arc and an ellipsis. During cleaning the arc never drops below 0.03, yet the text
    // still says 1%. Percentages round down, so 0.999 shows 99%, but 0.57 must give 57% even
    // though 0.57 * 100 lands just under 57 in floating point.
    const Case cases[] = {
        {"en", false, 0.6, QStringLiteral("Finding"), 0.25, QStringLiteral("…"), QStringLiteral("Looking for junk…")},
        {"zh", false, 0, QStringLiteral("找垃圾"), 0.25, QStringLiteral("…"), QStringLiteral("Pemmo在找可以清的垃圾…")},
        {"en", true, 0.01, QStringLiteral("Cleaning"), 0.03, QStringLiteral("1%"), QStringLiteral("Cleaning: Caches")},
        {"en", true, 0.57, QStringLiteral("Cleaning"), 0.57, QStringLiteral("57%"), QStringLiteral("Cleaning: Caches")},
        {"zh", true, 0.999, QStringLiteral("清理中"), 0.999, QStringLiteral("99%"),
         QStringLiteral("Pemmo在清理：Caches")},
    };
    for (const Case &c : cases) {
        setLanguage(c.language);
        const NotchView::CleaningActivity activity = NotchView::cleaningActivity(c.junkCleaning, c.progress);
        EXPECT_EQ(activity.phase, c.phase) << c.progress;
        EXPECT_DOUBLE_EQ(activity.arc, c.arc) << c.progress;
        EXPECT_EQ(activity.progressText, c.percent) << c.progress;
        EXPECT_EQ(NotchView::cleaningStatus(c.junkCleaning, QStringLiteral("Caches")), c.status) << c.progress;
    }
}

TEST_F(NotchViewTest, BatterySymbolByLevel)
{
    struct Case
    {
        std::optional<double> level;
        bool charging;
        std::optional<QString> symbol;
    };
    // Values on either side of 15, 40 and 90 show that each threshold belongs to the higher
    // symbol. Charging replaces the level symbol even at 14, but an unknown level yields no
    // symbol, charging or not.
    const Case cases[] = {
        {14, false, QStringLiteral("battery.0percent")},       {15, false, QStringLiteral("battery.25percent")},
        {39, false, QStringLiteral("battery.25percent")},      {40, false, QStringLiteral("battery.50percent")},
        {89, false, QStringLiteral("battery.75percent")},      {90, false, QStringLiteral("battery.100percent")},
        {14, true, QStringLiteral("battery.100percent.bolt")}, {std::nullopt, true, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NotchView::batterySymbol(c.level, c.charging), c.symbol) << c.level.value_or(-1);
}

TEST_F(NotchViewTest, DiskRingAndBars)
{
    struct Case
    {
        const char *language;
        double used;
        double arc;
        QString text;
    };
    // The arc has a floor of 0.01 so a nearly empty disk still draws something, while the text
    // reports 0%. Text rounds down, 0.425 to 42%, and 0.29 must survive the floating-point product
    // falling just short of 29.
    const Case cases[] = {
        {"en", 0.004, 0.01, QStringLiteral("0% used")},
        {"en", 0.425, 0.425, QStringLiteral("42% used")},
        {"en", 0.999, 0.999, QStringLiteral("99% used")},
        {"zh", 0.29, 0.29, QStringLiteral("已用 29%")},
    };
    for (const Case &c : cases) {
        setLanguage(c.language);
        EXPECT_DOUBLE_EQ(NotchView::diskArc(c.used), c.arc) << c.used;
        EXPECT_EQ(NotchView::diskUsedText(c.used), c.text) << c.used;
    }
    // An empty bar keeps a width of 5, and a fraction above 1 is held to the full 120.
    EXPECT_EQ(NotchView::barWidth(120, 0), 5);
    EXPECT_EQ(NotchView::barWidth(120, 0.5), 60);
    EXPECT_EQ(NotchView::barWidth(120, 1.5), 120);
}

TEST_F(NotchViewTest, GlassOnlyWithoutClassicAndWithTransparency)
{
    // Glass needs the first argument true and the other two false. Each refused call flips exactly
    // one argument of this one, so every condition is shown to block on its own.
    EXPECT_TRUE(NotchView::glassAllowed(true, false, false));
    EXPECT_FALSE(NotchView::glassAllowed(true, true, false));
    EXPECT_FALSE(NotchView::glassAllowed(true, false, true));
    EXPECT_FALSE(NotchView::glassAllowed(false, false, false));
}

} // namespace
