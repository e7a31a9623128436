// The Mac Status page's busiest processes: the lists of one pass, network
// rates between readings, the rows of each tab and the pinned quit.
#include "monitor/ProcessMonitor.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "platform/processes/ProcessTable.h"
#include "platform/processes/SocketTraffic.h"
#include "platform/windows/WindowedPrograms.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Proc = ProcessMonitor::Proc;

QVariantMap rowOf(const ProcessMonitor &monitor, qint64 pid)
{
    for (const QVariant &row : monitor.rows())
        if (row.toMap().value(QStringLiteral("pid")).toLongLong() == pid)
            return row.toMap();
    return {};
}

class NoWindows : public platform::WindowedPrograms
{
public:
    NoWindows() { setForTesting(this); }
    ~NoWindows() override { setForTesting(nullptr); }
    QList<qint64> pids() const override { return {}; }
    qint64 activePid() const override { return 0; }
    bool closeWindows(qint64) override { return false; }
};

} // namespace

TEST(ProcessMonitor, ListsAndRows)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    ProcessMonitor monitor;
    const qint64 own = QCoreApplication::applicationPid();
    monitor.setApps({{10, QStringLiteral("Editor")}, {own, QStringLiteral("Vesk")}});
    QSignalSpy changes(&monitor, &ProcessMonitor::listsChanged);
    QList<Proc> table;
    for (int i = 0; i < 8; ++i)
        table << Proc{i + 1, QStringLiteral("p%1").arg(i + 1), double(i % 3), qint64(100 - i) << 20, 1};
    table << Proc{10, QStringLiteral("editor"), 40, 1, 1} << Proc{own, QStringLiteral("VeskTests"), 30, 2, 1};
    monitor.applyTable(table);
    monitor.applyTable(table);
    EXPECT_EQ(changes.count(), 1);
    // Highest first; equal shares keep the table's order.
    QList<qint64> cpu;
    for (const Proc &p : monitor.byCPU())
        cpu << p.pid;
    EXPECT_EQ(cpu, (QList<qint64>{10, own, 3, 6, 2}));
    EXPECT_EQ(monitor.byMemory().first().pid, 1);

    // The application's row has a quit button, ours and a daemon's do not.
    struct Row
    {
        qint64 pid;
        const char *name;
        bool app;
        bool canQuit;
    };
    for (const Row &r : {Row{10, "Editor", true, true}, Row{own, "Vesk", true, false}, Row{3, "p3", false, false}}) {
        const QVariantMap row = rowOf(monitor, r.pid);
        EXPECT_EQ(row.value(QStringLiteral("name")).toString(), QString::fromLatin1(r.name));
        EXPECT_EQ(row.value(QStringLiteral("app")).toBool(), r.app);
        EXPECT_EQ(row.value(QStringLiteral("canQuit")).toBool(), r.canQuit);
    }
    EXPECT_EQ(rowOf(monitor, 10).value(QStringLiteral("value")).toString(), QStringLiteral("40.0%"));
    monitor.setMode(2);
    EXPECT_TRUE(monitor.rows().isEmpty());
    EXPECT_FALSE(monitor.energyAvailable());
    EXPECT_EQ(ProcessMonitor::rateText(0.7), QStringLiteral("0 KB/s"));
}

TEST(ProcessMonitor, NetworkRates)
{
    struct Case
    {
        const char *label;
        qint64 before;
        qint64 after;
        qint64 apartMs;
        std::optional<double> rate;
    };
    const Case cases[] = {
        {"0.3 s apart", 5000, 6000, 300, 2000},
        {"2 s apart", 5000, 6000, 2000, 500},
        {"total falls", 5000, 4000, 2000, std::nullopt},
        {"nothing new", 5000, 5000, 2000, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ProcessMonitor monitor;
        // The first pass has nothing to compare with.
        monitor.applyNet({{7, {QStringLiteral("curl"), c.before}}, {8, {QStringLiteral("gone"), 1}}}, 10'000);
        EXPECT_TRUE(monitor.byNet().isEmpty());
        EXPECT_EQ(monitor.lastNet().size(), 2);
        monitor.applyNet({{7, {QStringLiteral("curl"), c.after}}}, 10'000 + c.apartMs);
        // A process missing from the new reading leaves the last one.
        EXPECT_FALSE(monitor.lastNet().contains(8));
        ASSERT_EQ(monitor.byNet().size(), c.rate ? 1 : 0);
        if (c.rate)
            EXPECT_DOUBLE_EQ(monitor.byNet().first().value, *c.rate);
    }
}

TEST(ProcessMonitor, CountsOurOwnTcpTraffic)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(client.waitForConnected(30'000));
    ASSERT_TRUE(server.waitForNewConnection(30'000));
    QTcpSocket *peer = server.nextPendingConnection();
    client.write(QByteArray(64 * 1024, 'x'));
    while (client.bytesToWrite() > 0)
        ASSERT_TRUE(client.waitForBytesWritten(30'000));
    qint64 got = 0;
    while (got < 64 * 1024 && peer->waitForReadyRead(30'000))
        got += peer->readAll().size();
    ASSERT_EQ(got, 64 * 1024);
    const QHash<qint64, platform::ProcessTraffic> traffic = platform::tcpTrafficByProcess();
    const qint64 own = QCoreApplication::applicationPid();
    ASSERT_TRUE(traffic.contains(own));
    // Sent by one of our sockets and received by the other.
    EXPECT_GE(traffic.value(own).bytes, 2 * 64 * 1024);
}

TEST(ProcessMonitor, QuitIsPinnedToTheListedProcess)
{
    NoWindows desktop;
    QProcess child;
    child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo ready; exec sleep 600")});
    ASSERT_TRUE(child.waitForReadyRead(30'000));
    const qint64 pid = child.processId();
    qint64 started = 0;
    for (const platform::ProcessRecord &record : platform::ProcessTable().read())
        if (record.pid == pid)
            started = record.started;
    ProcessMonitor monitor;
    monitor.setApps({{pid, QStringLiteral("Child")}});
    QSignalSpy answers(&monitor, &ProcessMonitor::quitAnswered);

    // The start changed since the pass: the number is not signalled.
    monitor.applyTable({{pid, QStringLiteral("sleep"), 50, 1, started + 3}});
    // The answer can come before quit() returns (when the listing finished
    // before its continuation was attached), so the spy's count is awaited,
    // not a signal still to come.
    monitor.quit(pid);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.count() >= 1; }, 30'000));
    EXPECT_FALSE(answers.at(0).at(1).toBool());
    EXPECT_EQ(child.state(), QProcess::Running);

    monitor.applyTable({{pid, QStringLiteral("sleep"), 50, 2, started}});
    monitor.quit(pid);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.count() >= 2; }, 30'000));
    EXPECT_TRUE(answers.at(1).at(1).toBool());
    EXPECT_TRUE(child.state() == QProcess::NotRunning || child.waitForFinished(30'000));
}

// Back on the processor tab after a while away (the card hidden, or the
// energy or network tab shown), the list is measured anew: a program that
// started meanwhile and keeps a core busy is listed, not missed for want of
// an earlier reading of it.
TEST(ProcessMonitor, ALongPauseIsNotComparedWith)
{
    ManualClock clock;
    Clock::install(&clock);
    NoWindows windows;
    ProcessMonitor monitor;
    QSignalSpy applied(&monitor, &ProcessMonitor::passApplied);
    monitor.setActive(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return applied.count() == 1; }, 30'000));
    monitor.setActive(false);

    QProcess busy;
    busy.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
    ASSERT_TRUE(busy.waitForStarted());
    clock.advance(60'000);
    monitor.setActive(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return applied.count() == 2; }, 30'000));
    // Measured, whatever else keeps the machine's cores busy: on a loaded
    // machine other programs may fill the five rows.
    EXPECT_GT(monitor.lastShares().value(busy.processId()), 0.0);
    busy.kill();
    busy.waitForFinished();
    Clock::install(nullptr);
}
