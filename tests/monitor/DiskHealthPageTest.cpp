/*
 * Checks how a disk's health data becomes a level, a speed verdict and the texts of a card, and
 * then how the page shows them and runs a speed test. The first three tests call static functions
 * on disks made by hand. The view tests load the page and either feed it states or let it read a
 * fixture tree. Listing and testing run away from the test's thread, so two gated services hold
 * them at a known point: wait until the service is asked, look at the page, then open the gate and
 * wait for the page to finish.
 */
#include "monitor/DiskHealthPage.h"

#include "foundation/Defaults.h"
#include "foundation/Lang.h"
#include "support/DiskTree.h"
#include "support/FakeSystemStatus.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QDir>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSemaphore>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Level = DiskHealthPage::Level;
// Decimal, as the cards count: 1'000 * GB is shown as "1 TB" and 64 * GB as "64 GB".
constexpr qint64 GB = 1'000'000'000;

void setLanguage(const char *lang)
{
    Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
}

DiskHealthInfo::SMART smart(int used, int spare = 100, int threshold = 10, quint8 warning = 0, quint64 mediaErrors = 0)
{
    DiskHealthInfo::SMART s;
    s.percentUsed = used;
    s.availableSpare = spare;
    s.spareThreshold = threshold;
    s.criticalWarning = warning;
    s.mediaErrors = mediaErrors;
    s.temperatureC = 38;
    s.bytesRead = 41.2e12;
    s.bytesWritten = 63.9e12;
    s.powerCycles = 1'204;
    s.unsafeShutdowns = 37;
    return s;
}

// The default log is 3% used, which gives "Healthy" and 97% remaining. Tests that need several
// disks on one page must change bsd, since the page's items are named after it.
DiskHealthInfo internalDisk(std::optional<DiskHealthInfo::SMART> log = smart(3))
{
    DiskHealthInfo disk;
    disk.bsd = QStringLiteral("nvme0n1");
    disk.name = QStringLiteral("Samsung SSD 980 PRO 1TB");
    disk.isInternal = true;
    disk.solidState = true;
    disk.bus = QStringLiteral("NVMe");
    disk.size = 1'000 * GB;
    disk.smart = log;
    disk.volume = QStringLiteral("/home/u/.cache/Vesk");
    return disk;
}

// Has no log, so the level rests on the status word alone. It is not marked as internal or solid
// state, which is why its card has its own name as title and no "SSD" in the detail line.
DiskHealthInfo stick(std::optional<QString> status = std::nullopt, bool writable = true)
{
    DiskHealthInfo disk;
    disk.bsd = QStringLiteral("sdb");
    disk.name = QStringLiteral("Cruzer Blade");
    disk.bus = QStringLiteral("USB");
    disk.size = 64 * GB;
    disk.smartStatus = status;
    if (writable)
        disk.volume = QStringLiteral("/media/u/STICK");
    return disk;
}

// A key that is missing or misspelt gives an empty string, which the comparisons with real texts
// then report.
QString text(const QVariantMap &card, const char *key)
{
    return card.value(QString::fromLatin1(key)).toString();
}

// A volume service whose capacity reading waits until it is opened: a test
// started against it is still running when Stop is pressed.
class GatedVolumes : public platform::Volumes
{
public:
    // The service in use is remembered in the initialiser, before install() puts this one in its
    // place; the other way round it would remember itself.
    GatedVolumes()
        : m_previous(&shared())
    {
        install(this);
    }
    ~GatedVolumes() override
    {
        // Opens before anything else, so that a reader still held in capacity() can go on even
        // when a failed ASSERT leaves the test early.
        open();
        install(m_previous);
    }
    // Tells the test that it was asked, then blocks until the gate opens. Handing the permit
    // straight back keeps the gate open, so one open() lets through all callers, now and later.
    // The 100 GB it then reports are well above the 3 GB that a speed test needs.
    platform::VolumeCapacity capacity(const QString &) const override
    {
        m_waiting.release();
        m_gate.acquire();
        m_gate.release();
        platform::VolumeCapacity c;
        c.ok = true;
        c.available = 100 * GB;
        return c;
    }
    // Blocks without running the event loop, so the question has to come from another thread.
    // After 30 seconds it gives false instead of hanging the run.
    bool waitUntilAsked() { return m_waiting.tryAcquire(1, 30'000); }
    void open() { m_gate.release(); }

private:
    // Borrowed, not owned: that service has to outlive this one, as the destructor installs it
    // again.
    const platform::Volumes *m_previous;
    // Mutable because capacity() is const and still has to move both semaphores.
    mutable QSemaphore m_gate;
    mutable QSemaphore m_waiting;
};

// Disks whose listing waits until it is opened; then there are none.
class GatedDisks : public FixtureDisks
{
public:
    GatedDisks()
        : FixtureDisks(QStringLiteral("/nonexistent"), true)
    {
    }
    ~GatedDisks() override { open(); }
    // Works as the gate above does: it reports the question, waits, and hands the permit back. The
    // page still counts as loaded after an answer without a list.
    std::optional<QList<platform::BlockDisk>> wholeDisks() const override
    {
        m_waiting.release();
        m_gate.acquire();
        m_gate.release();
        return std::nullopt;
    }
    bool waitUntilAsked() { return m_waiting.tryAcquire(1, 30'000); }
    void open() { m_gate.release(); }

private:
    mutable QSemaphore m_gate;
    mutable QSemaphore m_waiting;
};

QStringList leftovers(const QString &folder)
{
    // The names begin with a dot, so QDir lists them only with the Hidden flag. A folder that does
    // not exist gives an empty list as well.
    return QDir(folder).entryList({QStringLiteral(".pemmo-speedtest-*")}, QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

TEST(DiskHealthPage, LevelsFromTheLogAndTheSystemsVerdict)
{
    struct Case
    {
        const char *name;
        DiskHealthInfo disk;
        Level level;
    };
    // A log that would pass by itself, to show that the system's "Failing" outweighs it.
    DiskHealthInfo failingWithLog = internalDisk();
    failingWithLog.smartStatus = QStringLiteral("Failing");
    // The cases stand on the edges. A spare of 9 is a problem under a threshold of 10, but merely
    // worth watching when the threshold is 0. Wear turns from good to watch between 79 and 80, and
    // is a problem at 100 and above. One media error or a set warning bit is enough for a problem,
    // however little the disk is worn.
    const Case cases[] = {
        {"status Failing", stick(QStringLiteral("Failing")), Level::problem},
        {"status Failing beside a good log", failingWithLog, Level::problem},
        {"no log, VERIFIED", stick(QStringLiteral("VERIFIED")), Level::good},
        {"no log, no status", stick(), Level::noDetails},
        {"no log, another word", stick(QStringLiteral("Not Supported")), Level::noDetails},
        {"warning bits", internalDisk(smart(3, 100, 10, 0x02)), Level::problem},
        {"one media error", internalDisk(smart(3, 100, 10, 0, 1)), Level::problem},
        {"spare 9 of 10", internalDisk(smart(3, 9, 10)), Level::problem},
        {"spare 9 of 0", internalDisk(smart(3, 9, 0)), Level::watch},
        {"used 79", internalDisk(smart(79)), Level::good},
        {"used 80", internalDisk(smart(80)), Level::watch},
        {"used 100", internalDisk(smart(100)), Level::problem},
        {"used 120", internalDisk(smart(120)), Level::problem},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DiskHealthPage::level(c.disk), c.level) << c.name;
}

TEST(DiskHealthPage, SpeedVerdicts)
{
    setLanguage("en");
    // The same external disk on another bus. With equal speeds, 300 and 59, the advice changes
    // from trying another port to copying the files, as a USB port cannot be the cause here.
    DiskHealthInfo sata = stick();
    sata.bus = QStringLiteral("SATA");
    struct Case
    {
        DiskHealthInfo disk;
        double write;
        double read;
        const char *verdict;
    };
    // The internal cases turn on the write speed, with 600 still fine and 599 on the slow side.
    // For external disks one slow direction is enough: 300 written but 59 read is very slow, while
    // 60 and 80 are normal for a stick.
    const Case cases[] = {
        {internalDisk(), 3'000, 1'500, "Fast — the disk won't hold you back."},
        {internalDisk(), 600, 2'000,
         "Fine. Base-model Macs have slower disks, and a nearly full disk is slower still."},
        {internalDisk(), 599, 2'000,
         "On the slow side. A nearly full disk or heavy background activity (sync, indexing) can cause this — test "
         "again later."},
        {stick(), 700, 900, "That's a fast external drive."},
        {stick(), 200, 699, "Typical for a portable SSD."},
        {stick(), 60, 80, "Normal for a USB stick or spinning drive."},
        {stick(), 300, 59, "Very slow — it may be on a USB 2.0 port or adapter; try another port."},
        {sata, 300, 59, "Very slow — the drive may be failing; copy important files elsewhere."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DiskHealthPage::speedVerdict(c.disk, c.write, c.read), QString::fromUtf8(c.verdict)) << c.verdict;
    setLanguage("zh");
    EXPECT_EQ(DiskHealthPage::speedVerdict(stick(), 300, 59),
              QString::fromUtf8("很慢：可能插在了 USB 2.0 的口或转接头上，换个口试试。"));
}

TEST(DiskHealthPage, CardsSayWhatTheLogSays)
{
    setLanguage("en");
    // Wear: the bar's share and tint.
    struct Wear
    {
        int used;
        int remaining;
        const char *tone;
    };
    // What remains is 100 minus the share used and stops at 0, so 120 used gives 0 and not -20.
    // The tone turns on what remains: 50 is green, 49 orange, 20 still orange and 19 red.
    const Wear wears[] = {{3, 97, "green"}, {50, 50, "green"}, {51, 49, "orange"}, {80, 20, "orange"},
                          {81, 19, "red"},  {100, 0, "red"},   {120, 0, "red"}};
    for (const Wear &w : wears) {
        const QVariantMap card = DiskHealthPage::card(internalDisk(smart(w.used)));
        EXPECT_EQ(card.value("remaining").toInt(), w.remaining) << w.used;
        EXPECT_EQ(text(card, "wearTone"), w.tone) << w.used;
        EXPECT_EQ(text(card, "remainingText"), QString::number(w.remaining) + '%') << w.used;
    }

    const QVariantMap good = DiskHealthPage::card(internalDisk());
    EXPECT_EQ(text(good, "title"), "Internal Disk");
    EXPECT_EQ(text(good, "detail"), "Samsung SSD 980 PRO 1TB · 1 TB · NVMe · SSD");
    EXPECT_EQ(text(good, "badge"), "Healthy");
    EXPECT_EQ(text(good, "verdict"), "In good shape — 3% of rated life used.");
    // Flattened to "title=value", so that one comparison covers the titles, the values and their
    // order.
    QStringList figures;
    for (const QVariant &f : good.value("figures").toList())
        figures << f.toMap().value("title").toString() + '=' + f.toMap().value("value").toString();
    EXPECT_EQ(figures, QStringList({"Written=63.9 TB", "Read=41.2 TB", "Temperature=38℃", "Spare=100%",
                                    "Power Cycles=1204", "Unsafe Shutdowns=37", "Media Errors=0"}));

    struct Verdict
    {
        DiskHealthInfo::SMART log;
        const char *text;
    };
    // The temperature is optional in the log. Without it the card has six figures instead of the
    // seven listed above.
    DiskHealthInfo::SMART cool = smart(1);
    cool.temperatureC.reset();
    // The order of the reasons shows here: with a warning and 4 media errors together, the card
    // speaks of the errors, and the warning has its own sentence when it stands alone. One error
    // takes the singular.
    const Verdict verdicts[] = {
        {cool, "Practically new. Disk wear is nothing to worry about."},
        {smart(80),
         "80% of the rated life is used. It still works fine — keep heavy writes (VMs, video caches) on an external "
         "drive and keep backups."},
        {smart(3, 100, 10, 1, 4),
         "The drive reported 4 media errors. Copy important files elsewhere soon and consider getting it checked."},
        {smart(3, 100, 10, 0, 1),
         "The drive reported 1 media error. Copy important files elsewhere soon and consider getting it checked."},
        {smart(3, 100, 10, 1), "The drive raised a warning. Back up important files and get it checked."},
        {smart(100), "The drive's rated life or spare area is used up. Back up soon."},
    };
    for (const Verdict &v : verdicts)
        EXPECT_EQ(text(DiskHealthPage::card(internalDisk(v.log)), "verdict"), QString::fromUtf8(v.text)) << v.text;
    // No temperature, no temperature cell; media errors in red.
    EXPECT_EQ(DiskHealthPage::card(internalDisk(cool)).value("figures").toList().size(), 6);
    // Media errors are the last figure, as the list above shows, so last() picks that cell.
    EXPECT_TRUE(DiskHealthPage::card(internalDisk(smart(3, 100, 10, 0, 4)))
                    .value("figures")
                    .toList()
                    .last()
                    .toMap()
                    .value("alert")
                    .toBool());

    // Without a log: the system's word.
    struct Word
    {
        std::optional<QString> status;
        const char *en;
        const char *zh;
    };
    // Upper and lower case make no difference, and "About to Fail" is put in the same words as
    // "Failing". A missing status reads the same as "Not Supported".
    const Word words[] = {
        {QStringLiteral("verified"), "Verified", "正常"},
        {QStringLiteral("VERIFIED"), "Verified", "正常"},
        {QStringLiteral("Failing"), "Failing", "即将损坏"},
        {QStringLiteral("About to Fail"), "Failing", "即将损坏"},
        {std::nullopt, "Not supported", "不支持检查"},
        {QStringLiteral("Not Supported"), "Not supported", "不支持检查"},
    };
    for (const Word &w : words) {
        // The language is switched between the two calls, and the card is built again each time,
        // because its texts are chosen while it is being built.
        setLanguage("en");
        const QVariantMap card = DiskHealthPage::card(stick(w.status));
        EXPECT_EQ(text(card, "noDetails"),
                  "This drive doesn't report detailed health data (most USB sticks and enclosures don't). macOS says: "
                      + QString::fromUtf8(w.en));
        EXPECT_EQ(text(card, "title"), "Cruzer Blade");
        EXPECT_EQ(text(card, "detail"), "64 GB · USB");
        setLanguage("zh");
        EXPECT_EQ(
            text(DiskHealthPage::card(stick(w.status)), "noDetails"),
            QString::fromUtf8("这块硬盘不提供详细健康数据（大多数 U 盘和 USB 硬盘盒都是这样）。macOS 的检查结论：")
                + QString::fromUtf8(w.zh));
    }
    setLanguage("zh");
    // The badge for a disk without a log and status, as level() gives noDetails for it.
    EXPECT_EQ(text(DiskHealthPage::card(stick()), "badge"), QString::fromUtf8("读不到详细数据"));
    EXPECT_EQ(
        text(DiskHealthPage::card(internalDisk(smart(80))), "verdict"),
        QString::fromUtf8("寿命已经用了 80%，现在还能正常用。平时少做大量反复写入（比如虚拟机、视频缓存放外接盘），"
                          "重要文件留一份备份。"));
}

// The page's states in both languages, as people see them.
TEST(DiskHealthPageView, Pictures)
{
    TempHome home;
    Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
    const QString folder = SceneItems::screensDir(QStringLiteral("diskhealth"));
    // With the plain internal disk and the stick, these two complete one disk for each level: 84%
    // used falls between the 80 that is worth watching and the 100 that is a problem, and 3 media
    // errors are a problem at once.
    DiskHealthInfo worn = internalDisk(smart(84, 100, 10));
    worn.bsd = QStringLiteral("nvme1n1");
    worn.name = QStringLiteral("WD Black SN850X");
    worn.isInternal = false;
    worn.bus = QStringLiteral("USB");
    DiskHealthInfo failing = internalDisk(smart(12, 100, 10, 0, 3));
    failing.bsd = QStringLiteral("sda");
    failing.bus = QStringLiteral("SATA");
    failing.name = QStringLiteral("Samsung SSD 870 EVO");
    // Without a volume there is no place to write a test file on this disk.
    failing.volume.reset();
    const QList<DiskHealthInfo> fourBadges = {internalDisk(), failing, worn, stick()};
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        setLanguage(lang);
        const QString suffix = QLatin1Char('-') + QString::fromLatin1(lang);
        // The pages outlive the views that show them.
        DiskHealthPage page;
        DiskHealthPage loading;
        ViewHarness harness;
        // With readOnShow off the view does not read the disks by itself, so the pictures show
        // what the test feeds in and not the machine's own disks.
        QQuickItem *view =
            harness.load(QStringLiteral("Vesk.Monitor"), QStringLiteral("DiskHealthView"),
                         {{QStringLiteral("model"), QVariant::fromValue(&page)}, {QStringLiteral("readOnShow"), false}},
                         QSize(900, 1480));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        SceneItems::savePicture(harness.window(), folder, QStringLiteral("no-disks") + suffix);
        EXPECT_NE(SceneItems::named(view, QStringLiteral("diskEmpty")), nullptr);

        page.applyDisks(fourBadges);
        SceneItems::savePicture(harness.window(), folder, QStringLiteral("four-badges") + suffix);
        for (const char *bsd : {"nvme0n1", "sda", "nvme1n1", "sdb"})
            EXPECT_NE(SceneItems::named(view, QStringLiteral("diskCard_") + QString::fromLatin1(bsd)), nullptr) << bsd;

        // The speeds are cut to whole numbers, not rounded: 3310.9 is shown as 3310. The second
        // outcome is an error for another disk, so the page holds a result and an error at once.
        page.applyOutcome(QStringLiteral("nvme0n1"), DiskHealth::Speed{2'870.4, 3'310.9});
        page.applyOutcome(QStringLiteral("sdb"), DiskHealth::SpeedError::noSpace);
        SceneItems::savePicture(harness.window(), folder, QStringLiteral("result-and-error") + suffix);
        const QQuickItem *status = SceneItems::named(view, QStringLiteral("speedStatus_nvme0n1"));
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->property("text").toString(), Lang::pick(QStringLiteral("写入 2870 MB/s · 读取 3310 MB/s"),
                                                                  QStringLiteral("Write 2870 MB/s · Read 3310 MB/s")));
        // The refusal shows in every card without a result, not in the one with.
        const QString noSpace = Lang::pick(QStringLiteral("剩余空间不足 3 GB，没法测速"),
                                           QStringLiteral("Needs at least 3 GB free to test"));
        for (const char *bsd : {"sda", "nvme1n1", "sdb"}) {
            const QQuickItem *note = SceneItems::named(view, QStringLiteral("speedNote_") + QString::fromLatin1(bsd));
            ASSERT_NE(note, nullptr) << bsd;
            EXPECT_EQ(note->property("text").toString(), noSpace) << bsd;
        }
        EXPECT_NE(SceneItems::named(view, QStringLiteral("speedNote_nvme0n1"))->property("text").toString(), noSpace);

        // A test under way (held before it writes), then stopped.
        {
            // Has to be in place before the test starts, because the free space is asked for
            // before anything is written. That holds the page in its testing state for as long as
            // the picture takes.
            GatedVolumes gated;
            page.startTest(QStringLiteral("nvme0n1"));
            ASSERT_TRUE(gated.waitUntilAsked());
            SceneItems::savePicture(harness.window(), folder, QStringLiteral("testing") + suffix);
            // Stop comes before the gate is opened. The other way round, the test could begin to
            // write before it learned that it should end.
            page.stopTest();
            gated.open();
            // qWaitFor keeps the event loop running while it waits, so the end of the test can
            // reach the page. This also happens before the gated service goes out of scope.
            ASSERT_TRUE(QTest::qWaitFor([&] { return page.testing().isEmpty(); }, 30'000));
        }

        // Reading, held until the picture is taken.
        harness.load(QStringLiteral("Vesk.Monitor"), QStringLiteral("DiskHealthView"),
                     {{QStringLiteral("model"), QVariant::fromValue(&loading)}, {QStringLiteral("readOnShow"), false}},
                     QSize(900, 700));
        // Made before load(), so that the listing asks this service and is held there.
        GatedDisks held;
        loading.load();
        ASSERT_TRUE(held.waitUntilAsked());
        SceneItems::savePicture(harness.window(), folder, QStringLiteral("loading") + suffix);
        // The harness has loaded a second view by now, so the lookup starts from its current root
        // and not from the earlier pointer.
        EXPECT_NE(SceneItems::named(harness.root(), QStringLiteral("diskLoading")), nullptr);
        held.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return loading.loaded(); }, 30'000));
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
    setLanguage("en");
}

// End to end on a fixture tree: an NVMe disk with a log, a USB stick without
// one and a disk image. The page reads the disks when shown, tests the
// internal disk's speed in the program's cache folder and leaves nothing.
TEST(DiskHealthPageView, ReadsTheDisksAndTestsASpeed)
{
    TempHome home;
    Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
    DiskTree tree;
    // The two numbers are the device's major and minor. The pair 259, 2 appears at the partition
    // and at both mounts below, and so ties the mounted folders to this disk.
    tree.addNvme("nvme0n1", 259, 0, 512'110'190'592);
    tree.addPartition("nvme0n1", "nvme0n1p2", 259, 2);
    tree.addUsb("sdb", 8, 16, 61'530'439'680);
    // A virtual device must not get a card, which is why the page is expected to have two disks
    // and not three.
    tree.addVirtual("loop0", 7, 0);
    tree.mount("/", 259, 2, "ext4", "/dev/nvme0n1p2");
    // The home folder gets a mount entry of its own, so that it counts as lying on the NVMe disk
    // wherever the temporary folder really is. The path is resolved first, since a link in it
    // would not match.
    tree.mount(QFileInfo(home.path()).canonicalFilePath(), 259, 2, "ext4", "/dev/nvme0n1p2");
    FixtureDisks devices(tree.root(), true);
    devices.logs.insert(QStringLiteral("nvme0n1"), DiskTree::healthLog({.used = 6, .unitsWritten = 50'000'000}));
    const QString cache = home.filePath(QStringLiteral("Library/Caches/Vesk"));
    // Answers the question for free space with enough room for a test. The gated service stands in
    // for it during a test and puts it back afterwards.
    FakeVolumes volumes;
    volumes.figures.ok = true;
    volumes.figures.available = 100 * GB;
    const QString folder = SceneItems::screensDir(QStringLiteral("diskhealth"));

    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        setLanguage(lang);
        const QString suffix = QLatin1Char('-') + QString::fromLatin1(lang);
        DiskHealthPage page;
        // Three blocks keep the test short and still give the steps of progress that are checked
        // below.
        page.setTestBytesForTesting(3 * DiskHealth::speedBlockBytes);
        ViewHarness harness;
        // Here readOnShow is left alone, so showing the view is what starts the reading.
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Monitor"), QStringLiteral("DiskHealthView"),
                                        {{QStringLiteral("model"), QVariant::fromValue(&page)}}, QSize(900, 900));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.loaded(); }, 30'000));
        ASSERT_EQ(page.disks().size(), 2);
        // The internal disk comes first, and its test would write to the cache folder, not to the
        // root of the mount.
        EXPECT_EQ(page.disks()[0].volume, cache);
        EXPECT_FALSE(page.disks()[1].volume.has_value()); // the stick has no mounted volume
        SceneItems::settle();
        // No volume: the button is off and the card says why.
        EXPECT_FALSE(SceneItems::named(view, QStringLiteral("speedButton_sdb"))->isEnabled());

        QList<double> progress;
        // Keeps a value only when it differs from the last one, so repeated signals do not pad the
        // list. The order of the values stays, which the check for rising progress needs.
        const QMetaObject::Connection watch = QObject::connect(&page, &DiskHealthPage::progressChanged, [&] {
            if (progress.isEmpty() || progress.last() != page.progress())
                progress << page.progress();
        });
        {
            // The gate holds the test after the click, so the disabled buttons are looked at while
            // it surely still runs.
            GatedVolumes gated;
            SceneItems::click(harness.window(), view, QStringLiteral("speedButton_nvme0n1"));
            EXPECT_EQ(page.testing(), "nvme0n1");
            // While it runs, no second test and no refresh.
            EXPECT_FALSE(SceneItems::named(view, QStringLiteral("diskRefresh"))->isEnabled());
            EXPECT_FALSE(SceneItems::named(view, QStringLiteral("speedButton_sdb"))->isEnabled());
            ASSERT_TRUE(gated.waitUntilAsked());
            gated.open();
            ASSERT_TRUE(QTest::qWaitFor([&] { return page.testing().isEmpty(); }, 60'000));
        }
        // The list is declared after the page and therefore destroyed before it; a signal sent in
        // between would write into a list that is gone.
        QObject::disconnect(watch);
        ASSERT_TRUE(page.results().contains(QStringLiteral("nvme0n1")));
        EXPECT_TRUE(page.speedError().isEmpty());
        EXPECT_TRUE(leftovers(cache).isEmpty());
        // The cache folder was made for the test, private to the user.
        EXPECT_EQ(QFileInfo(cache).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup), 0);
        // From 0 at the start, through the write half, to 1.
        ASSERT_GE(progress.size(), 3);
        EXPECT_EQ(progress.first(), 0);
        EXPECT_GT(progress[1], 0);
        EXPECT_LE(progress[1], 0.5);
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_EQ(progress.last(), 1.0);
        SceneItems::savePicture(harness.window(), folder, QStringLiteral("result") + suffix);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }

    // Stop: the test ends with nothing stored and nothing left behind.
    setLanguage("en");
    // A new page without results, so that an empty result list at the end speaks for the stopped
    // test alone.
    DiskHealthPage page;
    page.setTestBytesForTesting(3 * DiskHealth::speedBlockBytes);
    ViewHarness harness;
    QQuickItem *view = harness.load(QStringLiteral("Vesk.Monitor"), QStringLiteral("DiskHealthView"),
                                    {{QStringLiteral("model"), QVariant::fromValue(&page)}}, QSize(900, 900));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.loaded(); }, 30'000));
    SceneItems::settle();
    // Leaving the page stops its test too: here Stop.
    {
        GatedVolumes gated;
        SceneItems::click(harness.window(), view, QStringLiteral("speedButton_nvme0n1"));
        ASSERT_TRUE(gated.waitUntilAsked());
        // The button has the same name in both roles. The gate makes sure that this second click
        // meets a running test; without it the test might have ended, and the click would start
        // another.
        SceneItems::click(harness.window(), view, QStringLiteral("speedButton_nvme0n1")); // now "Stop"
        gated.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.testing().isEmpty(); }, 60'000));
    }
    // A stopped test gives no speed, and it is not reported as an error either.
    EXPECT_TRUE(page.results().isEmpty());
    EXPECT_TRUE(page.speedError().isEmpty());
    // The cache folder exists by now from the runs above, so an empty list means that no test file
    // is left in it.
    EXPECT_TRUE(leftovers(cache).isEmpty());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}
