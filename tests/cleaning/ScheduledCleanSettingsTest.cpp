// The scheduled clean-up's section of the settings page: values read when
// the section is made, written at once, the categories offered, the next
// date and "Run Now".
#include "cleaning/ScheduledCleanSettings.h"
#include "cleaning/AutoClean.h"
#include "cleaning/CleaningSettings.h"
#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "support/Printers.h"

#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

class ScheduledCleanSettingsTest : public ::testing::Test
{
protected:
    ScheduledCleanSettingsTest() { Defaults::useMemoryBackend(); }
    ~ScheduledCleanSettingsTest() override { Defaults::useMemoryBackend(); }
    Defaults &d = Defaults::shared();
};

} // namespace

TEST_F(ScheduledCleanSettingsTest, EveryControlWritesItsKey)
{
    struct Row
    {
        const char *key;
        QVariant value;
        std::function<void(ScheduledCleanSettings &)> change;
    };
    const Row rows[] = {
        {"autoCleanEnabled", true, [](ScheduledCleanSettings &s) { s.setEnabled(true); }},
        {"autoCleanDays", 30, [](ScheduledCleanSettings &s) { s.setDays(30); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.key);
        Defaults::useMemoryBackend();
        ScheduledCleanSettings section(true, {});
        QSignalSpy changed(&section, &ScheduledCleanSettings::changed);
        row.change(section);
        EXPECT_EQ(d.value(QString::fromLatin1(row.key)), row.value);
        EXPECT_EQ(changed.count(), 1);
    }
}

TEST_F(ScheduledCleanSettingsTest, ValuesAreReadWhenTheSectionIsMade)
{
    d.setValue("autoCleanCategories", QStringList{});
    ScheduledCleanSettings section(true, {});
    EXPECT_TRUE(section.categories().isEmpty());
    EXPECT_EQ(section.days(), 7);
    EXPECT_FALSE(section.enabled()); // the plain rule: missing is off

    // The section keeps its values until it is made again.
    d.remove("autoCleanCategories");
    EXPECT_TRUE(section.categories().isEmpty());
    ScheduledCleanSettings again(true, {});
    EXPECT_EQ(again.categories(), QStringList({"userCache", "logs", "crash", "browser", "temp"}));
}

TEST_F(ScheduledCleanSettingsTest, OffersOnlyCategoriesTheScheduledRunCleans)
{
    d.setValue("autoCleanCategories", QStringList{"mail", "logs"});
    ScheduledCleanSettings section(true, {});
    QStringList ids;
    for (const QVariant &choice : section.choices())
        ids << choice.toMap().value("id").toString();
    EXPECT_EQ(ids, QStringList({"userCache", "aiCache", "browser", "cnApps", "logs", "crash", "xcode", "dev", "temp"}));
    // A stored id outside the grid stays stored while the grid changes.
    section.setCategory("logs", false);
    section.setCategory("temp", true);
    section.setCategory("temp", true);
    EXPECT_EQ(CleaningSettings::autoCleanCategories.get(), QStringList({"mail", "temp"}));
    section.setCategory("logs", true);
    section.setCategory("logs", false);
    EXPECT_FALSE(CleaningSettings::autoCleanCategories.get().contains("logs"));
}

// "Run Now" runs one clean-up at a time, only with a category chosen, and
// frees the button when it ends; the next date is never in the past.
TEST_F(ScheduledCleanSettingsTest, RunNowRunsOnceAndTheNextDateFollowsTheLastRun)
{
    ManualClock clock(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    Clock::install(&clock);
    int runs = 0;
    QPromise<RemoveResult> pending;
    const auto run = [&] {
        ++runs;
        return pending.future();
    };
    d.setValue("language", QStringLiteral("en"));

    // Off: no date, and Run Now does nothing without a category.
    d.setValue("autoCleanEnabled", false);
    d.setValue("autoCleanCategories", QStringList{});
    ScheduledCleanSettings section(true, run);
    EXPECT_EQ(section.nextText(), QString());
    section.runNow();
    EXPECT_EQ(runs, 0);

    // On, last run a week and a day ago with a weekly period: overdue, so due now.
    section.setEnabled(true);
    section.setDays(7);
    AutoClean::setLastRun(clock.now().addDays(-8));
    EXPECT_EQ(section.nextText(), QStringLiteral("Next: ") + formatDayAndTime(clock.now()));
    AutoClean::setLastRun(clock.now().addDays(-3));
    EXPECT_EQ(section.nextText(), QStringLiteral("Next: ") + formatDayAndTime(clock.now().addDays(4)));

    section.setCategory(QStringLiteral("logs"), true);
    QSignalSpy running(&section, &ScheduledCleanSettings::runningChanged);
    section.runNow();
    section.runNow();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(section.running());

    pending.start();
    pending.addResult(RemoveResult());
    pending.finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !section.running(); }, 60000));
    EXPECT_EQ(running.count(), 2);

    // No way to run: nothing happens.
    ScheduledCleanSettings none(true, {});
    none.runNow();
    EXPECT_FALSE(none.running());
    Clock::install(nullptr);
}
