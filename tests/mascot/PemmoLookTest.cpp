/*
 * Checks how Pemmo's look is chosen from the hour, the weekday, the locale's working days and late
 * coding. The first two tests hand all of this to PemmoLook::scheduled, so they need no fixture.
 * The later ones go through PemmoLook::forDate or the shared PemmoAppearance, where the stored
 * pemmoLookByTime value and the recent front applications also count. Those tests steer time and
 * applications through the fixture's clock, rhythm and front.
 */
#include "mascot/PemmoLook.h"
#include "MascotFixture.h"
#include "foundation/Defaults.h"
#include "mascot/MascotSettingsSection.h"
#include "mascot/PemmoAppearance.h"

namespace {

struct ScheduleCase
{
    int day; // of December 2026: 14 Monday … 20 Sunday
    QTime time;
    bool codingLate;
    PemmoLook::Value expected;
};

TEST(PemmoLookTest, ScheduleFollowsTheHourAndTheDay)
{
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    // Neighbouring rows pin the edges, and a start time belongs to the new look: 11:29 is still
    // plain, 11:30 is lunch. Friday the 18th is off work at 17:00, when Wednesday the 16th is only
    // plain. Night goes before the weekend, so Saturday 23:30 gives sleep.
    const ScheduleCase cases[] = {
        {16, QTime(5, 59), false, PemmoLook::sleep},   {16, QTime(5, 59), true, PemmoLook::nightOwl},
        {16, QTime(6, 0), false, PemmoLook::plain},    {16, QTime(7, 0), false, PemmoLook::commute},
        {16, QTime(9, 59), false, PemmoLook::commute}, {16, QTime(10, 0), false, PemmoLook::plain},
        {16, QTime(11, 29), false, PemmoLook::plain},  {16, QTime(11, 30), false, PemmoLook::lunch},
        {16, QTime(13, 30), false, PemmoLook::plain},  {16, QTime(14, 0), false, PemmoLook::slack},
        {16, QTime(17, 0), false, PemmoLook::plain},   {16, QTime(17, 59), false, PemmoLook::plain},
        {16, QTime(18, 0), false, PemmoLook::offWork}, {16, QTime(22, 59), false, PemmoLook::offWork},
        {16, QTime(23, 0), false, PemmoLook::sleep},   {18, QTime(17, 0), false, PemmoLook::offWork},
        {19, QTime(10, 0), false, PemmoLook::weekend}, {19, QTime(23, 30), false, PemmoLook::sleep},
        {20, QTime(2, 0), true, PemmoLook::nightOwl},  {18, QTime(16, 59), false, PemmoLook::slack},
    };
    for (const ScheduleCase &c : cases) {
        const QDateTime at = localAt(c.day, c.time);
        EXPECT_EQ(PemmoLook::scheduled(at, locale, c.codingLate).value(), c.expected)
            << at.toString(Qt::ISODate).toStdString() << " coding " << c.codingLate;
    }
}

TEST(PemmoLookTest, WeekendIsTheLocalesOwn)
{
    // Where Friday and Saturday are the weekend, Sunday noon is a weekday.
    const QLocale egypt(QLocale::Arabic, QLocale::Egypt);
    // The working days come from Qt's locale data, so lunch is expected only where that data lists
    // Sunday.
    if (egypt.weekdays().contains(Qt::Sunday)) {
        EXPECT_EQ(PemmoLook::scheduled(localAt(20, QTime(12, 0)), egypt, false).value(), PemmoLook::lunch);
    }
    // The same Sunday noon gives weekend here, so a day off goes before the lunch hour.
    EXPECT_EQ(PemmoLook::scheduled(localAt(20, QTime(12, 0)), QLocale(QLocale::English), false).value(),
              PemmoLook::weekend);
}

class PemmoLookDateTest : public MascotFixture
{};

TEST_F(PemmoLookDateTest, SwitchOffMeansPlainAndOnlyABooleanSwitchesOff)
{
    const QString key = QStringLiteral("pemmoLookByTime");
    // Wednesday noon is lunch by the schedule, so a plain result can only come from the switch.
    clock.setNow(localAt(16, QTime(12, 0)));
    const struct
    {
        QVariant stored;
        PemmoLook::Value expected;
    } cases[] = {
        {QVariant(), PemmoLook::lunch},
        {QVariant(false), PemmoLook::plain},
        {QVariant(true), PemmoLook::lunch},
        {QVariant(QStringLiteral("no")), PemmoLook::lunch},
    };
    for (const auto &c : cases) {
        // An invalid QVariant stands for a missing key, which is removed rather than stored.
        if (c.stored.isValid())
            Defaults::shared().setValue(key, c.stored);
        else
            Defaults::shared().remove(key);
        EXPECT_EQ(PemmoLook::forDate(clock.now()).value(), c.expected) << c.stored.toString().toStdString();
    }
}

TEST_F(PemmoLookDateTest, NightOwlNeedsCodingWithinTwentyMinutes)
{
    rhythm.start();
    // No coding application seen yet: asleep.
    clock.setNow(localAt(17, QTime(0, 40)));
    EXPECT_EQ(PemmoLook::forDate(clock.now()).value(), PemmoLook::sleep);
    // Leaving the terminal at 00:41 counts as coding up to that moment.
    front.bringToFront(QStringLiteral("com.apple.Terminal"));
    // Moves the clock from 00:40 to 00:41, the moment Safari takes over from the terminal.
    clock.advance(60 * 1000);
    front.bringToFront(QStringLiteral("com.apple.Safari"));
    const struct
    {
        int minutesAfter;
        PemmoLook::Value expected;
    } cases[] = {{19, PemmoLook::nightOwl}, {21, PemmoLook::sleep}};
    for (const auto &c : cases) {
        // Only the date passed in moves, to 01:00 and 01:02; the clock stays at 00:41.
        const QDateTime at = localAt(17, QTime(0, 41)).addSecs(c.minutesAfter * 60);
        EXPECT_EQ(PemmoLook::forDate(at).value(), c.expected) << c.minutesAfter;
    }
    // A coding application in front counts however long ago it came.
    front.bringToFront(QStringLiteral("com.jetbrains.CLion"));
    EXPECT_EQ(PemmoLook::forDate(localAt(17, QTime(3, 0))).value(), PemmoLook::nightOwl);
}

// The settings switch changes the look every figure draws at once: the
// profile card beside it showed the old outfit until it was shown again.
TEST_F(PemmoLookDateTest, OutfitSwitchChangesTheSharedLookAtOnce)
{
    Defaults::shared().remove(QStringLiteral("pemmoLookByTime"));
    clock.setNow(localAt(16, QTime(12, 0)));
    PemmoAppearance &appearance = PemmoAppearance::shared();
    // The shared appearance outlives a test, so it is brought up to the clock and the missing key
    // before lunch is taken as the starting look.
    appearance.refreshNow();
    ASSERT_EQ(appearance.look().value(), PemmoLook::lunch);

    MascotSettingsSection section;
    const struct
    {
        bool on;
        PemmoLook::Value expected;
    } cases[] = {{false, PemmoLook::plain}, {true, PemmoLook::lunch}};
    // No refresh is called in this loop: setLookByTime itself has to reach the shared appearance.
    for (const auto &c : cases) {
        section.setLookByTime(c.on);
        EXPECT_EQ(appearance.look().value(), c.expected) << c.on;
    }
    Defaults::shared().remove(QStringLiteral("pemmoLookByTime"));
}

} // namespace
