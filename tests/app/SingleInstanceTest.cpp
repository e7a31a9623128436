#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

// The instance socket is named by user and home folder: a launch with another
// home starts its own copy; the same home, however spelled, finds the running one.
TEST(SingleInstanceTest, KeyFollowsUserAndHome)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString first = root.filePath(QStringLiteral("first"));
    const QString second = root.filePath(QStringLiteral("second"));
    const QString link = root.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QDir().mkpath(first));
    ASSERT_TRUE(QDir().mkpath(second));
    ASSERT_TRUE(QFile::link(first, link));

    const QString key = SingleInstance::instanceKey(1000, first);
    EXPECT_TRUE(key.startsWith(QLatin1String("vesk-")));
    EXPECT_EQ(SingleInstance::instanceKey(1000, first), key);
    EXPECT_EQ(SingleInstance::instanceKey(1000, first + QLatin1Char('/')), key);
    EXPECT_EQ(SingleInstance::instanceKey(1000, link), key);
    EXPECT_NE(SingleInstance::instanceKey(1000, second), key);
    EXPECT_NE(SingleInstance::instanceKey(1001, first), key);
    // A home that does not exist yet still has a key of its own.
    EXPECT_NE(SingleInstance::instanceKey(1000, root.filePath(QStringLiteral("later"))), key);
}

// Two copies with different homes both listen; a hand-over reaches only the
// copy of its own home.
TEST(SingleInstanceTest, HandOverReachesTheCopyOfItsHome)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const auto socketFor = [&](const QString &home) {
        return runtime.filePath(SingleInstance::instanceKey(1000, home));
    };
    SingleInstance first(socketFor(QStringLiteral("/home/a")));
    SingleInstance second(socketFor(QStringLiteral("/home/b")));
    ASSERT_TRUE(first.listen());
    ASSERT_TRUE(second.listen());
    QSignalSpy firstSpy(&first, &SingleInstance::argumentsReceived);
    QSignalSpy secondSpy(&second, &SingleInstance::argumentsReceived);

    SingleInstance launch(socketFor(QStringLiteral("/home/b")));
    const QStringList request{QStringLiteral("vesk://page/junk")};
    bool handed = false;
    // The hand-over waits for the running copy's answer; that copy's event loop
    // runs meanwhile in this thread, so hand over from a helper thread.
    std::thread sender([&] { handed = launch.handOver(request); });
    ASSERT_TRUE(secondSpy.wait(5000));
    sender.join();
    EXPECT_TRUE(handed);
    EXPECT_EQ(secondSpy.first().first().toStringList(), request);
    EXPECT_TRUE(firstSpy.isEmpty());
}

// Launches that found nobody to hand over to race for the socket: only one of
// them becomes the running copy, the others hand over to it. One after the
// other, and several at once.
TEST(SingleInstanceTest, OnlyOneCopyListens)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString path = runtime.filePath(SingleInstance::instanceKey(1000, QStringLiteral("/home/a")));
    {
        SingleInstance first(path);
        SingleInstance second(path);
        ASSERT_TRUE(first.listen());
        EXPECT_FALSE(second.listen());
    }
    for (int round = 0; round < 5; ++round) {
        constexpr int launches = 6;
        std::atomic<int> ready = 0;
        std::atomic<int> listening = 0;
        std::atomic<int> done = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < launches; ++i) {
            threads.emplace_back([&] {
                SingleInstance launch(path);
                ++ready;
                while (ready < launches)
                    std::this_thread::yield();
                if (launch.listen())
                    ++listening;
                // Every copy keeps its socket until all have tried.
                ++done;
                while (done < launches)
                    std::this_thread::yield();
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        EXPECT_EQ(listening, 1) << "round " << round;
    }
}

// A launch while the running copy is still starting (listening, but not yet
// answering) waits for it instead of starting a second copy; a copy that never
// answers still keeps the launch from running beside it; with nobody there
// the launch becomes the running copy.
TEST(SingleInstanceTest, ALaunchWaitsForACopyStillStarting)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString path = runtime.filePath(SingleInstance::instanceKey(1000, QStringLiteral("/home/a")));
    const QStringList request{QStringLiteral("vesk://page/junk")};
    {
        SingleInstance running(path);
        ASSERT_TRUE(running.listen());
        QSignalSpy received(&running, &SingleInstance::argumentsReceived);
        std::atomic<int> outcome = -1;
        std::thread launch([&] { outcome = int(SingleInstance(path).claim(request, 10000)); });
        // Still starting: no event is handled here for a while.
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        ASSERT_TRUE(received.wait(5000));
        launch.join();
        EXPECT_EQ(outcome, int(SingleInstance::Launch::handedOver));
        QTest::qWait(50);
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received.first().first().toStringList(), request);
    }
    {
        SingleInstance hung(path);
        ASSERT_TRUE(hung.listen());
        std::atomic<int> outcome = -1;
        std::thread launch([&] { outcome = int(SingleInstance(path).claim(request, 300)); });
        launch.join();
        EXPECT_EQ(outcome, int(SingleInstance::Launch::unanswered));
    }
    SingleInstance first(path);
    EXPECT_EQ(first.claim(request, 300), SingleInstance::Launch::listening);
}
