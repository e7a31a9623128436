// The busy-process sampler: the /proc table and its stat lines, graphics
// times from DRM descriptors, and the rules of one reading (thresholds,
// folding, kinds, caps, pre-selection).
#include "monitor/HeavyProcess.h"
#include "platform/processes/ProcessTable.h"
#include "support/Await.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Kind = HeavyProcess::Kind;
constexpr uint me = 1000;
constexpr uint other = 0;

// Builds one line in the kernel's field order. The parser goes by position, so the fillers matter:
// adding or dropping one would shift the times, the start or the memory into another field. The
// name goes in unescaped, as in the real table.
QByteArray statLine(qint64 pid, const QByteArray &comm, quint64 utime, quint64 stime, quint64 start, qint64 rssPages)
{
    // state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt
    // utime stime cutime cstime priority nice threads itreal starttime vsize rss
    return QByteArray::number(pid) + " (" + comm + ") S 1 1 1 0 -1 0 0 0 0 0 " + QByteArray::number(utime) + ' '
           + QByteArray::number(stime) + " 0 0 20 0 1 0 " + QByteArray::number(start) + " 1000 "
           + QByteArray::number(rssPages) + " 0 0\n";
}

// ASSERT_TRUE leaves just this helper when the file cannot be opened; the calling test records the
// failure and goes on.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The start time follows from the pid, so process 8 starts at 1,700,000,008 and a test can tell
// whose start time it got. Ticks are left for the caller to set.
platform::ProcessRecord process(qint64 pid, const QString &name, uint uid = me, qint64 memory = 1 << 20)
{
    platform::ProcessRecord record;
    record.pid = pid;
    record.name = name;
    record.uid = uid;
    record.memory = memory;
    record.started = 1'700'000'000 + pid;
    return record;
}

struct Busy
{
    qint64 pid;
    QString name;
    double cpu;
    double gpu;
    uint uid = me;
    // A path in a home folder, so that a process of this user counts as background unless a case
    // says otherwise.
    QString path = QStringLiteral("/home/u/bin/tool");
};

// Pid 1 stands for the sampling program itself, so an entry with that number must be left out of
// the result. User and path are filled in for each entry, which lets a case name just what it is
// about.
HeavyProcess::Reading reading(const QList<Busy> &busy, const QList<HeavyProcess::App> &apps = {}, qint64 frontmost = 0)
{
    HeavyProcess::Reading r;
    for (const Busy &b : busy) {
        r.processes << process(b.pid, b.name, b.uid);
        r.cpu.insert(b.pid, b.cpu);
        r.gpu.insert(b.pid, b.gpu);
        r.executables.insert(b.pid, b.path);
    }
    r.apps = apps;
    r.ownPid = 1;
    r.ownUid = me;
    r.frontmost = frontmost;
    return r;
}

// The pointer leads into the list passed in, so keep that list in a variable for as long as the
// result is used.
const HeavyProcess *find(const QList<HeavyProcess> &list, qint64 pid)
{
    for (const HeavyProcess &p : list)
        if (p.pid == pid)
            return &p;
    return nullptr;
}

} // namespace

TEST(HeavyProcess, StatLinesAndTheTable)
{
    // A fixed tick rate keeps the numbers below independent of the host.
    const long ticks = 100;
    // A name with parentheses and spaces stays whole; a cut line is refused.
    const std::optional<platform::ProcessRecord> odd =
        platform::ProcessTable::parseStat(statLine(42, "a) (b c", 150, 50, 500, 10), 1'700'000'000, ticks, 4096);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->pid, 42);
    // The line reads "42 (a) (b c) S": the name ends at the last closing parenthesis, and stopping
    // at the first would leave "a" and shift the later fields.
    EXPECT_EQ(odd->name, QStringLiteral("a) (b c"));
    // User and system time together, 150 + 50. Memory is 10 pages of 4,096 bytes, and 500 ticks at
    // 100 a second put the start 5 s after boot.
    EXPECT_EQ(odd->cpuTicks, 200u);
    EXPECT_EQ(odd->memory, 10 * 4096);
    EXPECT_EQ(odd->started, 1'700'000'005);
    EXPECT_FALSE(platform::ProcessTable::parseStat("42 (cut) S 1 1", 0, ticks, 4096));

    // A process gone mid-walk (its folder without stat) is skipped.
    QTemporaryDir proc;
    // btime is the boot time in seconds, the base for each start time in the table.
    write(proc.filePath("stat"), "cpu  1 2 3 4\nbtime 1700000000\n");
    write(proc.filePath("7/stat"), statLine(7, "worker", 10, 0, 100, 5));
    QDir().mkpath(proc.filePath("8"));
    write(proc.filePath("self-not-a-pid/stat"), "x");
    const QList<platform::ProcessRecord> table = platform::ProcessTable(proc.path()).read();
    ASSERT_EQ(table.size(), 1);
    EXPECT_EQ(table.first().name, QStringLiteral("worker"));
    // Here the reader uses the host's own tick rate, so the expected value does too.
    EXPECT_EQ(table.first().started, 1'700'000'000 + 100 / platform::ProcessTable::ticksPerSecond());

    // Shares between two readings: a number reused by a new process is not compared.
    platform::ProcessRecord a = process(5, "a"), b = process(6, "b");
    a.cpuTicks = 100;
    b.cpuTicks = 100;
    b.startTicks = 1;
    platform::ProcessRecord a2 = a, b2 = b;
    a2.cpuTicks = 100 + 375; // 2.5 cores over 1.5 s at 100 ticks a second
    b2.cpuTicks = 400;
    // A different start tick marks a new process under the old number. Compared anyway, 300 ticks
    // over 1.5 s would show as a share of 200.
    b2.startTicks = 2;
    const QHash<qint64, double> shares = platform::ProcessTable::cpuShares({a, b}, {a2, b2}, 1.5, 100);
    // 375 ticks are 3.75 s of processor time in 1.5 s. The share is per core, so it may pass 100.
    EXPECT_DOUBLE_EQ(shares.value(5), 250.0);
    EXPECT_FALSE(shares.contains(6));
}

TEST(HeavyProcess, GraphicsTimesFromDrmDescriptors)
{
    QTemporaryDir proc;
    // Writes the two halves of a descriptor: the link in fd that names the device and the text in
    // fdinfo under the same number. A link can be made to a missing target, so the host needs no
    // graphics device.
    const auto client = [&](const char *pid, const char *fd, const QByteArray &info, const QString &target) {
        QDir().mkpath(proc.filePath(QStringLiteral("%1/fd").arg(pid)));
        QFile::link(target, proc.filePath(QStringLiteral("%1/fd/%2").arg(pid, fd)));
        write(proc.filePath(QStringLiteral("%1/fdinfo/%2").arg(pid, fd)), info);
    };
    // The times of the engines add up, 1,000 + 500. The capacity line has a similar key but is no
    // time; adding it would give 1,502.
    const QByteArray first = "pos:\t0\ndrm-driver:\ti915\ndrm-pdev:\t0000:00:02.0\ndrm-client-id:\t7\n"
                             "drm-engine-render:\t1000 ns\ndrm-engine-video:\t500 ns\ndrm-engine-capacity-video:\t2\n";
    client("10", "5", first, QStringLiteral("/dev/dri/renderD128"));
    // The same client through a second descriptor counts once.
    client("10", "6", first, QStringLiteral("/dev/dri/renderD128"));
    client("11", "3", "drm-client-id:\t8\ndrm-engine-render:\t40 ns\n", QStringLiteral("/dev/dri/card0"));
    // A descriptor of another device is not read.
    client("12", "3", "drm-client-id:\t9\ndrm-engine-render:\t40 ns\n", QStringLiteral("/dev/null"));
    const QHash<qint64, quint64> times = platform::ProcessTable(proc.path()).gpuTimes();
    EXPECT_EQ(times.value(10), 1500u);
    EXPECT_EQ(times.value(11), 40u);
    EXPECT_FALSE(times.contains(12));

    struct Case
    {
        // Empty for a process with no earlier reading, whose time then counts from zero: 300 of a
        // window of 1,000 is 30. A sum that falls, 5,000 to 1,000, gives 0 and not a negative
        // share.
        std::optional<quint64> before;
        quint64 after;
        double share;
    };
    // 250 % of the window; growth from nothing; a shrinking sum.
    for (const Case &c : {Case{0, 2'500, 250}, Case{std::nullopt, 300, 30}, Case{5'000, 1'000, 0}})
        EXPECT_DOUBLE_EQ(platform::ProcessTable::gpuShare(c.before, c.after, 1'000), c.share);
}

TEST(HeavyProcess, ThresholdsKindsAndCaps)
{
    const QString bundle = QStringLiteral("/home/u/Applications/Editor.app/");
    const QList<HeavyProcess::App> apps = {
        {100, QStringLiteral("Editor"), bundle, true},
        {200, QStringLiteral("Finder"), QStringLiteral("/home/u/Finder.app/"), true},
        {300, QStringLiteral("Player"), QString(), true},
    };
    // Each entry is pid, name, CPU share and graphics share, then user and path where they matter.
    // Process 2 stays just below both limits at 4.9 and 2.9; 3 and 4 each reach one of them
    // exactly, 5 or 3, so one is enough and the limit itself counts.
    const QList<HeavyProcess> list = HeavyProcess::judge(reading(
        {
            {2, "quiet", 4.9, 2.9},
            {3, "cpu5", 5, 0},
            {4, "gpu3", 0, 3},
            // An auxiliary process in the idle editor's bundle is folded into it.
            {5, "helper", 30, 1, me, bundle + "Contents/MacOS/helper"},
            {6, "daemon", 60, 0, other},
            {200, "Finder", 10, 0},
            {7, "ours-elsewhere", 10, 0, me, QStringLiteral("/usr/lib/x/worker")},
            {300, "player", 10, 250},
            {8, "burner", 250, 0},
            {1, "vesk", 99, 0},
            // A kernel thread runs no program file: the system's, even for root.
            {9, "kworker/u60:1-events", 6, 0, me, QString()},
        },
        apps));

    struct Expect
    {
        qint64 pid;
        bool listed;
        // Without meaning for entries that are not listed.
        Kind kind = Kind::background;
    };
    for (const Expect &e :
         {Expect{2, false}, Expect{3, true}, Expect{4, true}, Expect{5, false}, Expect{100, true, Kind::app},
          Expect{6, true, Kind::system}, Expect{200, true, Kind::system}, Expect{7, true, Kind::system},
          Expect{300, true, Kind::app}, Expect{8, true}, Expect{1, false}, Expect{9, true, Kind::system}}) {
        SCOPED_TRACE(e.pid);
        const HeavyProcess *p = find(list, e.pid);
        ASSERT_EQ(p != nullptr, e.listed);
        // The assertion above also passes when an unlisted process is rightly absent, and then
        // there is nothing to look into.
        if (p) {
            EXPECT_EQ(p->kind, e.kind);
        }
    }
    // Process 100 has no entry of its own in the reading; it is listed because of helper 5, whose
    // share it takes over under the app's name.
    EXPECT_DOUBLE_EQ(find(list, 100)->cpu, 30);
    EXPECT_EQ(find(list, 100)->name, QStringLiteral("Editor"));
    // The graphics share is cut from 250 to 100, while the CPU share of process 8 keeps its 250.
    EXPECT_DOUBLE_EQ(find(list, 300)->gpu, 100);
    EXPECT_DOUBLE_EQ(find(list, 8)->cpu, 250);
    EXPECT_EQ(find(list, 8)->started, 1'700'000'008u);
    // Busiest first by CPU + 2 × GPU: the player (10 + 200) before the burner (250).
    EXPECT_EQ(list.at(0).pid, 8);
    // With the capped share this process weighs 10 + 2 × 100 = 210 against 250 for process 8.
    // Uncapped it would be 510 and come first.
    EXPECT_EQ(list.at(1).pid, 300);
}

TEST(HeavyProcess, PreSelection)
{
    struct Case
    {
        const char *label;
        double cpu;
        double gpu;
        // Decides whether process 50 is handed over as an app or as a bare process.
        bool windowed;
        qint64 frontmost;
        bool selected;
    };
    // Each of these is busy enough to be listed, so the cases test selection alone. It starts at
    // 25 CPU or 15 graphics, both included; being frontmost or having no app rules it out even at
    // 80.
    const Case cases[] = {
        {"app at 25 % CPU", 25, 0, true, 0, true},      {"app at 24.9 % CPU", 24.9, 0, true, 0, false},
        {"app at 15 % GPU", 0, 15, true, 0, true},      {"frontmost app", 80, 0, true, 50, false},
        {"background process", 80, 0, false, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QList<HeavyProcess::App> apps;
        if (c.windowed)
            apps << HeavyProcess::App{50, QStringLiteral("Viewer"), QString(), true};
        const QList<HeavyProcess> list =
            HeavyProcess::judge(reading({{50, "viewer", c.cpu, c.gpu}}, apps, c.frontmost));
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list.first().selected, c.selected);
    }
    // /usr/bin is shared by unrelated programs, so it is not reported as the folder of one of
    // them. A program's own folder comes back with its closing slash.
    EXPECT_EQ(HeavyProcess::folderOfExecutable(QStringLiteral("/usr/bin/gimp")), QString());
    EXPECT_EQ(HeavyProcess::folderOfExecutable(QStringLiteral("/opt/editor/bin/editor")),
              QStringLiteral("/opt/editor/bin/"));
}

TEST(HeavyProcess, SamplesABusyChildOnTheHost)
{
    TempHome home;
    // A shell spinning on its own: busy, and a system program by its path.
    QProcess busy;
    busy.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo ready; while :; do :; done")});
    // The word arrives once the shell is running, right before its endless loop, so the scan does
    // not start too early.
    ASSERT_TRUE(busy.waitForReadyRead(30'000));
    const QList<HeavyProcess> list = awaitResult(HeavyProcess::scan());
    const HeavyProcess *child = find(list, busy.processId());
    ASSERT_NE(child, nullptr);
    // A spinning shell can use a whole core but gets less on a loaded host, so just the listing
    // limit is required.
    EXPECT_GE(child->cpu, 5);
    EXPECT_EQ(child->kind, Kind::system);
    EXPECT_GT(child->started, 0u);
    EXPECT_EQ(find(list, QCoreApplication::applicationPid()), nullptr);
    // The loop has no end of its own, so the shell must be killed; waiting then collects it before
    // the QProcess is destroyed.
    busy.kill();
    busy.waitForFinished(30'000);
}
