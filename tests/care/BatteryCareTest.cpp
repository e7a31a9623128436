// Battery care: the full-charge reminder on the shared clock, the battery
// page on fixture power supplies, and the page's pictures.
#include "care/BatteryCareMonitor.h"
#include "care/BatteryCarePage.h"
#include "care/CareSettings.h"
#include "foundation/CareLog.h"
#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "foundation/Notifier.h"
#include "platform/desktop/NotificationCenter.h"
#include "platform/sensors/MachineInfo.h"
#include "support/Await.h"
#include "support/SceneItems.h"
#include "support/ViewHarness.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives BatteryCareMonitor on a hand-moved clock, first with readings passed straight to
// observe(), then through start() and its timer on made-up power-supply folders, and loads the
// battery page on the same kind of folders. Clock and MachineInfo are installed process-wide: a
// test puts in its own before building what uses them and installs nullptr at its end. Reminders
// are counted by a spy on Notifier::posted, so no desktop service is needed.
constexpr qint64 kMinute = 60 * 1000;
constexpr qint64 kHour = 60 * kMinute;

// A notifier with no notification service: each post ends at once, with id 0.
struct QuietNotifier
{
    // Declared before the notifier, whose initializer uses it: members are built in this order.
    platform::NotificationCenter center{QStringLiteral("unix:path=/nonexistent/bus")};
    Notifier notifier{center, false};
};

// The kernel's power-supply folders of a laptop, in a temporary folder.
class Supplies : public platform::MachineInfo
{
public:
    // Points the platform's own reader at the temporary folder, so the tests go through its real
    // parsing of the files.
    std::optional<platform::BatteryInfo> readBattery() const override
    {
        return platform::MachineInfo::readBatteryAt(m_dir.path());
    }

    // Makes missing parent folders, replaces earlier content and adds the newline that kernel
    // attributes end with. ASSERT_TRUE needs a void function and returns from this one only, so a
    // caller carries on after a failed open.
    void write(const QString &relative, const QByteArray &text)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text + '\n');
    }
    // The kernel gives these charges in microampere-hours, hence the factor 1000: full is passed
    // as 4200 and written as 4200000. The defaults make a battery with 84 % of its design
    // capacity.
    void laptop(const QByteArray &status, const QByteArray &charge, bool plugged, int full = 4200, int design = 5000)
    {
        write(QStringLiteral("AC/type"), "Mains");
        write(QStringLiteral("AC/online"), plugged ? "1" : "0");
        write(QStringLiteral("BAT0/type"), "Battery");
        write(QStringLiteral("BAT0/status"), status);
        write(QStringLiteral("BAT0/capacity"), charge);
        write(QStringLiteral("BAT0/cycle_count"), "212");
        write(QStringLiteral("BAT0/charge_full"), QByteArray::number(full * 1000));
        write(QStringLiteral("BAT0/charge_full_design"), QByteArray::number(design * 1000));
    }

private:
    // The folder is deleted with this object, so it has to outlive its time as the installed
    // machine.
    QTemporaryDir m_dir;
};

platform::BatteryInfo battery(bool full, bool external, int charge = 100)
{
    platform::BatteryInfo b;
    b.fullyCharged = full;
    b.externalConnected = external;
    b.currentChargeKnown = true;
    b.currentCharge = charge;
    return b;
}

} // namespace

TEST(BatteryCareMonitor, OneReminderForEachStretchAtFull)
{
    ManualClock clock;
    Clock::install(&clock);
    QuietNotifier quiet;
    BatteryCareMonitor monitor(&quiet.notifier);
    QSignalSpy posted(&quiet.notifier, &Notifier::posted);

    const auto full = battery(true, true);
    // A step moves the clock first and then hands over its reading; posted is the running total,
    // not the step's own count. The second step stands at 179 minutes and posts nothing, the third
    // at 180 and posts. After the dip to 97 % the count starts over, so 2 h at full is too short
    // for a third reminder.
    const struct
    {
        const char *name;
        qint64 advanceMs;
        std::optional<platform::BatteryInfo> reading;
        int posted;
    } steps[] = {
        {"full on power: the stretch begins", 0, full, 0},
        {"2 h 59 min at full: nothing yet", 2 * kHour + 59 * kMinute, full, 0},
        {"3 h: one reminder", kMinute, full, 1},
        {"still full: no second", 5 * kMinute, full, 1},
        {"much later, still full: no second", 5 * kHour, full, 1},
        {"unplugged: armed again", kMinute, battery(false, false, 99), 1},
        {"replugged at full", kMinute, full, 1},
        {"3 h into the new stretch: one more", 3 * kHour, full, 2},
        {"below 100 % on power ends the stretch", kMinute, battery(false, true, 97), 2},
        {"full again", kMinute, full, 2},
        {"2 h later", 2 * kHour, full, 2},
        {"no battery ends the stretch", kMinute, std::nullopt, 2},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        clock.advance(step.advanceMs);
        monitor.observe(step.reading);
        // Read with no wait in between, so observe() has to post before it returns.
        EXPECT_EQ(posted.count(), step.posted);
    }
    // Looked up under the day of the last step. The first reminder came 10 h 10 min earlier and
    // must share that day to be counted, which matters when steps are added or lengthened.
    const QVariantMap day = CareLog::load().value(CareLog::dayKey(clock.now())).toMap();
    EXPECT_EQ(day.value(QStringLiteral("batteryReminders")).toInt(), 2);

    // Reminders off: the stretch is timed, nothing is posted.
    CareSettings::batteryCareReminders.set(false);
    // A new monitor has no stretch behind it, so its own begins at the first observe(). Four hours
    // is past the three that brought a reminder above, which leaves the setting as what holds it
    // back.
    BatteryCareMonitor quietMonitor(&quiet.notifier);
    quietMonitor.observe(full);
    clock.advance(4 * kHour);
    quietMonitor.observe(full);
    EXPECT_EQ(posted.count(), 2);
    Clock::install(nullptr);
}

TEST(BatteryCareMonitor, EndToEndOnFixtureSupplies)
{
    ManualClock clock;
    Clock::install(&clock);
    Supplies supplies;
    // 3900 of 5000 is 78 % of the design capacity, which the page's verdict further down depends
    // on.
    supplies.laptop("Full", "100", true, 3900, 5000);
    platform::MachineInfo::install(&supplies);
    QuietNotifier quiet;
    QSignalSpy posted(&quiet.notifier, &Notifier::posted);
    BatteryCareMonitor monitor(&quiet.notifier);
    monitor.start();
    // The first look ends some time after start() returns. The manual clock stands still
    // meanwhile, so the wait adds nothing to the stretch.
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.fullSince().has_value(); }, 30'000));
    EXPECT_EQ(posted.count(), 0);

    // Three hours on: the timer's next look finds the battery full that long.
    for (int look = 0; look < 36; ++look) {
        // 36 looks of 5 minutes make exactly 180, so the reminder is due at the last one; a
        // shorter loop would end with none.
        clock.advance(5 * kMinute);
        // Found by type among the monitor's children, so the timer has to stay parented to the
        // monitor.
        monitor.findChild<ClockTimer *>()->check();
        // Lets the look finish before the clock moves on, so that a reading is not timed by a
        // later step.
        ASSERT_TRUE(awaitQuiet());
    }
    EXPECT_EQ(posted.count(), 1);
    EXPECT_TRUE(monitor.remindedThisStretch());

    // Set before the page is built, as the verdict is compared with its English wording.
    CoreSettings::language.set(QStringLiteral("en"));
    // Declared before the harness and so destroyed after it: the view never outlives its model.
    BatteryCarePage page;
    ViewHarness harness;
    QQuickItem *view = harness.load(QStringLiteral("Vesk.Care"), QStringLiteral("BatteryCareView"),
                                    {{QStringLiteral("model"), QVariant::fromValue(&page)}});
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    QQuickItem *verdict = SceneItems::named(view, QStringLiteral("batteryCareVerdict"));
    ASSERT_NE(verdict, nullptr);
    EXPECT_EQ(verdict->property("text").toString(), "Low capacity; consider service");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    EXPECT_TRUE(monitor.isRunning());

    // Without a battery the first look is the last.
    Supplies desktop;
    // A mains adapter with no battery folder beside it is how a desktop machine looks here.
    desktop.write(QStringLiteral("AC/type"), "Mains");
    platform::MachineInfo::install(&desktop);
    BatteryCareMonitor idle(&quiet.notifier);
    idle.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !idle.isRunning(); }, 30'000));
    // Both installs point at locals of this test, so they are taken back before those are
    // destroyed.
    platform::MachineInfo::install(nullptr);
    Clock::install(nullptr);
}

// Loads the page four times, two languages by two machines, and saves a picture of each under a
// name such as en-battery-full.
TEST(BatteryCareView, PicturesWithAndWithoutABattery)
{
    Supplies laptop;
    laptop.laptop("Full", "100", true);
    Supplies desktop;
    desktop.write(QStringLiteral("AC/type"), "Mains");
    const QString folder = SceneItems::screensDir(QStringLiteral("care"));
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        CoreSettings::language.set(QString::fromLatin1(lang));
        const QString prefix = QString::fromLatin1(lang) + QLatin1Char('-');
        for (const auto &[machine, name] : {std::pair{&laptop, "battery-full"}, std::pair{&desktop, "battery-none"}}) {
            // Comes before the page is built, so the page cannot start out on the machine of the
            // previous round.
            platform::MachineInfo::install(machine);
            BatteryCarePage page;
            // A new harness for each round keeps the warnings checked at its end to that language
            // and machine.
            ViewHarness harness;
            QQuickItem *view = harness.load(QStringLiteral("Vesk.Care"), QStringLiteral("BatteryCareView"),
                                            {{QStringLiteral("model"), QVariant::fromValue(&page)}});
            ASSERT_NE(view, nullptr) << harness.errors().toStdString();
            // Comparing both sides as booleans checks two things at once: the item is there on the
            // desktop and absent on the laptop.
            EXPECT_EQ(SceneItems::named(view, QStringLiteral("batteryCareNone")) != nullptr, machine == &desktop);
            // The reminder's switch and the tip only where there is a battery to remind of.
            EXPECT_EQ(SceneItems::named(view, QStringLiteral("batteryCareSwitch")) != nullptr, machine == &laptop);
            EXPECT_EQ(SceneItems::named(view, QStringLiteral("batteryCareTip")) != nullptr, machine == &laptop);
            SceneItems::savePicture(harness.window(), folder, prefix + QLatin1String(name));
            EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
        }
    }
    platform::MachineInfo::install(nullptr);
}
