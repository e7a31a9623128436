// Asking Pemmo end to end in the main window, on a generated home with junk,
// a volume with little space left and a thermal-zone fixture: the
// Overview's "Free up" tile opens the page with its question, the reply
// carries a plan with the junk step, and the plan run from the reply moves
// the junk to the Trash with its record. A question typed in the field about
// the fan, while a child process keeps a processor busy, gets a fresh
// sample and its three buttons; "Check Busy Apps" opens the free-resources
// sheet. Start Over brings back the greeting and the chips. The GUI thread
// keeps turning all along and no QML warning is printed.
#include "app/Navigation.h"
#include "app/Page.h"
#include "app/ShellWiring.h"
#include "app/WindowState.h"
#include "cleaning/CleaningPages.h"
#include "cleaning/JunkModel.h"
#include "cleaning/JunkModelTestAccess.h"
#include "fixtures/MacHomeGenerator.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Defaults.h"
#include "foundation/UserTrash.h"
#include "monitor/SystemStatus.h"
#include "overview/AssistantModel.h"
#include "platform/sensors/LinuxMachineSensors.h"
#include "storage/FreeUpPlan.h"
#include "support/FakeRunningApps.h"
#include "support/FakeSystemStatus.h"
#include "support/OpenMainWindow.h"
#include "support/Printers.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr qint64 GB = 1'000'000'000;

// Counts the ticks of a GUI-thread timer: a frozen GUI thread stops it.
struct Heartbeat
{
    QTimer timer;
    int ticks = 0;
    Heartbeat()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { ++ticks; });
        timer.start(10);
    }
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

bool shown(QQuickItem *item)
{
    return item && item->isVisible() && item->opacity() > 0;
}

// The reply once it is in: thinking over and the count reached.
bool replied(int count)
{
    AssistantModel &assistant = AssistantModel::shared();
    return !assistant.thinking() && assistant.messages()->count() == count;
}

} // namespace

TEST(AssistantFlow, AskFromTheOverviewRunThePlanAndStartOver)
{
    TempHome home;
    FakeVolumes volumes;
    volumes.figures.ok = true;
    volumes.figures.total = 500 * GB;
    volumes.figures.available = 9 * GB;
    volumes.figures.availableForImportantUsage = 9 * GB;
    FakeMemoryStats memory;
    memory.physical = 16 * GB;
    memory.used = 6 * GB;
    FakeRunningApps running;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    fixtures::MacHomeOptions options;
    options.files = 300;
    options.payloadBytes = 2 * 1024 * 1024;
    fixtures::generateMacHome(home.path(), options);
    CleanHistory::attachTo(CleanRecords::shared());
    // The processor's real load, a fixture's thermal zone.
    const QString sys = home.filePath(QStringLiteral("sys-fixture"));
    writeFile(sys + QStringLiteral("/class/thermal/thermal_zone0/type"), "x86_pkg_temp\n");
    writeFile(sys + QStringLiteral("/class/thermal/thermal_zone0/temp"), "57000\n");
    platform::LinuxMachineSensors sensors(QStringLiteral("/proc"), sys);
    platform::MachineSensors::install(&sensors);

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    ShellWiring::connectShared();
    AssistantModel &assistant = AssistantModel::shared();
    assistant.messages()->clear();
    // The junk model is shared by the whole test program: no scan of an
    // earlier test's home counts here, so the plan scans this one.
    JunkModel &junkModel = *CleaningPages::shared().junk();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !junkModel.scanning() && !junkModel.cleaning(); }, 60000));
    JunkModelTestAccess::setCategories(junkModel, {});
    JunkModelTestAccess::setScannedOnce(junkModel, false);
    Navigation &navigation = Navigation::shared();
    navigation.navigate(Page::dashboard);
    SystemStatus::shared().refresh();
    ASSERT_TRUE(QTest::qWaitFor([] { return !SystemStatus::shared().refreshPending(); }, 30000));
    Heartbeat heartbeat;
    QQuickItem *root = window->contentItem();

    // The Overview offers to free space; its tile asks the assistant.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return shown(SceneItems::findItem(root, QStringLiteral("attention_freeUp"))); }, 30000));
    int before = heartbeat.ticks;
    SceneItems::click(window, root, QStringLiteral("attention_freeUp"));
    EXPECT_EQ(navigation.page(), Page(Page::assistant));
    ASSERT_TRUE(QTest::qWaitFor([&] { return SceneItems::findItem(root, QStringLiteral("page_assistant")); }, 30000));
    ASSERT_GE(assistant.messages()->count(), 1);
    const AssistantMessage asked = assistant.messages()->messages().at(assistant.messages()->count() - 1);
    ASSERT_TRUE(asked.fromUser);
    EXPECT_TRUE(asked.text.startsWith(QStringLiteral("Free up "))) << asked.text.toStdString();
    const int afterQuestion = assistant.messages()->count();

    // The dots, then the reply with its plan card and the junk step.
    EXPECT_TRUE(assistant.thinking());
    SceneItems::settle();
    EXPECT_TRUE(shown(SceneItems::named(root, QStringLiteral("typing"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return replied(afterQuestion + 1); }, 180000));
    EXPECT_GT(heartbeat.ticks, before);
    SceneItems::settle();
    const AssistantMessage planReply = assistant.messages()->messages().last();
    auto *plan = qobject_cast<FreeUpPlan *>(planReply.plan.data());
    ASSERT_NE(plan, nullptr) << planReply.text.toStdString();
    EXPECT_TRUE(planReply.text.startsWith(QStringLiteral("I put together a plan that can free about ")))
        << planReply.text.toStdString();
    QList<FileItem> junk;
    for (const FreeUpPlan::Step &step : plan->steps())
        if (step.kind == FreeUpPlan::Kind::junk)
            junk = step.items;
    ASSERT_FALSE(junk.isEmpty());
    ASSERT_NE(SceneItems::findItem(root, QStringLiteral("freeUpPlanCard")), nullptr);

    // Tick every step that moves to the Trash, and press Start.
    for (const FreeUpPlan::Step &step : plan->steps())
        if (!step.permanent)
            plan->setStepSelected(FreeUpPlan::kindName(step.kind), true);
    // The card's foot in view, as a person scrolls to it.
    QQuickItem *page = SceneItems::findItem(root, QStringLiteral("page_assistant"));
    QMetaObject::invokeMethod(page, "scrollToEnd", Q_ARG(QVariant, false));
    SceneItems::settle();
    before = heartbeat.ticks;
    const qsizetype recordsBefore = CleanHistory::load().size();
    SceneItems::click(window, root, QStringLiteral("freeUpStart"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return plan->finished(); }, 180000));
    EXPECT_GT(heartbeat.ticks, before);
    for (const FileItem &item : junk) {
        if (item.selected) {
            EXPECT_FALSE(QFileInfo::exists(item.url)) << item.url.toStdString();
        }
    }
    EXPECT_FALSE(QDir(UserTrash::folder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    const QList<CleanRecord> records = CleanHistory::load();
    ASSERT_GT(records.size(), recordsBefore);
    EXPECT_TRUE(records.first().isUndoable());

    // The fan, while a child keeps one processor busy: a fresh sample and
    // the three buttons.
    QProcess spinner;
    spinner.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
    ASSERT_TRUE(spinner.waitForStarted(30000));
    QQuickItem *field = SceneItems::named(root, QStringLiteral("assistantInput"));
    ASSERT_NE(field, nullptr);
    const int beforeFan = assistant.messages()->count();
    field->setProperty("text", QStringLiteral("Why is my fan always on?"));
    field->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(field->property("text").toString(), QString());
    before = heartbeat.ticks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return replied(beforeFan + 2); }, 120000))
        << assistant.messages()->count() << " messages, thinking " << assistant.thinking()
        << ", last: " << assistant.messages()->messages().last().text.toStdString();
    EXPECT_GT(heartbeat.ticks, before);
    spinner.kill();
    spinner.waitForFinished(30000);
    const AssistantMessage fan = assistant.messages()->messages().last();
    EXPECT_TRUE(fan.text.startsWith(QStringLiteral("Sampled just now ("))) << fan.text.toStdString();
    EXPECT_FALSE(fan.text.contains(QStringLiteral("CPU unknown"))) << fan.text.toStdString();
    EXPECT_TRUE(fan.text.contains(QStringLiteral("temperature 57°C"))) << fan.text.toStdString();
    ASSERT_EQ(fan.actions.size(), 3);
    EXPECT_EQ(fan.actions[0].page, QStringLiteral("diagnose"));
    EXPECT_EQ(fan.actions[1].title, QStringLiteral("Check Busy Apps"));
    EXPECT_EQ(fan.actions[2].page, QStringLiteral("loginItems"));
    QMetaObject::invokeMethod(page, "scrollToEnd", Q_ARG(QVariant, false));
    SceneItems::settle();

    // Its "Check Busy Apps" opens the free-resources sheet.
    WindowState::shared().setShowRelease(false);
    QQuickItem *busyApps = SceneItems::named(root, QStringLiteral("replyButton_release"));
    ASSERT_NE(busyApps, nullptr);
    // Scrolled until the button stands above the conversation's lower edge,
    // as a person would.
    QQuickItem *conversation = SceneItems::named(root, QStringLiteral("conversation"));
    ASSERT_NE(conversation, nullptr);
    const qreal below = busyApps->mapToItem(conversation, QPointF(0, busyApps->height())).y() - conversation->height();
    if (below > 0)
        conversation->setProperty("contentY", conversation->property("contentY").toReal() + below + 8);
    SceneItems::settle();
    QSignalSpy released(&assistant, &AssistantModel::releaseRequested);
    SceneItems::click(window, *busyApps);
    EXPECT_EQ(released.count(), 1);
    EXPECT_TRUE(WindowState::shared().showRelease());
    WindowState::shared().setShowRelease(false);
    SceneItems::settle();

    // Start Over: the greeting and the nine chips again.
    SceneItems::click(window, root, QStringLiteral("startOver"));
    ASSERT_EQ(assistant.messages()->count(), 1);
    EXPECT_TRUE(assistant.messages()->messages().first().text.startsWith(QStringLiteral("Hi, I'm Pemmo!")));
    EXPECT_TRUE(shown(SceneItems::named(root, QStringLiteral("suggestions"))));
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(shown(SceneItems::named(root, QStringLiteral("chip_%1").arg(i)))) << i;
    EXPECT_FALSE(shown(SceneItems::named(root, QStringLiteral("startOver"))));

    platform::MachineSensors::install(nullptr);
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}
