/*
 * Checks which usage events are queued, how they are posted and when they leave the queue. The
 * tests run a Telemetry object against a local HTTP server, a refusing address or no address at
 * all, and look at the requests received, the events still queued and the preferences written.
 * Time comes from a manual clock and preferences live in memory, so nothing depends on the real
 * date or on an earlier run. Posting is asynchronous, so tests that expect a request wait for
 * flushFinished before they look.
 */
#include "foundation/Telemetry.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "support/LoopbackHttpServer.h"
#include "support/Printers.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TelemetryTest : public ::testing::Test
{
protected:
    // The clock is a member of the fixture, so TearDown has to uninstall it before the fixture is
    // destroyed.
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        Clock::install(&clock);
    }
    void TearDown() override
    {
        Clock::install(nullptr);
        Defaults::useMemoryBackend();
    }

    // An instance that collects, as the installed program does.
    std::unique_ptr<Telemetry> enabled(const QString &address, const QString &build = QStringLiteral("42"))
    {
        // The build defaults to "42", the number that the install and update tests expect to find
        // noted after a start.
        Telemetry::Settings settings;
        settings.collects = true;
        settings.backendAddress = address;
        settings.backendKey = "publishable-key";
        settings.appVersion = QStringLiteral("1.4.0");
        settings.build = build;
        return std::make_unique<Telemetry>(settings);
    }

    static void flushAndWait(Telemetry &telemetry)
    {
        // The spy is connected before the flush, and its count is looked at first, because a flush
        // may finish before the call returns; waiting for a second signal would then time out.
        QSignalSpy finished(&telemetry, &Telemetry::flushFinished);
        telemetry.flush();
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(10000));
        }
    }

    static QJsonArray postedEvents(const LoopbackHttpServer::Request &request)
    {
        return QJsonDocument::fromJson(request.body).object().value("p_events").toArray();
    }

    static QStringList names(const QList<Telemetry::Event> &events)
    {
        QStringList list;
        for (const Telemetry::Event &event : events)
            list << event.name;
        return list;
    }

    // Noon in local time, so the day noted for the clock is 2026-03-14 in whatever time zone the
    // test runs.
    ManualClock clock{QDateTime(QDate(2026, 3, 14), QTime(12, 0), Qt::LocalTime)};
    LoopbackHttpServer server;
};

TEST_F(TelemetryTest, FirstStartPostsInstallAndOpenInOneRequest)
{
    auto telemetry = enabled(server.address());
    // Connected before start(), which sets off the flush itself, so the signal can't be missed.
    QSignalSpy finished(telemetry.get(), &Telemetry::flushFinished);
    telemetry->start();
    ASSERT_TRUE(finished.wait(10000));

    ASSERT_EQ(server.requests().size(), 1);
    const LoopbackHttpServer::Request &request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/rest/v1/rpc/pemmo_track");
    EXPECT_EQ(request.headers.value("apikey"), "publishable-key");
    EXPECT_EQ(request.headers.value("content-type"), "application/json");

    const QJsonArray events = postedEvents(request);
    ASSERT_EQ(events.size(), 2);
    const QJsonObject install = events.at(0).toObject();
    EXPECT_EQ(install.value("name").toString(), "app_install");
    EXPECT_EQ(events.at(1).toObject().value("name").toString(), "app_open");
    // An event without properties leaves the key out instead of sending an empty object.
    EXPECT_FALSE(install.contains("props"));
    EXPECT_EQ(install.value("src").toString(), "app");
    EXPECT_EQ(install.value("device").toString(), "mac");
    EXPECT_EQ(install.value("app_ver").toString(), "1.4.0");
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(install.value("os_ver").toString()).hasMatch());
    // Lower-case hex in groups of 8-4-4-4-12 without braces, which QUuid's default text form would
    // add.
    const QRegularExpression lowerUuid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    EXPECT_TRUE(lowerUuid.match(install.value("anon_id").toString()).hasMatch());
    EXPECT_TRUE(lowerUuid.match(install.value("session_id").toString()).hasMatch());
    // The id sent is the one kept in the preferences, so later starts can use the same one.
    EXPECT_EQ(install.value("anon_id").toString(), Defaults::shared().stringOr("telemetryID", {}));

    EXPECT_EQ(Defaults::shared().stringOr("telemetryLastBuild", {}), "42");
    EXPECT_EQ(Defaults::shared().stringOr("telemetryLastOpenDay", {}), "2026-03-14");
    EXPECT_TRUE(telemetry->queuedEvents().isEmpty());
    // The stored copy of the queue must be free of the sent events as well, or the next start
    // would load and post them again.
    EXPECT_FALSE(Telemetry::queueStore().bytes().value_or("[]").contains("app_open"));
}

TEST_F(TelemetryTest, StartAfterAnUpdateReportsThePreviousBuildOnly)
{
    Defaults::shared().setValue("telemetryLastBuild", QStringLiteral("41"));
    // The noted day equals the clock's day, so no app_open is queued; the build differs, 41
    // against 42, so the update is. Without an address the event stays in the queue, where it can
    // be examined.
    Defaults::shared().setValue("telemetryLastOpenDay", QStringLiteral("2026-03-14"));
    auto telemetry = enabled(QString());
    telemetry->start();

    const QList<Telemetry::Event> events = telemetry->queuedEvents();
    ASSERT_EQ(names(events), QStringList({"update_installed"}));
    EXPECT_EQ(events.first().props, (Telemetry::Properties{{"from", "41"}}));
    EXPECT_EQ(Defaults::shared().stringOr("telemetryLastBuild", {}), "42");
}

TEST_F(TelemetryTest, AnswersDecideWhetherTheBatchStays)
{
    // Only a failure that may pass keeps the batch: a 500 or a refused connection leaves the event
    // queued, while a 401 drops it just as a 204 does.
    struct Case
    {
        const char *name;
        int status; // 0: nothing listens
        bool kept;
    };
    const Case cases[] = {
        {"server error", 500, true},
        {"refused for good", 401, false},
        {"accepted", 204, false},
        {"connection refused", 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the queue too; an event kept by the 500 row would otherwise be counted again in
        // a later one.
        Defaults::useMemoryBackend();
        server.setStatus(c.status);
        // The server lives through all the rows, so requests are counted as a difference.
        const qsizetype before = server.requests().size();
        auto telemetry = enabled(c.status ? server.address() : LoopbackHttpServer::refusingAddress());
        telemetry->track("feedback_open");
        flushAndWait(*telemetry);
        EXPECT_EQ(server.requests().size() - before, c.status ? 1 : 0);
        EXPECT_EQ(telemetry->queuedEvents().size(), c.kept ? 1 : 0);
        EXPECT_EQ(Telemetry::queueStore().bytes().value_or("").contains("feedback_open"), c.kept);
        EXPECT_FALSE(telemetry->isSending());
    }
}

TEST_F(TelemetryTest, FlushSendsBatchesOfTwentyOldestFirst)
{
    auto telemetry = enabled(server.address());
    // 45 events make batches of 20, 20 and 5, all sent by one flush. Pages count from 0, so the
    // second batch starts with page 20.
    for (int i = 0; i < 45; ++i)
        telemetry->track("page_view", {{"page", QString::number(i)}});
    flushAndWait(*telemetry);
    ASSERT_EQ(server.requests().size(), 3);
    EXPECT_EQ(postedEvents(server.requests().at(0)).size(), 20);
    EXPECT_EQ(postedEvents(server.requests().at(2)).size(), 5);
    EXPECT_EQ(postedEvents(server.requests().at(1)).at(0).toObject().value("props").toObject().value("page"), "20");
}

TEST_F(TelemetryTest, FullQueueDropsTheOldestAndSurvivesARestart)
{
    auto telemetry = enabled(LoopbackHttpServer::refusingAddress());
    // The loop runs from 0 to 200 inclusive, 201 events for a queue of 200, so page 0 is pushed
    // out and page 1 becomes the oldest.
    for (int i = 0; i <= 200; ++i)
        telemetry->track("page_view", {{"page", QString::number(i)}});
    const QList<Telemetry::Event> events = telemetry->queuedEvents();
    ASSERT_EQ(events.size(), 200);
    EXPECT_EQ(events.first().props.value("page"), "1");
    EXPECT_EQ(events.last().props.value("page"), "200");

    // The first instance is gone before the second is made, so the 200 events can only come from
    // the store.
    telemetry.reset();
    EXPECT_EQ(enabled(QString())->queuedEvents().size(), 200);
}

TEST_F(TelemetryTest, SamePageTwiceReportsOnce)
{
    auto telemetry = enabled(QString());
    // Only an immediate repeat is left out: the second "junk" is dropped, but the one after
    // "photos" counts, which makes three.
    for (const char *page : {"junk", "junk", "photos", "junk"})
        telemetry->pageView(page);
    EXPECT_EQ(telemetry->queuedEvents().size(), 3);
}

TEST_F(TelemetryTest, StatisticsOffQueuesNothingAndTheTickSendsNothing)
{
    {
        // Queued while statistics are still on, to show that switching them off neither sends nor
        // deletes what is already there.
        auto earlier = enabled(QString());
        earlier->track("feedback_open");
    }
    Defaults::shared().setValue("anonymousStats", false);
    auto telemetry = enabled(server.address());
    telemetry->start();
    telemetry->track("assistant_ask");
    // The clock is moved and the timer checked by hand, so the tick is tried without waiting a
    // real minute.
    clock.advance(60 * 1000);
    telemetry->tickTimer().check();
    QCoreApplication::processEvents();

    EXPECT_EQ(names(telemetry->queuedEvents()), QStringList({"feedback_open"})); // kept for later
    EXPECT_TRUE(server.requests().isEmpty());
    // With no day noted, an open on this day can still be reported once statistics are on again.
    EXPECT_FALSE(Defaults::shared().contains("telemetryLastOpenDay"));
    EXPECT_TRUE(telemetry->tickTimer().isActive());

    // Clearing works with statistics off, and removes the stored queue altogether instead of
    // leaving an empty list.
    telemetry->clearQueue();
    EXPECT_TRUE(telemetry->queuedEvents().isEmpty());
    EXPECT_FALSE(Telemetry::queueStore().bytes().has_value());
}

// The product's own settings turn collection off inside a test program, which is why the other
// tests build theirs through enabled().
TEST_F(TelemetryTest, TheTestProgramCollectsNothing)
{
    Telemetry product(Telemetry::productSettings());
    EXPECT_FALSE(product.isEnabled());
    product.track("feedback_open");
    EXPECT_TRUE(product.queuedEvents().isEmpty());
}

} // namespace
