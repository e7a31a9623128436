/*
 * Covers how many checks the model runs at once, which calls it ignores while checking, how a
 * retry merges into the report and how an update is opened. Most tests build a Fixture, whose
 * model gets its app list and its checks from lambdas: checks block on a private thread pool
 * inside the stub, while the model is driven by the test thread's event loop. A gated stub holds
 * the checks so a test can look at the model midway; release() lets one name go, open() lets
 * everything go. The network test leaves the fixture out and runs the model's own checker against
 * a loopback server.
 */
#include "apps/UpdatesModel.h"
#include "UpdateTestServer.h"
#include "foundation/Defaults.h"
#include "platform/desktop/Workspace.h"
#include "support/FeedbackSpy.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFuture>
#include <QHash>
#include <QMutex>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QWaitCondition>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

using UpdateChecker::Outcome;

namespace {

// The path and bundle ID both derive from the name, so app("Feed") sits at /Applications/Feed.app,
// which the openUpdate test relies on. An empty version makes an app the model leaves out of its
// checks.
AppInfo app(const QString &name, const QString &version = QStringLiteral("1.0"))
{
    AppInfo a;
    a.url = QStringLiteral("/Applications/%1.app").arg(name);
    a.name = name;
    a.bundleID = QStringLiteral("com.example.") + name;
    a.version = version;
    return a;
}

// A checker that answers from a table and, while `gated`, holds every check
// until the test releases it. Records the start order and the most checks
// running at once.
struct StubChecker
{
    // Guards the fields below while pool threads are in check(). Tests write `gated` and `answers`
    // without it, which holds only because no check is running at those moments.
    QMutex mutex;
    QWaitCondition changed;
    bool gated = false;
    QSet<QString> released;
    QStringList started;
    int running = 0;
    int mostRunning = 0;
    QHash<QString, Outcome::Kind> answers;

    // Runs on a pool thread. The lock is held throughout except inside wait(), so the start order
    // and the counters stay consistent with each other.
    Outcome check(const AppInfo &a)
    {
        QMutexLocker lock(&mutex);
        started.append(a.name);
        mostRunning = std::max(mostRunning, ++running);
        // A loop, because every release wakes all the waiters and each must look for its own name
        // again. wait() gives up the mutex meanwhile, so other checks can still enter and be
        // counted.
        while (gated && !released.contains(a.name))
            changed.wait(&mutex);
        --running;
        const Outcome::Kind kind = answers.value(a.name, Outcome::Kind::upToDate);
        if (kind != Outcome::Kind::update)
            return Outcome::of(kind);
        UpdateChecker::Update update;
        update.app = a;
        update.latest = QStringLiteral("9.0");
        update.source = UpdateChecker::Update::Source::sparkle;
        return Outcome::available(update);
    }
    void release(const QString &name)
    {
        QMutexLocker lock(&mutex);
        released.insert(name);
        // wakeOne() could wake a check waiting for another name, which would go back to sleep and
        // leave the released one stuck.
        changed.wakeAll();
    }
    void open()
    {
        QMutexLocker lock(&mutex);
        gated = false;
        changed.wakeAll();
    }
    // Returns a copy made under the lock, since pool threads may append while the test reads.
    QStringList startedNow()
    {
        QMutexLocker lock(&mutex);
        return started;
    }
};

struct Fixture
{
    // Members are built in declaration order, so the model exists before `installed` and `stub`.
    // Its loader captures `this` alone and reads the list when called, which must not happen
    // before the constructor is through.
    explicit Fixture(QList<AppInfo> apps)
        : model([this] {
            ++listLoads;
            return QtFuture::makeReadyFuture(installed);
        })
        , installed(std::move(apps))
    {
        // The stub blocks while gated: it runs on threads of the test's own,
        // enough for every check the model lets run at once.
        checks.setMaxThreadCount(2 * UpdatesModel::maxInFlight);
        // `asked` goes up on the caller's thread before the check is queued, so it counts what the
        // model wanted however slowly the pool starts. The app is captured by value because the
        // task outlives the reference.
        model.setChecker([this](const AppInfo &a) {
            ++asked;
            return QtConcurrent::run(&checks, [this, a] { return stub.check(a); });
        });
    }
    // A failed ASSERT can leave checks held at the gate; without open() first, waitForDone() would
    // block for good. The wait must come before the members go, as the tasks use `stub`.
    ~Fixture()
    {
        stub.open();
        checks.waitForDone();
    }

    // Keeps the event loop turning, so that finished checks can reach the model, for at most 30
    // seconds.
    void waitUntilDone()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model.checking(); }, 30000));
    }

    QThreadPool checks;
    UpdatesModel model;
    QList<AppInfo> installed;
    StubChecker stub;
    int listLoads = 0;
    int asked = 0; // checks the model asked for, on the test thread
};

// Keeps the list's order, so comparing the result also checks the sorting.
QStringList names(const QList<AppInfo> &apps)
{
    QStringList list;
    for (const AppInfo &a : apps)
        list << a.name;
    return list;
}

QStringList names(const QList<UpdateChecker::Update> &updates)
{
    QStringList list;
    for (const UpdateChecker::Update &u : updates)
        list << u.app.name;
    return list;
}

class RecordingWorkspace : public platform::Workspace
{
public:
    bool openURL(const QUrl &url) const override
    {
        opened.append(url.toString());
        return succeeds;
    }
    mutable QStringList opened;
    bool succeeds = true;
};

} // namespace

TEST(UpdatesModelTest, SixChecksInFlightStartedInListOrder)
{
    QList<AppInfo> apps;
    for (int i = 1; i <= 14; ++i)
        apps << app(QStringLiteral("App%1").arg(i, 2, 10, QLatin1Char('0')));
    // Lands between App03 and App04, inside the first six: if it took a slot App06 would not
    // start, and if it were counted the total would be 15.
    apps.insert(3, app("NoVersion", ""));
    Fixture f(apps);
    f.stub.gated = true;

    f.model.checkAll();
    EXPECT_TRUE(f.model.checking());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.stub.startedNow().size() == 6; }, 30000));
    EXPECT_EQ(f.model.total(), 14);
    // The first six of the list (threads may pick them up in any order).
    QStringList first = f.stub.startedNow();
    first.sort();
    EXPECT_EQ(first, (QStringList{"App01", "App02", "App03", "App04", "App05", "App06"}));
    // The model asks for a check on this thread only, when one starts or one
    // ends: with none ended, it has asked for these six and no more.
    EXPECT_EQ(f.asked, 6);
    EXPECT_EQ(f.stub.startedNow().size(), 6);

    f.stub.release("App01");
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.stub.startedNow().size() == 7; }, 30000));
    EXPECT_EQ(f.stub.startedNow().last(), "App07");
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.model.checked() == 1; }, 30000));

    f.stub.open();
    f.waitUntilDone();
    EXPECT_EQ(f.model.checked(), 14);
    // The pool has twice as many threads as the model's limit, so a peak of six comes from the
    // model and not from a lack of threads.
    EXPECT_EQ(f.stub.mostRunning, 6);
    ASSERT_TRUE(f.model.report().has_value());
    EXPECT_EQ(f.model.report()->upToDate, 14);
}

TEST(UpdatesModelTest, QuickPressesStartOneCheck)
{
    Fixture f({app("One"), app("Two")});
    f.stub.gated = true;
    QSignalSpy reports(&f.model, &UpdatesModel::reportChanged);
    f.model.checkAll();
    f.model.checkAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.stub.startedNow().size() == 2; }, 30000));
    // Both checks are held at the gate here, so these three calls arrive in the middle of a run.
    // None may load the list again, start "Three" or publish a second report.
    f.model.checkAll();
    f.model.check({app("Three")});
    f.model.retryFailed();
    f.stub.open();
    f.waitUntilDone();
    EXPECT_EQ(f.listLoads, 1);
    QStringList started = f.stub.startedNow();
    started.sort();
    EXPECT_EQ(started, (QStringList{"One", "Two"}));
    EXPECT_EQ(reports.size(), 1);
}

TEST(UpdatesModelTest, RetryMergesIntoTheReport)
{
    // Deliberately out of name order, so that the sorted lists expected below cannot come from the
    // input order.
    Fixture f({app("Zulu"), app("Bravo"), app("Charlie"), app("Echo"), app("Delta")});
    f.stub.answers = {{"Zulu", Outcome::Kind::update},
                      {"Bravo", Outcome::Kind::upToDate},
                      {"Charlie", Outcome::Kind::unsupported},
                      {"Echo", Outcome::Kind::failed},
                      {"Delta", Outcome::Kind::failed}};
    f.model.checkAll();
    f.waitUntilDone();
    ASSERT_TRUE(f.model.hasReport());
    // A copy, because the retry changes the model's report and the two are compared later.
    const UpdateChecker::Report first = *f.model.report();
    EXPECT_EQ(names(first.updates), QStringList{"Zulu"});
    EXPECT_EQ(first.upToDate, 1);
    EXPECT_EQ(names(first.unsupported), QStringList{"Charlie"});
    EXPECT_EQ(names(first.failed), (QStringList{"Delta", "Echo"})); // by name
    EXPECT_EQ(f.model.reportSummary().value("failedNames").toString(), QString::fromUtf8("Delta、Echo"));

    f.stub.answers["Delta"] = Outcome::Kind::update;
    f.stub.answers["Echo"] = Outcome::Kind::unsupported;
    f.model.retryFailed();
    EXPECT_EQ(f.model.total(), 2);
    f.waitUntilDone();
    const UpdateChecker::Report merged = *f.model.report();
    EXPECT_EQ(names(merged.updates), (QStringList{"Delta", "Zulu"}));
    EXPECT_EQ(names(f.model.updates()), (QStringList{"Delta", "Zulu"}));
    EXPECT_EQ(merged.upToDate, 1);
    EXPECT_EQ(names(merged.unsupported), (QStringList{"Charlie", "Echo"}));
    EXPECT_TRUE(merged.failed.isEmpty());
    EXPECT_GE(merged.checkedAt, first.checkedAt);
    // Two updates (Delta, Zulu) and one up to date (Bravo) make 3; the two unsupported apps are
    // not part of it.
    EXPECT_EQ(f.model.reportSummary().value("checked").toInt(), 3);
}

TEST(UpdatesModelTest, NetworkOffSendsNothing)
{
    TempHome home;
    UpdateTestServer server([](const QString &, const QUrlQuery &) { return UpdateTestServer::Reply{200, "{}"}; });
    ScopedEnv lookup("VESK_TEST_STORE_LOOKUP", server.address());
    // A receipt folder is the mark of a Mac App Store app, so this app is one a store lookup would
    // concern.
    QDir().mkpath(home.systemPath("/Applications/Store.app/Contents/_MASReceipt"));
    Defaults::shared().setValue(QStringLiteral("networkFeatures"), false);
    UpdatesModel model([] { return QtFuture::makeReadyFuture(QList<AppInfo>{app("Store")}); });
    model.checkAll();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.checking(); }, 30000));
    // Removed before the first ASSERT, which could return early and leave the shared setting off
    // for later tests.
    Defaults::shared().remove(QStringLiteral("networkFeatures"));
    ASSERT_TRUE(model.hasReport());
    EXPECT_TRUE(model.report()->networkDisabled);
    EXPECT_TRUE(model.reportSummary().value("networkDisabled").toBool());
    EXPECT_TRUE(server.paths().isEmpty());
}

TEST(UpdatesModelTest, NothingWithAVersionGivesAnEmptyReport)
{
    Fixture f({app("A", ""), app("B", "")});
    f.model.checkAll();
    f.waitUntilDone();
    ASSERT_TRUE(f.model.hasReport());
    const QVariantMap summary = f.model.reportSummary();
    EXPECT_EQ(summary.value("checked").toInt() + summary.value("unsupported").toInt() + summary.value("failed").toInt(),
              0);
    EXPECT_TRUE(f.stub.startedNow().isEmpty());
}

TEST(UpdatesModelTest, OpenUpdateUsesTheStoreLinkOrTheApp)
{
    TempHome home;
    Fixture f({app("Feed"), app("Store")});
    f.model.check({});
    f.waitUntilDone();
    UpdateChecker::Report report;
    UpdateChecker::Update feed;
    // Has no link, so opening it must fall back to the app itself.
    feed.app = app("Feed");
    feed.source = UpdateChecker::Update::Source::sparkle;
    UpdateChecker::Update store;
    store.app = app("Store");
    store.link = QUrl("macappstore://apps.apple.com/app/id42");
    report.updates = {feed, store};
    f.model.publish(report);

    RecordingWorkspace workspace;
    platform::Workspace::install(&workspace);
    FeedbackSpy toasts(&f.model, Feedback::Kind::toast);
    f.model.openUpdate(store.id());
    f.model.openUpdate(feed.id());
    EXPECT_EQ(workspace.opened.size(), 2);
    EXPECT_EQ(workspace.opened.value(0), "macappstore://apps.apple.com/app/id42");
    EXPECT_EQ(workspace.opened.value(1), QUrl::fromLocalFile(home.systemPath("/Applications/Feed.app")).toString());
    EXPECT_EQ(toasts.size(), 0);
    workspace.succeeds = false;
    f.model.openUpdate(store.id());
    // The installed workspace is a local object, so it is taken out before the ASSERT below can
    // end the test.
    platform::Workspace::install(nullptr);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_FALSE(toasts.first().first().value<Toast>().title.isEmpty());
}
