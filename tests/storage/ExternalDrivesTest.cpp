// The attached drives: which mounted volumes are listed and as what, the
// connected toast, the processes lsof names and how they are classified, the
// eject failure's toast, the blockers box that goes with its drive, and ending
// a blocker with real child processes (one that ignores the request, one that
// ends, one whose process number no longer names the process found).
#include "storage/ExternalDrives.h"
#include "foundation/Defaults.h"
#include "foundation/JournalNotes.h"
#include "foundation/Lang.h"
#include "platform/processes/ProcessIdentity.h"
#include "platform/volumes/VolumeWatch.h"
#include "support/Await.h"
#include "support/FakeRunningApps.h"
#include "support/FakeTools.h"
#include "support/FeedbackSpy.h"
#include "support/PrivateMockBus.h"
#include "support/ScriptedVolumes.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Kind = ExternalDrive::Kind;
using BlockerKind = DriveBlocker::Kind;

// GoogleTest builds a new fixture for each test, so drives scripted in one test are gone in the
// next. SetUp also sets the language back to English, which matters because some tests leave it on
// Chinese part-way and the expected texts are written for a known language.
class ExternalDrivesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        setLanguage("en");
    }
    // Tests call this in mid-run too: a toast is worded in the language set at the time it is
    // made, so the switch has to come before the refresh or eject that raises it.
    static void setLanguage(const char *language)
    {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
    }
    // The toasts the model asked for, in order.
    QList<Toast> toastsOf(const QList<QList<QVariant>> &spy)
    {
        // Each spy entry is one emission with the toast as its first argument, so the list keeps
        // the order of the signals and is empty when nothing was announced.
        QList<Toast> toasts;
        for (const QList<QVariant> &args : spy)
            toasts.append(args.first().value<Toast>());
        return toasts;
    }

    TempHome home;
    ScriptedVolumes volumes;
};

// A child process that holds on until it is ended; `ignoreTerm` makes it
// refuse the polite request.
class Holder
{
public:
    // The stubborn variant is a shell that ignores SIGTERM and loops over short sleeps. An ignored
    // signal stays ignored in the programs the shell starts, so the sleep of the moment survives
    // the request as well.
    explicit Holder(bool ignoreTerm = false)
    {
        if (ignoreTerm)
            m_process.start(QStringLiteral("/bin/sh"), {"-c", "trap '' TERM; while :; do sleep 0.1; done"});
        else
            m_process.start(QStringLiteral("/bin/sleep"), {"60"});
        // Blocks until the child exists, so pid() and the start time read from it are valid as
        // soon as the constructor returns.
        m_process.waitForStarted();
    }
    ~Holder()
    {
        // kill() sends SIGKILL, which the trap cannot ignore. Waiting afterwards reaps the child,
        // so neither a running process nor a zombie outlives the test.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    qint32 pid() const { return qint32(m_process.processId()); }
    // state() alone is only as fresh as the last event QProcess handled. waitForFinished(0) looks
    // for an exit without blocking, so a child that has just died is reported as ended even if no
    // event loop has run since.
    bool running() { return m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(0); }

private:
    QProcess m_process;
};

// An lsof that names the processes listed in `pidFile` that still run (not
// zombies), each with the command name "holder".
QByteArray lsofOfPidFile(const QString &pidFile)
{
    // Field 3 of /proc/PID/stat is the process state. A child that has ended but is not yet reaped
    // still has its entry there, with state Z; without that check it would go on being named as a
    // blocker. The pid file is read at each run, so a test changes the answer by rewriting the
    // file. Splitting on spaces works because the names of the held programs, sh and sleep,
    // contain none.
    return QStringLiteral("for pid in $(cat '%1' 2>/dev/null); do\n"
                          "  state=$(cut -d' ' -f3 /proc/$pid/stat 2>/dev/null)\n"
                          "  [ -n \"$state\" ] && [ \"$state\" != Z ] && printf 'p%s\\ncholder\\n' $pid\n"
                          "done\n"
                          "exit 1")
        .arg(pidFile)
        .toUtf8();
}

} // namespace

// Each row takes the volume that the script adds by default, changes some flags and perhaps the
// device, and states how it should be listed. Rows with the same flags but different devices show
// what the device decides: "Internal NVMe" and "Card Slot" are both internal, not ejectable and
// not removable, yet "pci" keeps the first out while "secure digital" lists the second as an SD
// card.
TEST_F(ExternalDrivesTest, ListsOnlyExternalVolumesClassifiedByDevice)
{
    using platform::DeviceFacts;
    struct Row
    {
        const char *folder;
        // An empty function leaves the volume as add() made it.
        std::function<void(platform::VolumeFacts &)> facts;
        std::optional<DeviceFacts> device;
        std::optional<Kind> kind; // none: not listed
        // Compared for listed rows alone; where kind is none the loop moves on first, so the value
        // there has no effect.
        bool ejectable;
    } rows[] = {
        // Protocol rules come before the model's "sd card".
        {"Reader", {}, DeviceFacts{"USB", "Generic SD Card Reader"}, Kind::usb, true},
        {"Internal NVMe",
         [](auto &f) {
             f.isInternal = true;
             f.isEjectable = false;
             f.isRemovable = false;
         },
         DeviceFacts{"pci", "Samsung SSD"}, std::nullopt, false},
        {"Thunder",
         [](auto &f) {
             // Neither ejectable nor removable, but not internal either: that is enough to be
             // listed, though without an eject.
             f.isEjectable = false;
             f.isRemovable = false;
         },
         DeviceFacts{"thunderbolt", "Dock"}, Kind::thunderbolt, false},
        {"Card Slot",
         [](auto &f) {
             f.isInternal = true;
             f.isEjectable = false;
             f.isRemovable = false;
         },
         DeviceFacts{"secure digital", "SD"}, Kind::sdCard, false},
        {"Camera Card", [](auto &f) { f.isInternal = true; }, DeviceFacts{"", "Builtin SD Card"}, Kind::sdCard, true},
        // A network volume is ejectable whatever its flags, with no device.
        {"Share",
         [](auto &f) {
             f.isLocal = false;
             f.isEjectable = false;
             f.isRemovable = false;
             f.isInternal = true;
         },
         std::nullopt, Kind::network, true},
        {"Installer",
         [](auto &f) {
             // The same flags that keep the NVMe disk out do not matter for a disk image: it is
             // listed and can be ejected. The next row reaches the same result through the model
             // name, with an empty protocol.
             f.isInternal = true;
             f.isEjectable = false;
             f.isRemovable = false;
             f.isReadOnly = true;
         },
         DeviceFacts{"virtual", ""}, Kind::diskImage, true},
        {"Image By Model",
         [](auto &f) {
             f.isEjectable = false;
             f.isRemovable = false;
         },
         DeviceFacts{"", "Apple Disk Image"}, Kind::diskImage, true},
        {"No Device", {}, std::nullopt, Kind::other, true},
        {"Hidden Service", [](auto &f) { f.isBrowsable = false; }, std::nullopt, std::nullopt, false},
        {"Unreadable", [](auto &f) { f.readable = false; }, std::nullopt, std::nullopt, false},
    };
    for (Row &row : rows) {
        // The reference points at the stored volume, so the row's changes reach the list the model
        // reads. It is used up before the next add(), which may move the stored volumes.
        platform::VolumeFacts &facts = volumes.add(QString::fromLatin1(row.folder));
        if (row.facts)
            row.facts(facts);
        // Rows without a device must remove the entry, since add() supplies one of its own: a
        // volume added with no further setup is announced as a USB drive in the mounting test.
        if (row.device)
            volumes.devices.insert(facts.path, *row.device);
        else
            volumes.devices.remove(facts.path);
    }
    // The root and anything outside the user's volume folders never count.
    platform::VolumeFacts root;
    root.path = QStringLiteral("/");
    root.isRootFileSystem = true;
    platform::VolumeFacts elsewhere = root;
    elsewhere.path = QStringLiteral("/mnt/backup");
    elsewhere.isRootFileSystem = false;
    // This one is added the same way as the listed volumes, so the root flag is what keeps it out,
    // not its place.
    volumes.add(QStringLiteral("System")).isRootFileSystem = true;
    volumes.volumes << root << elsewhere;

    const QList<ExternalDrive> drives = ExternalDrives::volumes();
    QHash<QString, ExternalDrive> byName;
    for (const ExternalDrive &drive : drives)
        byName.insert(drive.name, drive);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.folder);
        const QString name = QString::fromLatin1(row.folder);
        // An ASSERT, because operator[] on the hash inserts an empty drive for a missing name.
        // That would compare default values below and also spoil the size check after the loop.
        ASSERT_EQ(byName.contains(name), row.kind.has_value());
        if (!row.kind)
            continue;
        EXPECT_EQ(byName[name].kind, *row.kind);
        EXPECT_EQ(byName[name].ejectable, row.ejectable);
    }
    EXPECT_FALSE(byName.contains(QStringLiteral("System")));
    // Two drives with the same name would share one hash entry and make the sizes differ, so this
    // catches a volume listed twice.
    EXPECT_EQ(drives.size(), byName.size());
    EXPECT_TRUE(byName[QStringLiteral("Installer")].readOnly);
    // Sorted by name.
    EXPECT_EQ(drives.first().name, QStringLiteral("Camera Card"));
    // Eight rows are listed. "Camera Card" comes before "Card Slot" because m sorts before r, and
    // "Thunder" follows "Share".
    EXPECT_EQ(drives.last().name, QStringLiteral("Thunder"));

    // Without the ejection service nothing offers an eject; an unreadable
    // table lists nothing.
    volumes.ejectService = false;
    // This covers the network share and the disk images too, which count as ejectable whatever
    // their own flags say.
    for (const ExternalDrive &drive : ExternalDrives::volumes())
        EXPECT_FALSE(drive.ejectable) << drive.name.toStdString();
    volumes.tableReadable = false;
    EXPECT_TRUE(ExternalDrives::volumes().isEmpty());
}

TEST_F(ExternalDrivesTest, NamesAndCapacitiesFallBack)
{
    platform::VolumeFacts &facts = volumes.add(QStringLiteral("UNTITLED 2"));
    // With no volume name the drive takes the name of its mount folder, here "UNTITLED 2".
    facts.name.reset();
    facts.totalCapacity.reset();
    facts.availableCapacity.reset();
    volumes.add(QStringLiteral("Full")).availableCapacity = 0;
    // Used space is total minus free, which would be negative here; the fraction stops at 0.0.
    // "Full", with 0 bytes free, gives the other end, 1.0.
    volumes.add(QStringLiteral("Overfull")).availableCapacity = 70'000'000'000; // more free than total
    const QList<ExternalDrive> drives = ExternalDrives::volumes();
    ASSERT_EQ(drives.size(), 3);
    EXPECT_EQ(drives[0].name, QStringLiteral("Full"));
    EXPECT_DOUBLE_EQ(drives[0].usedFraction(), 1.0);
    EXPECT_DOUBLE_EQ(drives[1].usedFraction(), 0.0);
    EXPECT_EQ(drives[2].name, QStringLiteral("UNTITLED 2"));
    EXPECT_EQ(drives[2].total, 0);
    EXPECT_EQ(drives[2].free, 0);
    // An unknown total is held as 0, and the fraction must then be 0.0 rather than the result of a
    // division by zero.
    EXPECT_DOUBLE_EQ(drives[2].usedFraction(), 0.0);
}

// refresh() with a mount path reads the whole table and then announces the drive at that path;
// without a path it reads the table silently. The path therefore chooses the toast and not what is
// listed, which is why the count stays at four for every row, even for a path that no volume has.
TEST_F(ExternalDrivesTest, MountingAnnouncesDrivesButNotDiskImages)
{
    ExternalDrives model;
    FeedbackSpy toasts(&model, Feedback::Kind::toast);
    const QString usb = volumes.add(QStringLiteral("Stick")).path;
    const QString share = volumes.add(QStringLiteral("Team")).path;
    // Marks "Team" as a network volume. last() means the volume just added, so this line has to
    // stay ahead of the next add().
    volumes.volumes.last().isLocal = false;
    const QString card = volumes.add(QStringLiteral("Card")).path;
    volumes.devices[card] = {QStringLiteral("secure digital"), QString()};
    const QString image = volumes.add(QStringLiteral("Installer")).path;
    volumes.devices[image] = {QStringLiteral("virtual"), QString()};

    struct Row
    {
        QString mounted;
        const char *language;
        // No title means no toast is expected: a disk image is listed but not announced, and a
        // path missing from the table has nothing to announce. The row with a trailing slash must
        // still find the drive stored without one.
        const char *title;
        const char *detail;
        const char *symbol;
    } rows[] = {
        {usb, "en", "“Stick” connected", "USB Drive · 32 GB free — shown separately", "externaldrive"},
        {usb + QStringLiteral("/"), "zh", "已连接「Stick」", "USB 磁盘 · 可用 32 GB，单独显示，不计入本机空间",
         "externaldrive"},
        {share, "en", "“Team” connected", "Network Volume · 32 GB free — shown separately", "server.rack"},
        {card, "en", "“Card” connected", "SD Card · 32 GB free — shown separately", "sdcard"},
        {image, "en", nullptr, nullptr, nullptr},
        {QStringLiteral("/media/tester/Gone"), "en", nullptr, nullptr, nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.mounted.toStdString());
        setLanguage(row.language);
        toasts.clear();
        awaitFinished(model.refresh(row.mounted));
        EXPECT_EQ(model.drives().size(), 4);
        if (!row.title) {
            EXPECT_TRUE(toasts.isEmpty());
            continue;
        }
        // Exactly one toast must be there before first() is called on the list.
        ASSERT_EQ(toasts.size(), 1);
        const Toast toast = toastsOf(toasts).first();
        EXPECT_EQ(toast.title, QString::fromUtf8(row.title));
        EXPECT_EQ(toast.detail, QString::fromUtf8(row.detail));
        EXPECT_EQ(toast.symbol, QString::fromUtf8(row.symbol));
        EXPECT_FALSE(toast.recordID.has_value());
    }
    // Unmounts and renames refresh without a word.
    toasts.clear();
    volumes.remove(usb);
    awaitFinished(model.refresh());
    EXPECT_EQ(model.drives().size(), 3);
    EXPECT_TRUE(toasts.isEmpty());
}

// A second start() must neither add another watch nor read the drives again. The signal count
// shows the reading, the number of child objects shows the watch.
TEST_F(ExternalDrivesTest, StartingTwiceWatchesOnce)
{
    volumes.add(QStringLiteral("Stick"));
    ExternalDrives model;
    // Building the model reads nothing; the drives arrive some time after start(), so the test has
    // to wait for them.
    EXPECT_TRUE(model.drives().isEmpty());
    QSignalSpy changed(&model, &ExternalDrives::drivesChanged);
    model.start();
    model.start();
    EXPECT_TRUE(model.started());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.drives().isEmpty(); }, 30000));
    ASSERT_TRUE(awaitQuiet()); // a second read, had one started, has come back
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(model.findChildren<platform::VolumeWatch *>(Qt::FindDirectChildrenOnly).size(), 1);
}

// UDisks2 may take in a new mount a moment after the mount table shows it,
// and only a drive it knows can be ejected: when it announces the mount
// point, the drives are listed again and the drive gets its Eject.
TEST_F(ExternalDrivesTest, ADriveGetsItsEjectWhenTheServiceLearnsItsMount)
{
    PrivateMockBus udisks({QStringLiteral("org.freedesktop.UDisks2"),
                           QStringLiteral("/org/freedesktop/UDisks2/block_devices/sdb1"),
                           QStringLiteral("org.freedesktop.UDisks2.Filesystem"), QString(), true});
    ASSERT_TRUE(udisks.isUp()) << udisks.error().toStdString();
    // The mocked method sends the signal UDisks2 sends when a file system's mount points change.
    // MountPoints is an array of byte strings, each ending in a zero byte, so the receiver has to
    // drop that byte before it can match the path "/media/tester/Stick".
    ASSERT_TRUE(udisks.addMethod(
        QStringLiteral("Learn"), QString(), QString(),
        QStringLiteral("self.EmitSignal('org.freedesktop.DBus.Properties', 'PropertiesChanged', 'sa{sv}as', "
                       "['org.freedesktop.UDisks2.Filesystem', {'MountPoints': dbus.Array("
                       "[dbus.ByteArray(b'/media/tester/Stick\\0')], signature='ay')}, []])")));
    // Set before the model exists, so that its start() already finds the mock bus. The guard is
    // declared ahead of the model and so runs after the model is destroyed, and it also runs when
    // a failed ASSERT leaves the test early.
    qputenv("VESK_TEST_SYSTEM_BUS", udisks.address().toUtf8());
    const auto unset = qScopeGuard([] { qunsetenv("VESK_TEST_SYSTEM_BUS"); });
    volumes.ejectService = false;
    volumes.add(QStringLiteral("Stick"));
    ExternalDrives model;
    model.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.drives().isEmpty(); }, 30000));
    // Lets the reads begun by start() finish. One still under way could pick up the switch below
    // by itself, and the test would pass without the signal.
    ASSERT_TRUE(awaitQuiet());
    EXPECT_FALSE(model.drives().first().ejectable);

    // Changing the scripted service tells the model nothing; the Learn call sends the signal that
    // makes it read the drives again.
    volumes.ejectService = true;
    ASSERT_TRUE(udisks.call(QStringLiteral("org.freedesktop.UDisks2.Filesystem"), QStringLiteral("Learn"), {}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.drives().first().ejectable; }, 30000));
}

// In lsof's field output a line starting with p opens a process and one starting with c gives its
// command; other lines, such as f and n, are skipped. An entry needs a valid number first and then
// a command. In "p5, pxyz, cfoo" the bad number clears 5, so foo is not credited to it. Numbers of
// 0 or below are refused, because a signal sent to them would reach a whole process group.
TEST_F(ExternalDrivesTest, LsofRecordsBecomeOneEntryPerProcess)
{
    struct Row
    {
        const char *name;
        const char *output;
        QList<QPair<qint32, QString>> processes;
    } rows[] = {
        {"repeated process", "p123\ncPreview\np123\ncPreview\n", {{123, "Preview"}}},
        {"command before process", "cPreview\np123\n", {}},
        {"number that is no number", "pabc\ncPreview\n", {}},
        {"process group", "p-1\ncbash\np0\ncinit\n", {}},
        {"garbled", "\x01\x02zz\nf12\nn/media/x\n", {}},
        {"two processes", "p7\ncmds\nf4\np8\nczsh\n", {{7, "mds"}, {8, "zsh"}}},
        {"invalid number drops the current one", "p5\npxyz\ncfoo\n", {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ExternalDrives::parseProcesses(QString::fromUtf8(row.output)), row.processes);
    }
}

// Nine processes become seven entries: 301 and 302 fold into their application 300, and 500 folds
// into this program because its owner is 4242. Processes with an owner take the owner's number and
// name; the others are judged by their command name.
TEST_F(ExternalDrivesTest, ProcessesAreClassifiedAndSorted)
{
    const qint32 own = 4242;
    // Renderer helpers 301 and 302 belong to the application running as 300.
    const ExternalDrives::OwnerLookup owner = [own](qint32 pid) -> std::optional<QPair<qint32, QString>> {
        if (pid == 300 || pid == 301 || pid == 302)
            return QPair<qint32, QString>(300, QStringLiteral("Chromium"));
        if (pid == 500)
            return QPair<qint32, QString>(own, QStringLiteral("Vesk"));
        if (pid == 600)
            return QPair<qint32, QString>(600, QStringLiteral("Archive Utility"));
        // No owner: the command name decides between Spotlight, a shell and a background process.
        return std::nullopt;
    };
    const QList<DriveBlocker> blockers = ExternalDrives::classifyProcesses({{101, "zsh"},
                                                                            {301, "Chromium Helper"},
                                                                            {302, "Chromium Helper (Renderer)"},
                                                                            {own, "vesk"},
                                                                            {102, "mdworker_shared"},
                                                                            {103, "rsync"},
                                                                            {500, "helper"},
                                                                            {600, "Archive Utility"},
                                                                            {104, "-bash"}},
                                                                           own, owner);
    struct Expected
    {
        qint32 pid;
        const char *name;
        BlockerKind kind;
    };
    // Sorted by kind first, with applications on top and background processes last, then by name:
    // "Archive Utility" comes before "Chromium" although its number is higher and it was given
    // later. "-bash" counts as a shell in spite of the hyphen, which marks a login shell.
    const QList<Expected> expected{
        {600, "Archive Utility", BlockerKind::app},
        {300, "Chromium", BlockerKind::app},
        {own, "Pemmo", BlockerKind::own},
        {102, "Spotlight", BlockerKind::spotlight},
        {101, "Terminal shell", BlockerKind::shell},
        {104, "Terminal shell", BlockerKind::shell},
        {103, "rsync", BlockerKind::background},
    };
    ASSERT_EQ(blockers.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(blockers[i].pid, expected[i].pid);
        EXPECT_EQ(blockers[i].name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(blockers[i].kind, expected[i].kind);
    }
    EXPECT_FALSE(DriveBlocker::quittable(BlockerKind::own));
    EXPECT_TRUE(DriveBlocker::quittable(BlockerKind::background));
}

// No owner lookup is passed here, so the built-in one has to get from a live process to its
// application. Both helpers sit in Helper.app inside Renderer.app, and the result must be the
// outer, running application with its own number, listed once.
TEST_F(ExternalDrivesTest, HelpersInsideABundleCountAsTheApplication)
{
    // Two copies of a program inside one bundle (a helper in a nested bundle
    // too), and the application itself known to the running list.
    QTemporaryDir dir;
    const QString bundle = dir.filePath(QStringLiteral("Renderer.app"));
    const QString helper = bundle + QStringLiteral("/Contents/Frameworks/Helper.app/Contents/MacOS/Helper");
    // QFile::copy does not create folders, so the nested path must exist first. The copy keeps the
    // permissions of the source and can therefore be run.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(helper).absolutePath()));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), helper));
    FakeRunningApps running;
    running.add(QStringLiteral("org.example.renderer"), QStringLiteral("Renderer"), bundle);
    const qint32 appPid = qint32(running.list().first().pid);
    QProcess first, second;
    first.start(helper, {"30"});
    second.start(helper, {"30"});
    ASSERT_TRUE(first.waitForStarted() && second.waitForStarted());
    // The children must still be running here, as their numbers are all there is to trace them by.
    // Passing 1 as this program's number keeps both from being taken for the program itself.
    const QList<DriveBlocker> blockers = ExternalDrives::classifyProcesses(
        {{qint32(first.processId()), "Helper"}, {qint32(second.processId()), "Helper"}}, 1);
    // Ended before the checks, since a failed ASSERT returns at once and would leave them running.
    first.kill();
    second.kill();
    first.waitForFinished();
    second.waitForFinished();
    ASSERT_EQ(blockers.size(), 1);
    EXPECT_EQ(blockers.first().pid, appPid);
    EXPECT_EQ(blockers.first().name, QStringLiteral("Renderer"));
    EXPECT_EQ(blockers.first().kind, BlockerKind::app);
}

// Neither a failing exit code nor a time-out discards records already printed. The slow script
// uses exec so that sleep replaces the shell: stopping that one process also closes the output,
// with no child left holding it open.
TEST_F(ExternalDrivesTest, BadLsofLeavesWhatItPrinted)
{
    FakeTools tools;
    struct Row
    {
        const char *name;
        const char *script; // none: no lsof at all
        int blockers;
    } rows[] = {
        {"missing", nullptr, 0},
        {"garbled", "printf 'lsof: WARNING\\n\\001\\002\\n'; exit 1", 0},
        {"failing after a record", "printf 'p999999\\ncrsync\\n'; echo 'lsof: status error' >&2; exit 1", 1},
        // Stopped at its 10 s limit: what came before still counts.
        {"slow", "printf 'p999998\\ncrsync\\n'; exec sleep 30", 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The script of the row before is removed first, so a row without a script really finds
        // none in the tools folder.
        QFile::remove(tools.path() + QStringLiteral("/lsof"));
        if (row.script)
            tools.add(QStringLiteral("lsof"), row.script);
        EXPECT_EQ(ExternalDrives::listBlockers(QStringLiteral("/media/tester/Stick")).size(), row.blockers);
    }
}

// The toast names the first three blockers. With four, the Chinese text adds 等 ("and others") and
// the English one just stops at the third; with one blocker the 等 is absent.
TEST_F(ExternalDrivesTest, FailedEjectNamesThreeBlockers)
{
    FakeTools tools;
    const QString stick = volumes.add(QStringLiteral("Stick")).path;
    // A returned text is the reason the eject failed; an empty optional, as in the last test,
    // means it succeeded.
    volumes.eject = [](const QString &) { return std::optional<QString>(QStringLiteral("Device or resource busy")); };
    ExternalDrives model;
    awaitFinished(model.refresh());
    FeedbackSpy toasts(&model, Feedback::Kind::toast);
    struct Row
    {
        const char *language;
        const char *lsof;
        const char *detail;
    } rows[] = {
        {"en", "printf 'p900001\\ncalpha\\np900002\\ncbravo\\np900003\\nccharlie\\np900004\\ncdelta\\n'",
         "In use by alpha, bravo, charlie. Quit them from the Space Map"},
        {"zh", "printf 'p900001\\ncalpha\\np900002\\ncbravo\\np900003\\nccharlie\\np900004\\ncdelta\\n'",
         "正在用它的：alpha、bravo、charlie 等。在「空间地图」里可以一键退出"},
        {"zh", "printf 'p900001\\ncalpha\\n'", "正在用它的：alpha。在「空间地图」里可以一键退出"},
        {"en", "exit 0", "Nothing visible is using it — the system may be busy; try again shortly"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.detail);
        setLanguage(row.language);
        // Replaces the script of the row before, so each failed eject looks up a new set of
        // processes.
        tools.add(QStringLiteral("lsof"), row.lsof);
        toasts.clear();
        awaitFinished(model.startEject(model.drives().first()));
        ASSERT_EQ(toasts.size(), 1);
        const Toast toast = toastsOf(toasts).first();
        EXPECT_EQ(toast.title, Lang::pick("无法推出「Stick」", "Couldn't eject “Stick”"));
        EXPECT_EQ(toast.detail, QString::fromUtf8(row.detail));
        EXPECT_EQ(toast.symbol, QStringLiteral("exclamationmark.circle.fill"));
        // By the time the returned future finishes, both the eject and the lookup that follows it
        // have cleared their marks, so the drive can be ejected again in the next row.
        EXPECT_TRUE(model.ejecting().isEmpty());
        EXPECT_TRUE(model.checking().isEmpty());
        // The box exists even in the last row, where lsof names nothing: an empty list means that
        // a lookup was made and found no one, which differs from having no entry.
        EXPECT_TRUE(model.blockers().contains(stick));
    }
    // The box stays for a drive still attached until dismissed.
    model.dismissBlockers(stick);
    EXPECT_TRUE(model.blockers().isEmpty());
}

TEST_F(ExternalDrivesTest, ABoxGoesWithItsDrive)
{
    FakeTools tools;
    tools.add(QStringLiteral("lsof"), "printf 'p900001\\ncrsync\\n'");
    const QString stick = volumes.add(QStringLiteral("Stick")).path;
    volumes.eject = [](const QString &) { return std::optional<QString>(QStringLiteral("busy")); };
    ExternalDrives model;
    awaitFinished(model.refresh());
    awaitFinished(model.startEject(model.drives().first()));
    ASSERT_EQ(model.blockers().value(stick).size(), 1);
    // Pulled out by hand, then plugged in again at the same place: no old box.
    const platform::VolumeFacts facts = volumes.volumes.first();
    volumes.remove(stick);
    // Reading the table without the drive is what drops its box. If that were left until the drive
    // came back, the same mount path would match the old entry.
    awaitFinished(model.refresh());
    EXPECT_TRUE(model.drives().isEmpty());
    EXPECT_FALSE(model.blockers().contains(stick));
    volumes.volumes.append(facts);
    awaitFinished(model.refresh(stick));
    EXPECT_EQ(model.drives().size(), 1);
    EXPECT_TRUE(model.blockers().isEmpty());
}

// A process number can be reused once its process has ended, so a blocker carries the start time
// as well, and end() acts when both still match. Each call here differs from a valid request in
// one respect, and the holder must survive them all.
TEST_F(ExternalDrivesTest, EndingLeavesAProcessWhoseStartChanged)
{
    Holder holder;
    const std::optional<quint64> started = platform::processStartTime(holder.pid());
    // The value is read with *started further down, so the test cannot go on without it.
    ASSERT_TRUE(started.has_value());
    volumes.add(QStringLiteral("Stick"));
    ExternalDrives model;
    awaitFinished(model.refresh());
    const ExternalDrive drive = model.drives().first();
    // This program, Spotlight and shells are never asked: no wait, no note,
    // no second eject.
    for (BlockerKind kind : {BlockerKind::own, BlockerKind::spotlight, BlockerKind::shell}) {
        // Number and start time are both right here, so the kind alone has to stop the request.
        awaitFinished(model.end(DriveBlocker{holder.pid(), QStringLiteral("x"), kind, started}, drive));
        EXPECT_TRUE(holder.running());
    }
    const qint64 ownPid = QCoreApplication::applicationPid();
    // The same protection by number: this is the test program with its true start time, given as
    // an ordinary application. If the kind were the only check, the request would end the test run
    // itself.
    awaitFinished(model.end(
        DriveBlocker{qint32(ownPid), QStringLiteral("Pemmo"), BlockerKind::app, platform::processStartTime(ownPid)},
        drive));
    // Checked after all four refused calls, so none of them may have left a note or tried an
    // eject.
    EXPECT_TRUE(Journal::load().isEmpty());
    EXPECT_EQ(volumes.ejectCalls(), 0);
    // A number whose process started at another time (or whose start was
    // never known) names another process: it is left alone.
    for (const std::optional<quint64> &start : {std::optional<quint64>(*started + 1), std::optional<quint64>()}) {
        awaitFinished(
            model.end(DriveBlocker{holder.pid(), QStringLiteral("sleep"), BlockerKind::background, start}, drive));
        EXPECT_TRUE(holder.running());
    }
}

TEST_F(ExternalDrivesTest, EndingWaitsNotesAndEjectsOnceClear)
{
    FakeTools tools;
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("pids"));
    tools.add(QStringLiteral("lsof"), lsofOfPidFile(pidFile));
    const QString stick = volumes.add(QStringLiteral("Stick")).path;
    // Counted down by the eject script: the first call sees 1 and fails, the second sees 0 and
    // succeeds.
    int busy = 1; // the first eject fails
    volumes.eject = [&busy](const QString &) -> std::optional<QString> {
        if (busy-- > 0)
            return QStringLiteral("busy");
        return std::nullopt;
    };
    ExternalDrives model;
    FeedbackSpy toasts(&model, Feedback::Kind::toast);
    awaitFinished(model.refresh());
    const ExternalDrive drive = model.drives().first();

    // One that refuses to quit: after the wait the note is there, the box
    // still lists it and no second eject is tried.
    {
        // The block ends this holder through its destructor, so it is gone before the second half
        // starts.
        Holder stubborn(true);
        QFile file(pidFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(stubborn.pid()));
        // Closed before the eject, so the number is on disk when the lsof script reads the file.
        file.close();
        awaitFinished(model.startEject(drive));
        ASSERT_EQ(model.blockers().value(stick).size(), 1);
        const DriveBlocker blocker = model.blockers().value(stick).first();
        EXPECT_EQ(blocker.kind, BlockerKind::background);
        EXPECT_EQ(blocker.pid, stubborn.pid());
        // The request is ignored, so this returns after the full wait. The lookup made then still
        // finds the process, and that is what holds back the second eject.
        awaitFinished(model.end(blocker, drive));
        EXPECT_TRUE(stubborn.running());
        const QList<JournalEntry> notes = Journal::load();
        ASSERT_EQ(notes.size(), 1);
        EXPECT_EQ(notes.first().title, QStringLiteral("Quit holder to eject “Stick”"));
        EXPECT_EQ(notes.first().symbol, QStringLiteral("eject"));
        EXPECT_EQ(notes.first().page, QStringLiteral("diskMap"));
        EXPECT_EQ(model.blockers().value(stick).size(), 1);
        // The one call is the failed eject from startEject().
        EXPECT_EQ(volumes.ejectCalls(), 1);
    }

    // One that ends: the lookup comes back empty and the drive ejects.
    Holder holder;
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::number(holder.pid()));
    file.close();
    // Fills the box by a lookup alone, without an eject, so the count of ejects stays at 1 until
    // end() is called.
    awaitFinished(model.findBlockers(drive));
    ASSERT_EQ(model.blockers().value(stick).size(), 1);
    // Clears the toast of the failed eject, so that the last one read below comes from this half.
    toasts.clear();
    awaitFinished(model.end(model.blockers().value(stick).first(), drive));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.drives().isEmpty(); }, 30000));
    // The holder ends at the request, long before its 60 seconds are up. Until it is reaped it is
    // a zombie, which the lsof script passes over, so the lookup comes back empty.
    EXPECT_FALSE(holder.running());
    EXPECT_EQ(volumes.ejectCalls(), 2);
    EXPECT_TRUE(model.blockers().isEmpty());
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toastsOf(toasts).last().title, QStringLiteral("“Stick” ejected"));
    EXPECT_EQ(toastsOf(toasts).last().detail, QStringLiteral("You can unplug it now"));
    // One note per process asked to quit, whether it complied or not: the stubborn one and this
    // one.
    EXPECT_EQ(Journal::load().size(), 2);
}
