// The settings' section on the program's own energy use.
#include "care/SelfEnergy.h"
#include "foundation/CoreSettings.h"
#include "foundation/Defaults.h"
#include "foundation/PowerManager.h"
#include "foundation/PowerSettings.h"
#include "foundation/ResidentFeatures.h"
#include "support/Await.h"
#include "support/SceneItems.h"
#include "support/ViewHarness.h"

#include <QFont>
#include <QQuickItem>
#include <QTextLayout>
#include <gtest/gtest.h>

TEST(SelfEnergy, ProcessorShareOverTheSpan)
{
    // The share is processor time over elapsed time: 500 ms in 2000 ms is 25 %. 3000 ms in 2000 ms
    // is 150 %, as several cores add up and nothing is capped. A span of 0 gives 0 instead of a
    // division by zero.
    const struct
    {
        qint64 cpuMs;
        qint64 spanMs;
        double percent;
    } rows[] = {{0, 2000, 0}, {500, 2000, 25}, {3000, 2000, 150}, {10, 0, 0}};
    for (const auto &row : rows)
        EXPECT_DOUBLE_EQ(SelfEnergy::cpuPercent(row.cpuMs, row.spanMs), row.percent) << row.cpuMs << "/" << row.spanMs;
}

TEST(SelfEnergy, ShowsTheFiguresAndSetsThePreference)
{
    CoreSettings::language.set(QStringLiteral("en"));
    PowerManager::shared().start(); // watches the preference from now on
    // Lets the work begun by start() settle before the default conditions are applied, so that a
    // late reading from the host does not replace them and change the level expected below.
    ASSERT_TRUE(awaitQuiet());
    PowerManager::shared().apply({});
    SelfEnergy energy;
    energy.sample();
    // The figures differ from run to run, so only their form is checked.
    EXPECT_TRUE(energy.cpuText().endsWith(QLatin1Char('%')));
    EXPECT_FALSE(energy.memoryText().isEmpty());
    EXPECT_EQ(energy.levelText(), "Normal");
    EXPECT_EQ(energy.preference(), "auto");
    energy.setPreference(QStringLiteral("turbo")); // not a choice: nothing stored
    EXPECT_FALSE(PowerSettings::powerPreference.stored().has_value());

    // What keeps working in the background: "None" without any, else joined
    // in the language of the moment, a count held to its noun.
    ResidentFeatures::install({});
    EXPECT_EQ(energy.residentText(), "None");
    // The space after a leading count comes back as a no-break space, while the one inside "Notch
    // panel" stays ordinary.
    ResidentFeatures::install([] { return QStringList{"Notch panel", "2 desktop widgets"}; });
    EXPECT_EQ(energy.residentText(), QStringLiteral("Notch panel, 2\u00A0desktop widgets"));
    // Only the separator changes with the language. The text is put together when asked for, so
    // nothing has to be installed again.
    CoreSettings::language.set(QStringLiteral("zh"));
    EXPECT_EQ(energy.residentText(), QStringLiteral("Notch panel、2\u00A0desktop widgets"));
    CoreSettings::language.set(QStringLiteral("en"));

    ViewHarness harness;
    QQuickItem *view = harness.load(QStringLiteral("Vesk.Care"), QStringLiteral("SelfEnergySection"),
                                    {{QStringLiteral("section"), QVariant::fromValue(&energy)}}, QSize(640, 320));
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    SceneItems::click(harness.window(), view, QStringLiteral("preference_saver"));
    EXPECT_EQ(PowerSettings::powerPreference.get(), "saver");
    // No call in between: the power manager watches the preference since start(), so the click
    // alone moves the level.
    EXPECT_EQ(energy.levelText(), "Economical");
    SceneItems::savePicture(harness.window(), SceneItems::screensDir(QStringLiteral("care")),
                            QStringLiteral("en-self-energy"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    // The preference and the feature list are shared by the whole process, so both are put back
    // for the tests that follow.
    PowerSettings::powerPreference.reset();
    ResidentFeatures::install({});
}

// The list of what runs in the background wraps between its features, never
// inside one ("1 个桌面小组 / 件"), at every text size.
TEST(SelfEnergy, TheBackgroundListWrapsBetweenItsFeatures)
{
    CoreSettings::language.set(QStringLiteral("zh"));
    const QStringList features = {QStringLiteral("刘海面板"), QStringLiteral("剪贴板历史"),
                                  QStringLiteral("窗口分屏"), QStringLiteral("异动提醒"),
                                  QStringLiteral("电池提醒"), QStringLiteral("1 个桌面小组件")};
    ResidentFeatures::install([features] { return features; });
    SelfEnergy energy;
    for (const double scale : {1.0, 1.15, 1.3, 1.4}) {
        SCOPED_TRACE(scale);
        // Stored before the view is loaded, so the section is built at this text size.
        Defaults::shared().setValue(QStringLiteral("textScale"), scale);
        ViewHarness harness;
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Care"), QStringLiteral("SelfEnergySection"),
                                        {{QStringLiteral("section"), QVariant::fromValue(&energy)}}, QSize(640, 320));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        // The width and font read below are only right once the scene has been laid out.
        SceneItems::settle();
        const QQuickItem *list = SceneItems::named(view, QStringLiteral("selfEnergyResident"));
        ASSERT_NE(list, nullptr);
        // The text laid out at the item's width as Text.Wrap lays it out.
        const QString text = list->property("text").toString();
        // The item's own line breaks are not read; the text is laid out again with its font and
        // width to find them.
        QTextLayout layout(text, list->property("font").value<QFont>());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        // createLine() returns an invalid line when the text is used up. A line's length is known
        // only after its width is set, so the order inside the loop matters.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(list->width());
            lines << text.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        ASSERT_GE(lines.size(), 2) << "the list fits one line: nothing is checked";
        // Stops before the last line, which ends with the last feature and has no separator after
        // it.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            EXPECT_TRUE(lines[i].endsWith(u'、')) << lines.join(u'|').toStdString();
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
    Defaults::shared().remove(QStringLiteral("textScale"));
    CoreSettings::language.set(QStringLiteral("en"));
    ResidentFeatures::install({});
}
