// The settings' section on the program's own energy use.
#include "care/SelfEnergy.h"
#include "foundation/CoreSettings.h"
#include "foundation/PowerManager.h"
#include "foundation/PowerSettings.h"
#include "foundation/ResidentFeatures.h"
#include "support/Await.h"
#include "support/SceneItems.h"
#include "support/ViewHarness.h"

#include <QQuickItem>
#include <gtest/gtest.h>

TEST(SelfEnergy, ProcessorShareOverTheSpan)
{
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
    ASSERT_TRUE(awaitQuiet());
    PowerManager::shared().apply({});
    SelfEnergy energy;
    energy.sample();
    EXPECT_TRUE(energy.cpuText().endsWith(QLatin1Char('%')));
    EXPECT_FALSE(energy.memoryText().isEmpty());
    EXPECT_EQ(energy.levelText(), "Normal");
    EXPECT_EQ(energy.preference(), "auto");
    energy.setPreference(QStringLiteral("turbo")); // not a choice: nothing stored
    EXPECT_FALSE(PowerSettings::powerPreference.stored().has_value());

    // What keeps working in the background: "None" without any, else joined
    // in the language of the moment.
    ResidentFeatures::install({});
    EXPECT_EQ(energy.residentText(), "None");
    ResidentFeatures::install([] { return QStringList{"Notch panel", "2 desktop widgets"}; });
    EXPECT_EQ(energy.residentText(), "Notch panel, 2 desktop widgets");
    CoreSettings::language.set(QStringLiteral("zh"));
    EXPECT_EQ(energy.residentText(), QString::fromUtf8("Notch panel、2 desktop widgets"));
    CoreSettings::language.set(QStringLiteral("en"));

    ViewHarness harness;
    QQuickItem *view = harness.load(QStringLiteral("Vesk.Care"), QStringLiteral("SelfEnergySection"),
                                    {{QStringLiteral("section"), QVariant::fromValue(&energy)}}, QSize(640, 320));
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    SceneItems::click(harness.window(), view, QStringLiteral("preference_saver"));
    EXPECT_EQ(PowerSettings::powerPreference.get(), "saver");
    EXPECT_EQ(energy.levelText(), "Economical");
    SceneItems::savePicture(harness.window(), SceneItems::screensDir(QStringLiteral("care")),
                            QStringLiteral("en-self-energy"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    PowerSettings::powerPreference.reset();
    ResidentFeatures::install({});
}
