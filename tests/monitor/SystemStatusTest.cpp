/*
 * Checks that a status refresh reads disk, memory and disk access in the background, publishes
 * them on SystemStatus and passes the storage figures on to the shared SystemMonitor. Creating a
 * SystemStatus already asks for a first read, so a test sets its fake figures before that and
 * waits with settled() before comparing. The shared monitor outlives the single tests, so its
 * revision is compared with an earlier value, not with a fixed number.
 */
#include "monitor/SystemStatus.h"
#include "monitor/SystemMonitor.h"
#include "support/FakeSystemStatus.h"
#include "support/TempHome.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

class SystemStatusTest : public ::testing::Test
{
protected:
    // Waits until every read asked for so far is published.
    static bool settled(const SystemStatus &status)
    {
        // Waiting this way keeps the event loop running, which the results need in order to
        // arrive.
        return QTest::qWaitFor([&] { return !status.refreshPending(); }, 5000);
    }

    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
};

} // namespace

TEST_F(SystemStatusTest, StatusRefreshReadsFiguresAndPushesThemToTheMonitor)
{
    volumes.figures = {true, 500'000'000'000LL, std::nullopt, 100'000'000'000LL};
    memory.physical = 16'000'000'000LL;
    memory.used = 20'000'000'000LL; // more than installed: capped
    SystemStatus state{nullptr};
    ASSERT_TRUE(settled(state));
    EXPECT_EQ(state.disk().total, 500'000'000'000LL);
    // Without a figure for important writes, the plain available space counts.
    EXPECT_EQ(state.disk().free, 100'000'000'000LL);
    EXPECT_EQ(state.memory().used, 16'000'000'000LL);

    // With both free figures present, the one for important writes wins: 125 of 500 GB free makes
    // the used share 0.75. Memory that can't be read counts as 0.
    volumes.figures = {true, 500'000'000'000LL, 125'000'000'000LL, 100'000'000'000LL};
    memory.used = std::nullopt;
    const int revision = SystemMonitor::shared().storageRevision();
    state.refresh();
    ASSERT_TRUE(settled(state));
    EXPECT_EQ(state.disk().free, 125'000'000'000LL);
    EXPECT_EQ(state.memory().used, 0);
    EXPECT_EQ(SystemMonitor::shared().storageRevision(), revision + 1);
    EXPECT_EQ(SystemMonitor::shared().diskFree(), 125'000'000'000LL);
    EXPECT_DOUBLE_EQ(SystemMonitor::shared().diskUsed(), 0.75);
    EXPECT_DOUBLE_EQ(SystemMonitor::shared().memory(), 0.0);

    // Without volume figures the total is 0, and the used share must come out as 0 instead of a
    // division by zero.
    volumes.figures = {};
    state.refresh();
    ASSERT_TRUE(settled(state));
    EXPECT_EQ(state.disk().total, 0);
    EXPECT_EQ(state.disk().free, 0);
    EXPECT_DOUBLE_EQ(SystemMonitor::shared().diskUsed(), 0.0);
}

TEST_F(SystemStatusTest, FullDiskAccessIsProbedAfresh)
{
    SystemStatus state{nullptr};
    ASSERT_TRUE(settled(state));
    EXPECT_FALSE(state.hasFDA());
    home.makeFile(QStringLiteral("Library/Safari/Bookmarks.plist"), 10);
    // The spy is attached after the first read has settled, so the one signal counted is the
    // change from false to true.
    QSignalSpy changed(&state, &SystemStatus::hasFDAChanged);
    state.refresh();
    ASSERT_TRUE(settled(state));
    EXPECT_TRUE(state.hasFDA());
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(SystemStatusTest, StatusIsReadOffTheGuiThread)
{
    SystemStatus state{nullptr};
    state.refresh();
    ASSERT_TRUE(settled(state));
    const QList<QThread *> readers = volumes.readers();
    // An empty list would pass the thread check below without proving anything.
    ASSERT_FALSE(readers.isEmpty());
    EXPECT_FALSE(readers.contains(QThread::currentThread()));
}

TEST_F(SystemStatusTest, ABurstOfStatusRefreshesCostsTwoReads)
{
    volumes.figures = {true, 1'000'000LL, std::nullopt, 400'000LL};
    SystemStatus state{nullptr}; // asks for the first read
    QSignalSpy published(&state, &SystemStatus::refreshed);
    QSignalSpy diskChanged(&state, &SystemStatus::diskChanged);
    for (int i = 0; i < 10; ++i)
        state.refresh();
    EXPECT_TRUE(state.refreshPending());
    // The first read was out during the burst: the burst folds into one more.
    ASSERT_TRUE(settled(state));
    // Eleven requests make two reads. The second finds the same disk figures, so diskChanged is
    // sent just once.
    EXPECT_EQ(published.size(), 2);
    EXPECT_EQ(diskChanged.size(), 1);
    EXPECT_EQ(state.disk().free, 400'000LL);
}

// QML's SystemStatus is the program's one instance, not a copy of its own.
TEST_F(SystemStatusTest, QmlSeesTheSharedInstance)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Vesk.Monitor\nQtObject { property QtObject status: SystemStatus }",
                      QUrl(QStringLiteral("inline.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    EXPECT_EQ(object->property("status").value<QObject *>(), &SystemStatus::shared());
}
