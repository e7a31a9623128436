#include "foundation/IfAlive.h"

#include <QFuture>
#include <QPromise>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

// A continuation whose owner goes away while the work is still running must
// not run, and the chain must still finish; with the owner alive it runs on
// the GUI thread with the result.
TEST(IfAlive, RunsOnlyWhileTheOwnerLivesAndAlwaysFinishes)
{
    const Qt::HANDLE gui = QThread::currentThreadId();
    for (const bool ownerSurvives : {true, false}) {
        SCOPED_TRACE(ownerSurvives ? "owner alive" : "owner destroyed");
        QPromise<int> promise;
        auto owner = std::make_unique<QObject>();
        int seen = -1;
        Qt::HANDLE ranOn = nullptr;
        QFuture<int> doubled = promise.future().then(qApp, ifAlive(owner.get(), [&](int value) {
                                                         seen = value;
                                                         ranOn = QThread::currentThreadId();
                                                         return value * 2;
                                                     }));
        if (!ownerSurvives)
            owner.reset();
        promise.start();
        promise.addResult(21);
        promise.finish();
        ASSERT_TRUE(QTest::qWaitFor([&] { return doubled.isFinished(); }, 30000));
        if (ownerSurvives) {
            EXPECT_EQ(seen, 21);
            EXPECT_EQ(ranOn, gui);
            EXPECT_EQ(doubled.result(), 42);
        } else {
            EXPECT_EQ(seen, -1);
            EXPECT_EQ(doubled.result(), 0);
        }
    }
}
