/*
 * Checks the path from a machine's files to the texts a person reads on the machine information
 * page. A temporary folder laid out like /proc, /sys and /etc is read into a MachineInfo by
 * gather, a page takes that whole or only its live part, and the tests compare the page's rows
 * with expected wording in English and Chinese. Memory, volumes and the clocks come from fakes, so
 * most expected figures are fixed numbers set in the test. The language is a shared setting that
 * stays until the next change, so each block sets it before it reads a text.
 */
#include "monitor/MachineInfo.h"
#include "monitor/MachineInfoPage.h"

#include "foundation/BootClock.h"
#include "foundation/Clock.h"
#include "foundation/ClockTimer.h"
#include "foundation/Defaults.h"
#include "monitor/SystemMonitor.h"
#include "support/FakeSystemStatus.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void setLanguage(const char *lang)
{
    Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
}

// A laptop's /proc, /sys and /etc in a temporary folder.
class MachineTree
{
public:
    // The least a machine offers: names, processor, system, boot time and one mount. There is no
    // battery and no serial number, so a plain tree stands for a desktop, and a test adds what
    // else it needs.
    MachineTree()
    {
        write("sys/class/dmi/id/product_name", "20XW003JUS");
        write("sys/class/dmi/id/product_version", "ThinkPad X1 Carbon Gen 9");
        write("proc/cpuinfo", "processor\t: 0\nmodel name\t: Intel(R) Core(TM) i7-1165G7\n");
        write("sys/devices/system/cpu/online", "0-3");
        // The boot row is checked against this btime: 1700000000 is 14 November 2023, 22:13 UTC.
        // The proc/uptime written below is a separate figure that would not lead to that date.
        write("proc/stat", "cpu  1 2 3 4\nbtime 1700000000\n");
        write("proc/uptime", "90061.50 1000.00\n");
        write("etc/os-release", "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n");
        write("proc/sys/kernel/osrelease", "6.1.0-18-amd64");
        write("proc/self/mounts", "/dev/nvme0n1p2 / ext4 rw 0 0\n");
    }
    // Makes the parent folders and replaces the whole file, so a second call on the same path
    // changes a figure in place, as the live refresh test does with the battery's capacity. A
    // failed open ends only this call: the test is marked as failed but the caller goes on.
    void write(const QString &relative, const QByteArray &text)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // The mains state follows from the battery's: "Discharging" writes 0 for the AC adapter, and
    // whatever else is passed writes 1, so the two files cannot contradict each other.
    void addBattery(int charge, const char *status)
    {
        write("sys/class/power_supply/AC/type", "Mains");
        write("sys/class/power_supply/AC/online", QByteArray(status) == "Discharging" ? "0" : "1");
        write("sys/class/power_supply/BAT0/type", "Battery");
        write("sys/class/power_supply/BAT0/status", status);
        write("sys/class/power_supply/BAT0/capacity", QByteArray::number(charge));
        write("sys/class/power_supply/BAT0/cycle_count", "311");
        // Design and present capacity give the battery's health: 4600000 of 5000000 is the 92 %
        // that the gathering test expects.
        write("sys/class/power_supply/BAT0/charge_full_design", "5000000");
        write("sys/class/power_supply/BAT0/charge_full", "4600000");
        write("sys/class/power_supply/BAT0/voltage_now", "12100000");
        write("sys/class/power_supply/BAT0/temp", "312");
    }
    QString root() const { return m_dir.path(); }
    // The facts refer to files in the temporary folder, which QTemporaryDir deletes with this
    // object, so the tree has to outlive every read made through them.
    platform::MachineFacts facts() const { return platform::MachineFacts(root()); }

private:
    QTemporaryDir m_dir;
};

// Rows are found by position, so inserting or reordering rows on the page shifts the indexes used
// in these tests: 2 is the serial, 3 the processor, 4 the graphics, 7 the disk and 9 the boot
// time.
QString rowValue(const MachineInfoPage &page, int index)
{
    return page.rows().at(index).toMap().value(QStringLiteral("value")).toString();
}

} // namespace

TEST(MachineInfo, Texts)
{
    TempHome home;
    // Two units at most, and what is smaller is dropped, not rounded: 3599 s is 59 min 59 s and
    // reads 59 minutes; 90061 s is one day, one hour, one minute and one second and reads one day,
    // one hour. A full day keeps its zero hours.
    const std::pair<qint64, const char *> uptimes[] = {
        {3599, "0 小时 59 分钟"}, {90'061, "1 天 1 小时"}, {86'400, "1 天 0 小时"}};
    setLanguage("zh");
    for (const auto &[seconds, text] : uptimes)
        EXPECT_EQ(MachineInfo::uptimeText(seconds), QString::fromUtf8(text)) << seconds;
    setLanguage("en");
    EXPECT_EQ(MachineInfo::uptimeText(3599), "0 h 59 min");
    EXPECT_EQ(MachineInfo::uptimeText(90'061), "1 d 1 h");

    struct Name
    {
        int major;
        std::optional<QString> license;
        std::optional<QString> expected;
    };
    // A known major version wins over the licence text: 26 is Tahoe although the text says Sonoma.
    // For 11 the name comes from the text after "FOR macOS ", up to the line's end, and the 25
    // letters of the made-up name are cut to 20. A text starting with "X" gives no name, nor does
    // 27 without a licence.
    const Name names[] = {
        {15, std::nullopt, QStringLiteral("Sequoia")},
        {26, QStringLiteral("FOR macOS Sonoma"), QStringLiteral("Tahoe")},
        {11, QStringLiteral("SOFTWARE LICENSE AGREEMENT FOR macOS Sonoma\n"), QStringLiteral("Sonoma")},
        {11, QStringLiteral("FOR macOS X and more"), std::nullopt},
        {11, QStringLiteral("FOR macOS Abcdefghijklmnopqrstuvwxy"), QStringLiteral("Abcdefghijklmnopqrst")},
        {27, std::nullopt, std::nullopt},
    };
    for (const Name &n : names)
        EXPECT_EQ(MachineInfo::marketingName(n.major, n.license), n.expected) << n.major;

    // The last field selects the macOS wording, where the name is derived from the major version:
    // 14 gives Sonoma, while 11 finds no name here and leaves just the number, without a double
    // space.
    EXPECT_EQ(MachineInfo::osVersionText({"Debian GNU/Linux", "12.0.0", "6.1.0", false}), "Debian GNU/Linux 12.0.0");
    EXPECT_EQ(MachineInfo::osVersionText({"", "14.5.0", "23F79", true}), "macOS Sonoma 14.5.0");
    EXPECT_EQ(MachineInfo::osVersionText({"", "11.2.0", "20D64", true}), "macOS 11.2.0");

    // Twelve characters give twelve dots, but three give eight, so the mask of a very short serial
    // does not show its length.
    EXPECT_EQ(MachineInfo::maskedSerial(QStringLiteral("C02XK1ZZJGH5")), QString(12, QChar(0x2022)));
    EXPECT_EQ(MachineInfo::maskedSerial(QStringLiteral("ABC")), QString(8, QChar(0x2022)));
}

TEST(MachineInfo, ScreenChoice)
{
    using S = MachineInfo::Screen;
    struct Case
    {
        const char *name;
        QList<S> screens;
        QString display;
        int rate;
    };
    // The order of preference: a built-in panel even when another screen is the primary, then the
    // primary even when it is not first in the list. A rate of 0 is passed on as it is and does
    // not rule a screen out.
    const Case cases[] = {
        {"built-in wins",
         {S{"HDMI-1", 3840, 2160, 60, true}, S{"eDP-1", 2880, 1800, 120, false}},
         QStringLiteral("eDP-1 · 2880 × 1800"),
         120},
        {"external alone at 0 Hz", {S{"HDMI-1", 1920, 1080, 0, true}}, QStringLiteral("HDMI-1 · 1920 × 1080"), 0},
        {"else the primary",
         {S{"DP-1", 2560, 1440, 144, false}, S{"DP-2", 1920, 1080, 60, true}},
         QStringLiteral("DP-2 · 1920 × 1080"),
         60},
        {"no screen", {}, QString(), 0},
    };
    for (const Case &c : cases) {
        QString display;
        // Starts at a value no case expects, so the cases with a rate of 0 pass only if
        // chooseScreen really writes it, also for an empty list.
        int rate = -1;
        MachineInfo::chooseScreen(c.screens, display, rate);
        EXPECT_EQ(display, c.display) << c.name;
        EXPECT_EQ(rate, c.rate) << c.name;
    }
}

TEST(MachineInfo, GatherFromFixtureTree)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    memory.physical = 16LL << 30;
    // The two free figures differ on purpose: the check below for 200 GB shows that diskFree takes
    // the first of them, not the 210 GB.
    volumes.figures = {true, 512'000'000'000, 200'000'000'000, 210'000'000'000};
    MachineTree tree;
    tree.addBattery(64, "Discharging");
    const MachineInfo info = MachineInfo::gather(tree.facts(), {{"eDP-1", 2880, 1800, 90, true}});
    // On this machine the readable name stands in product_version and the type code in
    // product_name, so the two are swapped compared with what the file names suggest.
    EXPECT_EQ(info.productName, "ThinkPad X1 Carbon Gen 9");
    EXPECT_EQ(info.modelID, "20XW003JUS");
    // The online range 0-3 counts as four cores, all put down as performance cores when there is
    // no second kind.
    EXPECT_EQ(info.performanceCores, 4);
    EXPECT_EQ(info.osVersion, "Debian GNU/Linux 12.0.0");
    EXPECT_EQ(info.osBuild, "6.1.0-18-amd64");
    EXPECT_EQ(info.serial, QString()); // root-only here
    EXPECT_EQ(info.diskTotal, 512'000'000'000);
    EXPECT_EQ(info.diskFree, 200'000'000'000);
    EXPECT_EQ(info.fileSystem, "ext4");
    EXPECT_EQ(info.display, "eDP-1 · 2880 × 1800");
    ASSERT_TRUE(info.battery.has_value());
    EXPECT_EQ(info.battery->maxCapacityPercent, 92);
    // Unset is not the same as false or zero: these figures have no source in this tree, and the
    // page can leave them out instead of showing a wrong value.
    EXPECT_FALSE(info.sipEnabled.has_value());
    EXPECT_FALSE(info.gpuCores.has_value());

    // A failed read of "/": unknown sizes, and after a live refresh, empty brackets.
    volumes.figures = {};
    MachineInfoPage page;
    MachineInfo unread = info;
    // Only the total is cleared; diskFree still holds 200 GB from the copy. The row nevertheless
    // reads "Unknown" twice, so a total of zero makes the free space unknown too.
    unread.diskTotal = 0;
    unread.fileSystem = QStringLiteral("ext4");
    setLanguage("en");
    page.applyGathered(unread);
    EXPECT_EQ(rowValue(page, 7), "Unknown, Unknown free (ext4)");
    // The live part carries the file system along with the sizes, so a failed read also replaces
    // the "ext4" from before, although the mounts file still names it.
    page.applyLive(MachineInfo::refreshLive(tree.facts()));
    EXPECT_EQ(rowValue(page, 7), "Unknown, Unknown free ()");
    setLanguage("zh");
    // Nothing is applied again after the language change: the row's text is made from the stored
    // figures when it is asked for.
    EXPECT_EQ(rowValue(page, 7), QString::fromUtf8("未知，可用 未知（）"));

    // The processor and graphics rows: the split of the cores only for a
    // processor with two kinds, the chip as the GPU only where it counts its
    // graphics cores.
    struct Chip
    {
        const char *lang;
        int performance;
        int efficiency;
        std::optional<int> gpuCores;
        const char *cpu;
        const char *gpu;
    };
    // With 6 and 4 cores the row shows the sum, 10, and the split; with no efficiency cores the
    // brackets go away. Without a count of graphics cores the graphics row is empty.
    const Chip chips[] = {
        {"en", 4, 0, std::nullopt, "Intel(R) Core(TM) i7-1165G7 4-core", ""},
        {"zh", 4, 0, std::nullopt, "Intel(R) Core(TM) i7-1165G7 4 核", ""},
        {"en", 6, 4, 16, "Intel(R) Core(TM) i7-1165G7 10-core (6P + 4E)", "Intel(R) Core(TM) i7-1165G7 (16-core)"},
        {"zh", 6, 4, 16, "Intel(R) Core(TM) i7-1165G7 10 核（6 性能 + 4 能效）",
         "Intel(R) Core(TM) i7-1165G7（16 核心）"},
    };
    for (const Chip &c : chips) {
        setLanguage(c.lang);
        MachineInfo chip = info;
        chip.performanceCores = c.performance;
        chip.efficiencyCores = c.efficiency;
        chip.gpuCores = c.gpuCores;
        page.applyGathered(chip);
        EXPECT_EQ(rowValue(page, 3), QString::fromUtf8(c.cpu)) << c.lang << c.efficiency;
        EXPECT_EQ(rowValue(page, 4), QString::fromUtf8(c.gpu)) << c.lang << c.efficiency;
    }
    // The boot date in the words of the page's language, not of the system's locale.
    ASSERT_TRUE(info.bootTime.has_value());
    page.applyGathered(info);
    setLanguage("zh");
    EXPECT_TRUE(rowValue(page, 9).startsWith(QString::fromUtf8("2023年11月"))) << rowValue(page, 9).toStdString();
    setLanguage("en");
    // The start "Nov 1" fits both the 14th and the 15th, as the local date of this boot time
    // depends on the time zone of the machine running the test.
    EXPECT_TRUE(rowValue(page, 9).startsWith(QStringLiteral("Nov 1"))) << rowValue(page, 9).toStdString();
    EXPECT_TRUE(rowValue(page, 9).contains(QStringLiteral(", 2023 at "))) << rowValue(page, 9).toStdString();
    // The time of the last refresh in the page's language, whatever the
    // system's locale says.
    page.applyLive(MachineInfo::refreshLive(tree.facts()));
    // Each language is paired with a system locale of the other one, so a note that took its time
    // format from the system would fail in both rows.
    const struct
    {
        const char *lang;
        QLocale system;
        bool twelveHours;
    } notes[] = {
        {"zh", QLocale(QLocale::English, QLocale::UnitedStates), false},
        {"en", QLocale(QLocale::Chinese, QLocale::China), true},
    };
    // A default-built QLocale is a copy of the current default, kept here because the loop changes
    // that for the whole process.
    const QLocale systemLocale;
    for (const auto &note : notes) {
        setLanguage(note.lang);
        QLocale::setDefault(note.system);
        const QString text = page.refreshNote();
        EXPECT_EQ(text.contains(QRegularExpression(QStringLiteral("\\d:\\d\\d [AP]M$"))), note.twelveHours)
            << text.toStdString();
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[上下]午")))) << text.toStdString();
    }
    QLocale::setDefault(systemLocale);
    // The recorded cycle count went to the battery log.
    EXPECT_EQ(SystemMonitor::readLog(SystemMonitor::cycleLogKey).size(), 1);
}

// The page as people see it, in both languages: loading, a laptop, a desktop,
// the serial shown; then on its own: gathered on showing, the eye, and a live
// refresh 15 s on.
TEST(MachineInfoPageView, PicturesAndLiveRefresh)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    memory.physical = 16LL << 30;
    volumes.figures = {true, 512'000'000'000, 200'000'000'000, 210'000'000'000};
    ManualClock clock;
    Clock::install(&clock);
    ManualBootClock boot;
    BootClock::install(&boot);
    Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
    MachineTree laptop;
    laptop.addBattery(64, "Discharging");
    MachineTree desktop;
    const QList<MachineInfo::Screen> screens = {{"eDP-1", 2880, 1800, 90, true}};
    // The tree has no serial file at this point, so the serial and the address are filled in by
    // hand for the pictures.
    MachineInfo laptopInfo = MachineInfo::gather(laptop.facts(), screens);
    laptopInfo.serial = QStringLiteral("PF2ABCDE9XYZ");
    laptopInfo.localIP = QStringLiteral("192.168.1.23");
    const MachineInfo desktopInfo = MachineInfo::gather(desktop.facts(), {{"HDMI-1", 2560, 1440, 0, true}});

    const QString folder = SceneItems::screensDir(QStringLiteral("machine"));
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        setLanguage(lang);
        MachineInfoPage page;
        ViewHarness harness;
        // With gatherOnShow off the page stays in its loading state until applyGathered is called,
        // which makes the first picture possible and keeps the later ones to the prepared figures.
        QQuickItem *view = harness.load(
            QStringLiteral("Vesk.Monitor"), QStringLiteral("MachineInfoView"),
            {{QStringLiteral("model"), QVariant::fromValue(&page)}, {QStringLiteral("gatherOnShow"), false}},
            QSize(900, 1000));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        const QString suffix = QLatin1Char('-') + QString::fromLatin1(lang);
        SceneItems::savePicture(harness.window(), folder, QStringLiteral("loading") + suffix);
        page.applyGathered(laptopInfo);
        SceneItems::savePicture(harness.window(), folder, QStringLiteral("laptop") + suffix);
        // The serial's eye grows with the text and sits level with the value.
        for (const double scale : {1.0, 1.4}) {
            Defaults::shared().setValue(QStringLiteral("textScale"), scale);
            SceneItems::settle();
            QQuickItem *eye = SceneItems::named(view, QStringLiteral("machineSerialEye"));
            QQuickItem *serial = SceneItems::named(view, QStringLiteral("machineSerialValue"));
            ASSERT_NE(eye, nullptr);
            ASSERT_NE(serial, nullptr);
            // The two items may have different parents, so both rectangles are turned into scene
            // coordinates before their centres are compared.
            const QRectF eyeRect = eye->mapRectToScene(eye->boundingRect());
            const QRectF valueRect = serial->mapRectToScene(serial->boundingRect());
            EXPECT_NEAR(eyeRect.center().y(), valueRect.center().y(), 1.0) << scale;
            // At least 12 × 1.15 × scale with one pixel of tolerance: 12.8 at normal size and 18.3
            // at 1.4.
            EXPECT_GE(eyeRect.height(), 12 * 1.15 * scale - 1) << scale;
        }
        // The scale is a shared setting, so it has to go before the remaining pictures and the
        // next language.
        Defaults::shared().remove(QStringLiteral("textScale"));
        page.setShowSerial(true);
        SceneItems::savePicture(harness.window(), folder, QStringLiteral("serial-shown") + suffix);
        page.setShowSerial(false);
        page.applyGathered(desktopInfo);
        SceneItems::savePicture(harness.window(), folder, QStringLiteral("no-battery") + suffix);
        EXPECT_NE(SceneItems::named(view, QStringLiteral("machineNoBattery")), nullptr);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }

    // On its own: shown, it gathers from the machine's files.
    setLanguage("en");
    laptop.write("sys/class/dmi/id/product_serial", "PF2ABCDE9XYZ");
    // Set before the view is loaded, since showing it starts the gathering. The root is static and
    // applies to every page, which is why it is cleared at the end.
    MachineInfoPage::setFactsRootForTesting(laptop.root());
    MachineInfoPage page;
    ViewHarness harness;
    QQuickItem *view = harness.load(QStringLiteral("Vesk.Monitor"), QStringLiteral("MachineInfoView"),
                                    {{QStringLiteral("model"), QVariant::fromValue(&page)}}, QSize(900, 1000));
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    // The facts arrive some time after the page is shown, so the checks wait for them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.loaded(); }, 30'000));
    EXPECT_EQ(page.info().productName, "ThinkPad X1 Carbon Gen 9");
    EXPECT_EQ(rowValue(page, 2), QString(12, QChar(0x2022)));
    SceneItems::click(harness.window(), view, QStringLiteral("machineSerialEye"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.showSerial(); }, 10'000));
    EXPECT_EQ(rowValue(page, 2), "PF2ABCDE9XYZ");
    EXPECT_EQ(page.battery().value(QStringLiteral("charge")).toString(), "64");

    // 15 s of boot time (which runs on while the machine sleeps): the battery
    // figure follows the files.
    laptop.write("sys/class/power_supply/BAT0/capacity", "63");
    boot.advance(15'000);
    // Calls the page's timer by hand once the boot clock has moved, so no real 15 seconds pass.
    // The capacity file has to be rewritten before this, or the refresh could still read 64.
    page.findChild<ClockTimer *>()->check();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return page.battery().value(QStringLiteral("charge")).toString() == "63"; }, 30'000));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    MachineInfoPage::setFactsRootForTesting(QString());
    BootClock::install(nullptr);
    Clock::install(nullptr);
}
