/*
 * Tests QuickToolsModel, which reads desktop switches and preferences, toggles them and reports
 * trouble as feedback, against fakes for the desktop, the tools and the administrator's shell.
 * Readings and changes run on worker threads and answer through the event loop, so tests either
 * wait for a visible effect or let everything settle. Delays are measured on a manual clock: a
 * test waits until the model has started a timer, then moves the clock and checks the timers by
 * hand. The Trash tests work on real files in a temporary home, and the last test talks to a mock
 * service on a private D-Bus.
 */
#include "tools/QuickToolsModel.h"
#include "foundation/Clock.h"
#include "foundation/ClockTimer.h"
#include "foundation/CoreSettings.h"
#include "foundation/Defaults.h"
#include "foundation/DeletionEngine.h"
#include "foundation/UserTrash.h"
#include "platform/desktop/ForeignDefaults.h"
#include "platform/files/Trash.h"
#include "support/FakeAdminShell.h"
#include "support/FakeDesktopSwitches.h"
#include "support/FakeScreenSaver.h"
#include "support/FakeSessionLock.h"
#include "support/FakeTools.h"
#include "support/FeedbackSpy.h"
#include "support/Printers.h"
#include "support/PrivateMockBus.h"
#include "support/TempHome.h"
#include "tools/ToolsSettings.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <optional>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using QuickTool::Tool;
using Switch = platform::DesktopSwitches::Switch;

namespace {

// Other applications' preferences as a test sets them, by "domain/key".
class FakePreferences : public platform::ForeignDefaults
{
public:
    // The constructor makes this the installed source of preferences and the destructor takes it
    // away again, so it has to be built before a model reads through it.
    FakePreferences() { install(this); }
    ~FakePreferences() override { install(nullptr); }
    QHash<QString, QVariant> values;
    std::optional<QVariant> value(const QString &domain, const QString &key) const override
    {
        const auto found = values.constFind(domain + u'/' + key);
        // A missing key is reported as absent and not as false. The difference matters: without a
        // CreateDesktop value the desktop is drawn, while a value of false hides its icons.
        return found == values.constEnd() ? std::nullopt : std::optional<QVariant>(*found);
    }
};

QStringList titles(const FeedbackSpy &toasts)
{
    QStringList list;
    // Each recorded emission carries the toast as its first argument. Only the title is kept, in
    // the language in force when titles() is called.
    for (const QList<QVariant> &row : toasts)
        list << row.first().value<Toast>().shownTexts().first;
    return list;
}

// The fakes are declared before the model, so they exist when it is built and outlive it when
// members are destroyed in reverse order. The spy comes last because it needs the model.
class QuickToolsModelTest : public ::testing::Test
{
protected:
    QuickToolsModelTest()
    {
        Clock::install(&clock);
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        // A machine where every switch of the desktop can be read, off.
        for (Switch which : {Switch::darkMode, Switch::nightLight, Switch::ambientColor, Switch::naturalScroll})
            switches.set(which, false);
    }
    ~QuickToolsModelTest() override { Clock::install(nullptr); }

    // Lets the queued calls, the workers and their answers run until
    // nothing is left.
    static void settle()
    {
        // A worker's answer reaches the model through the event loop and may start another worker.
        // Each round delivers the answers and then waits for what they started, and the last
        // processEvents() after the loop delivers the final ones.
        for (int round = 0; round < 4; ++round) {
            QCoreApplication::processEvents();
            QThreadPool::globalInstance()->waitForDone();
        }
        QCoreApplication::processEvents();
    }
    void refreshed()
    {
        model.refresh();
        settle();
    }
    // Moves the clock on and lets the model's timers that are due fire.
    void pass(qint64 ms, const QuickToolsModel &tools)
    {
        clock.advance(ms);
        for (ClockTimer *timer : tools.findChildren<ClockTimer *>())
            timer->check();
    }
    void pass(qint64 ms) { pass(ms, model); }
    // Call it before pass(). The timer starts only once a worker has answered, and if the clock
    // moved earlier, the delay would be counted from the later time and the timer would not yet be
    // due. The limit of 10 seconds is real time, during which the manual clock does not move.
    static bool waitForTimer(const QuickToolsModel &tools)
    {
        return QTest::qWaitFor(
            [&tools] {
                for (ClockTimer *timer : tools.findChildren<ClockTimer *>()) {
                    if (timer->isActive())
                        return true;
                }
                return false;
            },
            10000);
    }
    bool waitForTimer() const { return waitForTimer(model); }

    ManualClock clock;
    FakeDesktopSwitches switches;
    FakePreferences preferences;
    FakeScreenSaver screenSaver;
    FakeSessionLock session;
    QuickToolsModel model;
    FeedbackSpy toasts{&model, Feedback::Kind::toast};
};

} // namespace

TEST_F(QuickToolsModelTest, ReadsEveryStateAndMarksWhatTheDesktopDoesNotExpose)
{
    // Before the first reading every toggle is off and nothing unsupported.
    EXPECT_TRUE(model.on().isEmpty());
    EXPECT_TRUE(model.unsupported().isEmpty());

    switches.set(Switch::darkMode, true);
    switches.set(Switch::nightLight, std::nullopt);
    switches.set(Switch::ambientColor, std::nullopt);
    switches.set(Switch::naturalScroll, true);
    const QString finder = QStringLiteral("com.apple.finder/");
    // The values are of mixed types on purpose: the number 1 and "YeS" in any case read as on,
    // "no" and 0.0 as off, and a date, which is no truth value, as off too.
    preferences.values = {
        {QStringLiteral("com.apple.dock/autohide"), 1},
        {QStringLiteral("NSGlobalDomain/_HIHideMenuBar"), QStringLiteral("YeS")},
        {finder + QStringLiteral("CreateDesktop"), false},
        {finder + QStringLiteral("AppleShowAllFiles"), QStringLiteral("no")},
        {finder + QStringLiteral("ShowPathbar"), QDateTime::currentDateTimeUtc()},
        {QStringLiteral("NSGlobalDomain/AppleShowAllExtensions"), 0.0},
    };
    refreshed();
    // Desktop icons are the inverted one: the tool means hiding them, so CreateDesktop = false
    // gives true. The two unreadable switches still have an entry, as off, and are told apart only
    // by the unsupported set. Emptying the Trash is an action and has no entry.
    const QHash<Tool, bool> expected{
        {QuickTool::darkMode, true},        {QuickTool::dockHide, true},      {QuickTool::menuBarHide, true},
        {QuickTool::desktopIcons, true},    {QuickTool::hiddenFiles, false},  {QuickTool::pathBar, false},
        {QuickTool::fileExtensions, false}, {QuickTool::keepAwake, false},    {QuickTool::nightShift, false},
        {QuickTool::trueTone, false},       {QuickTool::naturalScroll, true},
    };
    EXPECT_EQ(model.on(), expected);
    EXPECT_EQ(model.unsupported(), (QSet<Tool>{QuickTool::nightShift, QuickTool::trueTone}));

    // A switch readable again leaves the set at the next reading; the
    // desktop drawing its icons reads as not hidden.
    switches.set(Switch::nightLight, true);
    preferences.values.insert(finder + QStringLiteral("CreateDesktop"), true);
    refreshed();
    EXPECT_EQ(model.unsupported(), QSet<Tool>{QuickTool::trueTone});
    EXPECT_TRUE(model.isOn(QuickTool::nightShift));
    EXPECT_FALSE(model.isOn(QuickTool::desktopIcons));

    // The same reading again announces nothing.
    QSignalSpy on(&model, &QuickToolsModel::onChanged);
    QSignalSpy unsupported(&model, &QuickToolsModel::unsupportedChanged);
    model.refresh();
    model.refresh();
    settle();
    EXPECT_EQ(on.size(), 0);
    EXPECT_EQ(unsupported.size(), 0);
}

TEST_F(QuickToolsModelTest, OfOverlappingReadingsTheOneAskedForLastDecides)
{
    switches.set(Switch::nightLight, false);
    // Stops the next read on its worker until releaseReads(), which makes the order of the two
    // readings certain instead of a matter of luck.
    switches.holdNextRead();
    model.refresh(); // waits in its first read
    // The first reading must be stuck before the second is asked for, otherwise the second might
    // be the one that is held.
    ASSERT_TRUE(QTest::qWaitFor([&] { return switches.heldReads() == 1; }, 10000));
    switches.set(Switch::nightLight, true);
    model.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.isOn(QuickTool::nightShift); }, 10000));

    // The first reading ends last, having read the switch off again.
    switches.set(Switch::nightLight, false);
    // The held reading now comes back with "off" after the newer one has shown "on". A model that
    // took whichever answer arrived last would switch off here.
    switches.releaseReads();
    settle();
    // Still on: the answer of the older request was dropped although it came later.
    EXPECT_TRUE(model.isOn(QuickTool::nightShift));
}

TEST_F(QuickToolsModelTest, KeepAwakeTwiceHoldsNothing)
{
    for (const bool answerLater : {false, true}) {
        SCOPED_TRACE(answerLater ? "second tap before the desktop answers" : "one tap after the other");
        // When set, the inhibition stays unanswered until answer() is called, so the second tap
        // comes before the model has any cookie to give back.
        screenSaver.answerLater = answerLater;
        screenSaver.calls.clear();
        model.toggle(QuickTool::keepAwake);
        if (!answerLater) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return model.isOn(QuickTool::keepAwake); }, 10000));
            EXPECT_EQ(screenSaver.calls, QStringList{QStringLiteral("Inhibit Pemmo保持亮屏")});
            // Zero stands for no inhibition held, so a successful tap has to leave some other
            // number.
            EXPECT_NE(model.awakeCookie(), 0u);
        }
        model.toggle(QuickTool::keepAwake);
        // In the delayed case the cookie arrives only now, after the user has already turned the
        // tool off. The model has to give it back at once, or the screen would stay awake with
        // nothing showing it.
        screenSaver.answer();
        QCoreApplication::processEvents();
        EXPECT_TRUE(screenSaver.held.isEmpty());
        EXPECT_EQ(model.awakeCookie(), 0u);
        EXPECT_FALSE(model.isOn(QuickTool::keepAwake));
        // Exactly one request and one release in both orders, so neither a second inhibition nor a
        // double release went out.
        EXPECT_EQ(screenSaver.calls.size(), 2) << screenSaver.calls.join(", ").toStdString();
    }
    // A refused inhibition leaves it off and says nothing.
    screenSaver.answerLater = false;
    screenSaver.refuse = true;
    model.toggle(QuickTool::keepAwake);
    settle();
    EXPECT_FALSE(model.isOn(QuickTool::keepAwake));
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(QuickToolsModelTest, NightLightThatCannotBeReadRefusesOrReverts)
{
    const QString failure = QStringLiteral("Night Shift isn't supported on this display");
    const QString reverted = QStringLiteral("Night Shift didn't change");
    // The reading is what the switch answers, and none means that it cannot be read. The field
    // taken is the state shown before the 0.6 s check, so the reverted row has it true although
    // that switch ends up off.
    struct Case
    {
        const char *name;
        std::optional<bool> reading;
        bool refuses;
        bool reverts;
        bool unsupported;
        bool taken;
        QStringList messages;
    };
    const Case cases[] = {
        {"no schema", std::nullopt, false, false, true, false, {failure}},
        {"refused", false, true, false, false, false, {failure}},
        {"reverted within 0.6 s", false, false, true, false, true, {reverted}},
        {"taken", false, false, false, false, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row has its own switches, model and spy, so a timer or message left from one row
        // cannot be counted in the next.
        FakeDesktopSwitches fresh;
        QuickToolsModel tools;
        FeedbackSpy messages(&tools, Feedback::Kind::toast);
        fresh.set(Switch::nightLight, c.reading);
        if (c.refuses)
            fresh.refuse(Switch::nightLight);
        tools.toggle(QuickTool::nightShift);
        // A failure reads again 0.4 s later, a taken change checks at 0.6 s.
        ASSERT_TRUE(waitForTimer(tools));
        EXPECT_EQ(tools.isUnsupported(QuickTool::nightShift), c.unsupported);
        EXPECT_EQ(tools.isOn(QuickTool::nightShift), c.taken);
        // Failures are reported at once. A change that was taken stays silent until the check,
        // because it may yet be reverted.
        EXPECT_EQ(titles(messages).size(), c.taken ? 0 : 1);
        if (c.reverts)
            fresh.set(Switch::nightLight, false);
        // 599 ms covers the new reading at 400 ms after a failure but stops 1 ms short of the
        // check after a change. The step of 1 ms below reaches 600 exactly.
        pass(599, tools);
        settle();
        EXPECT_EQ(tools.isOn(QuickTool::nightShift), c.taken) << "checked before 0.6 s";
        pass(1, tools);
        settle();
        EXPECT_EQ(titles(messages), c.messages);
        // Read again: a reverted switch shows off, an unreadable one stays marked.
        EXPECT_EQ(tools.isOn(QuickTool::nightShift), c.taken && !c.reverts);
        EXPECT_EQ(tools.isUnsupported(QuickTool::nightShift), c.unsupported);
    }
}

TEST_F(QuickToolsModelTest, ScrollingThatDoesNotReadBackChangedFails)
{
    // Writes are accepted but the value stays as it was, so only reading it back can show the
    // failure.
    switches.ignoreWrites(Switch::naturalScroll);
    model.toggle(QuickTool::naturalScroll);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.isEmpty(); }, 10000));
    EXPECT_EQ(titles(toasts), QStringList{QStringLiteral("Couldn't change scroll direction")});
    EXPECT_EQ(toasts.first().first().value<Toast>().shownTexts().second,
              QStringLiteral("You can change it in System Settings"));
    // The switch can still be read, so a failed change is reported without marking the tool as
    // unsupported.
    EXPECT_FALSE(model.isUnsupported(QuickTool::naturalScroll));
    // One attempt only: the write is not repeated after it reads back unchanged.
    EXPECT_EQ(switches.writes().size(), 1);
}

TEST_F(QuickToolsModelTest, TrueToneIsNeverThere)
{
    switches.set(Switch::ambientColor, std::nullopt);
    model.toggle(QuickTool::trueTone);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.isEmpty(); }, 10000));
    EXPECT_EQ(titles(toasts), QStringList{QStringLiteral("True Tone isn't supported on this display")});
    EXPECT_TRUE(model.isUnsupported(QuickTool::trueTone));
    // A switch that cannot be read has no value to flip, so no write is tried.
    EXPECT_TRUE(switches.writes().isEmpty());
}

TEST_F(QuickToolsModelTest, DarkModeFlipsTheDesktopsOwnValue)
{
    // The model has not read anything yet and would call dark mode off. Flipping that belief would
    // write true, while flipping the desktop's own value writes false, as expected below.
    switches.set(Switch::darkMode, true);
    model.toggle(QuickTool::darkMode);
    ASSERT_TRUE(waitForTimer());
    EXPECT_EQ(switches.writes(), (QList<std::pair<Switch, bool>>{{Switch::darkMode, false}}));
    pass(400);
    // Waits for an entry and not for isOn(), which is also false when nothing has been read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.on().contains(QuickTool::darkMode); }, 10000));
    EXPECT_FALSE(model.isOn(QuickTool::darkMode));
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(QuickToolsModelTest, ScriptedSwitchesSayWhenTheScriptDidNotRun)
{
    FakeAppleScriptRunner scripts;
    for (const bool succeeds : {false, true}) {
        toasts.clear();
        scripts.succeeds = succeeds;
        model.toggle(QuickTool::dockHide);
        // A timer for the next reading starts whether or not the script ran, so both rounds can
        // wait for it.
        ASSERT_TRUE(waitForTimer());
        EXPECT_EQ(titles(toasts), succeeds ? QStringList() : QStringList{QStringLiteral("Permission needed")});
        // Lets that timer fire, so the next round does not mistake it for its own.
        pass(400);
    }
    // The script negates the Dock's own setting where it runs, so the result does not depend on
    // what the model last read.
    EXPECT_EQ(
        scripts.scripts().first(),
        QStringLiteral("tell application \"System Events\" to tell dock preferences to set autohide to not autohide"));
}

// A system that runs no scripts has no permission to ask for: the Dock and
// menu bar tools say they are not available here, in both languages.
TEST_F(QuickToolsModelTest, ScriptedSwitchesAreNotAvailableWhereNoScriptRuns)
{
    struct Case
    {
        QuickTool::Tool tool;
        const char *lang;
        const char *title;
    } cases[] = {
        {QuickTool::dockHide, "en", "Hide Dock isn't available on this computer"},
        {QuickTool::menuBarHide, "zh", "这台电脑上用不了「隐藏菜单栏」"},
    };
    // No script runner is installed here, in contrast to the test above. The title is built with
    // the tool's name in the chosen language, so the language is set before the tap.
    for (const Case &c : cases) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.lang));
        toasts.clear();
        model.toggle(c.tool);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.isEmpty(); }, 10000));
        EXPECT_EQ(titles(toasts), QStringList{QString::fromUtf8(c.title)});
        // Unlike a refused permission, this is lasting, so the tool is marked as well as reported.
        EXPECT_TRUE(model.isUnsupported(c.tool));
    }
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
}

TEST_F(QuickToolsModelTest, FinderPreferencesChangeOnlyWhenTheWriteSucceeded)
{
    FakeTools tools;
    // Without the preferences tool (no shell at all here) the write fails.
    model.toggle(QuickTool::hiddenFiles);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.isEmpty(); }, 20000));
    EXPECT_EQ(titles(toasts), QStringList{QStringLiteral("Show Hidden Files didn't change")});
    EXPECT_FALSE(model.isOn(QuickTool::hiddenFiles));
    // The reading that follows a failure, too, finds it off.
    settle();
    EXPECT_FALSE(model.isOn(QuickTool::hiddenFiles));

    // A shell that runs every line: the lines the tool writes, in turn.
    const QString log = tools.path() + QStringLiteral("/lines.log");
    // The fake shell appends its second argument, where the command line stands, to the log and
    // executes nothing.
    tools.add(QStringLiteral("zsh"), "printf '%s\\n' \"$2\" >> '" + log.toUtf8() + "'\n");
    // Before the first call there is no log, which reads as an empty list.
    const auto lines = [&log] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                              : QStringList();
    };
    const QString prefix = QStringLiteral("/usr/bin/defaults write com.apple.finder CreateDesktop -bool ");
    const QString restart = QStringLiteral("/usr/bin/killall Finder");
    // Absent, the desktop is drawn: the first switch hides its icons.
    for (const char *value : {"false", "true"}) {
        SCOPED_TRACE(value);
        const bool hides = QLatin1String(value) == QLatin1String("false");
        QSignalSpy on(&model, &QuickToolsModel::onChanged);
        model.toggle(QuickTool::desktopIcons);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !on.isEmpty(); }, 20000));
        // The log grows over both rounds, so only its last two lines count. The order matters: the
        // preference is written first, and Finder is restarted to take it up.
        EXPECT_EQ(lines().mid(lines().size() - 2), (QStringList{prefix + QLatin1String(value), restart}));
        // Shown as soon as the write has succeeded, before any new reading. The fake shell changes
        // no preference, so the value is put in by hand next.
        EXPECT_EQ(model.isOn(QuickTool::desktopIcons), hides);
        // What the file manager now keeps, as the reading that follows finds it.
        preferences.values.insert(QStringLiteral("com.apple.finder/CreateDesktop"), !hides);
        // The new reading finds the value just set and must agree with what is shown already. Had
        // the value stayed missing, it would have turned the tool off again.
        settle();
        EXPECT_EQ(model.isOn(QuickTool::desktopIcons), hides);
    }
}

TEST_F(QuickToolsModelTest, LockingSaysWhenTheScreenDidNotLock)
{
    // The first flag says whether there is a way to lock at all, the second whether a request
    // takes effect. Only the second kind of failure needs time to be noticed.
    struct Case
    {
        const char *name;
        bool available;
        bool locks;
        QStringList messages;
    };
    const Case cases[] = {
        {"locks", true, true, {}},
        {"never locks", true, false, {QStringLiteral("Couldn't lock the screen")}},
        {"no way to lock", false, false, {QStringLiteral("One-click lock isn't available")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        session.available = c.available;
        session.locksWhenAsked = c.locks;
        // Cleared for each row, so a lock from the row before cannot pass for a success in this
        // one.
        session.locked = false;
        model.lockScreen();
        // With a way to lock, the model asks and looks again after 1,500 ms, reached here as 1499
        // + 1. Without one there is no timer to wait for and the message comes directly.
        if (c.available) {
            ASSERT_TRUE(waitForTimer());
            pass(1499);
            QCoreApplication::processEvents();
            EXPECT_TRUE(toasts.isEmpty()) << "asked before 1.5 s";
            pass(1);
        }
        settle();
        EXPECT_EQ(titles(toasts), c.messages);
    }
}

TEST_F(QuickToolsModelTest, EmptyingTheTrashAsksFirstAndReportsWhatTheEngineRefused)
{
    TempHome home;
    // Folders are deleted only when nothing in them changed after they were
    // listed: the listing happens now.
    clock.setNow(QDateTime::currentDateTimeUtc());
    // Asked for only after the temporary home exists, because the folder is found relative to the
    // home.
    const QString trash = UserTrash::folder();
    // Makes four top-level entries: report.pdf, .hidden, the album folder and a link to a file
    // outside the home. It runs twice, as the first emptying takes them all.
    const auto fill = [&] {
        home.makeFile(QStringLiteral(".Trash/report.pdf"), 4096);
        home.makeFile(QStringLiteral(".Trash/.hidden"), 10);
        home.makeFile(QStringLiteral(".Trash/album/photo.jpg"), 8192);
        QFile::link(QStringLiteral("/etc/hostname"), trash + QStringLiteral("/link"));
    };
    // Hidden and System are needed for the count to be true: without them dot files and links that
    // lead nowhere would be missed, and a Trash that is not empty could look emptied.
    const auto left = [&] {
        return QDir(trash).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    fill();
    FeedbackSpy cleanups(&model, Feedback::Kind::cleanup);
    QSignalSpy asking(&model, &QuickToolsModel::confirmingTrashChanged);

    // Asked, cancelled: nothing goes.
    model.toggle(QuickTool::emptyTrash);
    // The tap only opens the question. Deletion takes a separate confirmEmptyTrash() while the
    // question is open.
    EXPECT_TRUE(model.confirmingTrash());
    model.cancelEmptyTrash();
    EXPECT_FALSE(model.confirmingTrash());
    model.confirmEmptyTrash(); // no question is open
    settle();
    EXPECT_EQ(left().size(), 4);
    // One change for opening and one for cancelling. The confirmation that came too late adds
    // none.
    EXPECT_EQ(asking.size(), 2);

    // Asked, confirmed: everything goes, the link's target stays, and the
    // message has the disk figures read again.
    QSignalSpy emptied(&model, &QuickToolsModel::feedback);
    model.toggle(QuickTool::emptyTrash);
    model.confirmEmptyTrash();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !emptied.isEmpty(); }, 30000));
    EXPECT_TRUE(left().isEmpty()) << left().join(' ').toStdString();
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/etc/hostname")));
    const Feedback done = emptied.first().first().value<Feedback>();
    EXPECT_EQ(done.kind, Feedback::Kind::cleanup);
    // A message is present only because nothing failed. With failures the feedback carries the
    // result without a message, as the next test checks.
    ASSERT_TRUE(done.message.has_value());
    EXPECT_EQ(done.message->shownTexts().first, QStringLiteral("Trash emptied"));

    // One item the user excluded: the engine leaves it and the report says so.
    fill();
    // Excludes the folder, so the engine refuses it while the other three entries are still
    // deleted.
    CoreSettings::whitelist.set({trash + QStringLiteral("/album")});
    // The spy already holds the first emptying, so the wait is for one more report than now and
    // not for just any.
    const qsizetype reports = cleanups.size();
    model.toggle(QuickTool::emptyTrash);
    model.confirmEmptyTrash();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cleanups.size() > reports; }, 30000));
    const RemoveResult result = cleanups.last().first().value<RemoveResult>();
    // Each failure is a pair of path and reason. The three deleted entries do not appear here.
    ASSERT_EQ(result.failed.size(), 1);
    EXPECT_EQ(result.failed.first().first, trash + QStringLiteral("/album"));
    EXPECT_EQ(left(), QStringList{QStringLiteral("album")});
}

// Emptying deletes for good, so it takes only what it can vouch for as the
// Trash's own entries: a Trash folder that is a link leads elsewhere and is
// not walked, and is never reported as an emptied Trash.
TEST_F(QuickToolsModelTest, EmptyingTheTrashTakesOnlyItsOwnEntriesAndSaysWhatItLeft)
{
    clock.setNow(QDateTime::currentDateTimeUtc());
    // Each case shapes the home with its own function and lists what must survive as raw bytes, so
    // names that are not text can be listed too.
    struct Case
    {
        const char *name;
        std::function<void(TempHome &)> make; // the home's Trash as the case has it
        QByteArrayList kept;                  // relative to the home
        QString reason;                       // of the one failure reported
    };
    const Case cases[] = {
        {"the Trash is a link to the documents",
         [](TempHome &home) {
             home.makeFile(QStringLiteral("Documents/thesis.pdf"), 4096);
             home.makeFile(QStringLiteral("Documents/notes/plan.txt"), 100);
             // The Trash folder has to go first, since a link cannot be made under a name that is
             // taken.
             ASSERT_TRUE(QDir(UserTrash::folder()).removeRecursively());
             ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("Documents")), UserTrash::folder()));
         },
         {"Documents/thesis.pdf", "Documents/notes/plan.txt"},
         QStringLiteral("The Trash (~/.Trash) is a link, not a folder — nothing in it was touched")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case and destroyed with it, so the home one case rearranges is not
        // seen by another.
        TempHome home;
        c.make(home);
        QSignalSpy emptied(&model, &QuickToolsModel::feedback);
        model.toggle(QuickTool::emptyTrash);
        model.confirmEmptyTrash();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !emptied.isEmpty(); }, 30000));
        for (const QByteArray &kept : c.kept) {
            const QByteArray native = QFile::encodeName(home.path()) + '/' + kept;
            struct stat st;
            // lstat() looks at the entry itself and does not follow it if it is a link. The paths
            // go through Documents directly, so they show whether the real files survived.
            EXPECT_EQ(::lstat(native.constData(), &st), 0) << kept.constData();
            ::unlink(native.constData()); // the temporary folder's clean-up cannot name it
        }
        EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral(".Trash/old.log"))));
        const Feedback done = emptied.first().first().value<Feedback>();
        EXPECT_EQ(done.kind, Feedback::Kind::cleanup);
        // A message would announce an emptied Trash. Its absence, with the one failure below,
        // makes the feedback a report of what was left.
        ASSERT_FALSE(done.message.has_value()) << "reported as an emptied Trash";
        ASSERT_EQ(done.result.failed.size(), 1);
        EXPECT_EQ(done.result.failed.first().second, c.reason);
    }
}

// An entry whose name is not text (a file trashed from a disk written under
// another encoding) is emptied with the rest: on a Linux home with the record
// the desktop keeps beside it. It is named readably in the Trash first, never
// over an entry that has that name already (kept here by the user's
// exclusion, so that it stays to be looked at).
TEST_F(QuickToolsModelTest, EmptyingTheTrashRemovesEntriesWhoseNamesAreNotText)
{
    clock.setNow(QDateTime::currentDateTimeUtc());
    // The two layouts differ in where the entries lie and in the records kept beside them, so the
    // same entries are tried in both.
    for (const bool linuxHome : {false, true}) {
        SCOPED_TRACE(linuxHome ? "Linux home" : "Mac home");
        // Optional so that the layout can be chosen while the home lives for just one round. The
        // Trash service is fetched afterwards, since it depends on the home in force.
        std::optional<TempHome> home;
        if (linuxHome)
            home.emplace(TempHome::LinuxLayout{});
        else
            home.emplace();
        const platform::Trash trash = UserTrash::service();
        ASSERT_TRUE(trash.ensureRoot().ok());
        const QByteArray items = QFile::encodeName(trash.itemsFolder());
        // By the freedesktop.org Trash specification, each entry under files/ has its record under
        // info/, named like the entry with .trashinfo added. It is used only for the Linux home.
        const QByteArray info = QFile::encodeName(trash.root()) + "/info/";
        // Uses system calls on raw bytes, because a QString cannot carry these names unchanged.
        // The length is checked so that a short write does not go unnoticed.
        const auto make = [](const QByteArray &path, const QByteArray &content) {
            const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
            ASSERT_GE(fd, 0) << path.constData();
            ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
            ::close(fd);
        };
        // The byte e9 alone is not valid UTF-8 and is read as the replacement character, encoded
        // ef bf bd. A readable name for the other file would therefore be exactly this one, which
        // forces the collision.
        const QByteArray taken = "caf\xef\xbf\xbd.txt"; // the name "caf\xe9.txt" reads as
        // The contents differ so that the end of the test can tell which of the two files is still
        // there under the shared name.
        make(items + "/caf\xe9.txt", "data");
        make(items + '/' + taken, "kept");
        // A folder with such a name, holding a file with another, so that the contents of a folder
        // are covered as well as top-level entries.
        ASSERT_EQ(::mkdir((items + "/d\xfcr").constData(), 0700), 0);
        make(items + "/d\xfcr/inner\xff.bin", "data");
        if (linuxHome) {
            for (const QByteArray &name : {QByteArray("caf\xe9.txt"), taken, QByteArray("d\xfcr")})
                make(info + name + ".trashinfo", "[Trash Info]\n");
        }
        const QString kept = QFile::decodeName(items + '/' + taken);
        CoreSettings::whitelist.set({kept});
        QSignalSpy emptied(&model, &QuickToolsModel::feedback);
        model.toggle(QuickTool::emptyTrash);
        model.confirmEmptyTrash();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !emptied.isEmpty(); }, 30000));
        // Cleared before the assertions, because a failing ASSERT leaves the test at once and the
        // exclusion would stay set for later ones.
        CoreSettings::whitelist.set({});
        const Feedback done = emptied.first().first().value<Feedback>();
        // The excluded file is the only failure, so the file and the folder with unreadable names
        // were both deleted.
        ASSERT_EQ(done.result.failed.size(), 1);
        EXPECT_EQ(done.result.failed.first().first, kept);
        const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        EXPECT_EQ(QDir(trash.itemsFolder()).entryList(all), QStringList{QFileInfo(kept).fileName()});
        QFile left(kept);
        ASSERT_TRUE(left.open(QIODevice::ReadOnly));
        // The old content shows that the renamed file was not moved over this one. The name alone
        // would look the same either way.
        EXPECT_EQ(left.readAll(), "kept");
        if (linuxHome) {
            // The records of deleted entries are gone with them, and the one belonging to the
            // excluded file stays.
            EXPECT_EQ(QDir(trash.root() + "/info").entryList(all),
                      QStringList{QFileInfo(kept).fileName() + ".trashinfo"});
        }
    }
}

TEST_F(QuickToolsModelTest, LidAwakeCheckRunsOnlyWhileTheFlagIsSet)
{
    FakeTools tools;
    FakeAdminShell::Scope admin;
    FeedbackSpy messages(&model, Feedback::Kind::toast);
    // A marker the fake pmset creates when it runs, which tells "was not asked" from "was asked
    // and answered".
    const QString ran = tools.path() + QStringLiteral("/pmset.ran");
    const auto pmset = [&](const char *line) {
        tools.add(QStringLiteral("pmset"), "touch '" + ran.toUtf8() + "'\necho ' " + line + "'\n");
    };
    // The flag is the stored note that the program itself turned the override on; flagAfter is
    // what it should be once the check has ended. The restore field asks for the override to be
    // undone instead of only reported.
    struct Case
    {
        const char *name;
        bool flag;
        const char *reports; // nullptr: no pmset at all
        bool restore;
        bool adminAccepts;
        bool flagAfter;
        QStringList messages;
    };
    // The flag is cleared when the override is gone, cannot be read for want of pmset, or has been
    // restored. It stays when the override is still on or the administrator declines. Tabs and a
    // single space both occur before the digit, so the parsing may not count on one separator.
    const Case cases[] = {
        {"flag not set", false, "SleepDisabled\t\t1", false, true, false, {}},
        {"override on at launch",
         true,
         "SleepDisabled\t\t1",
         false,
         true,
         true,
         {QStringLiteral("Lid-closed awake is still on")}},
        {"override gone", true, "SleepDisabled\t\t0", false, true, false, {}},
        {"no pmset", true, nullptr, false, true, false, {}},
        {"restore declined", true, "SleepDisabled 1", true, false, true, {}},
        {"restored", true, "SleepDisabled 1", true, true, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        QFile::remove(ran);
        // Without this the row that has no pmset would find the one left by the row before.
        QFile::remove(tools.path() + QStringLiteral("/pmset"));
        if (c.reports)
            pmset(c.reports);
        admin->accept = c.adminAccepts;
        // The line itself has nothing to act on here.
        admin->forcedStatus = platform::AdminResult::Status::ok;
        admin->lines.clear();
        ToolsSettings::lidAwakeByVesk.set(c.flag);
        model.checkLidAwake(c.restore);
        // The check runs on a worker, the administrator's answer on another.
        if (c.flag) {
            // Any of three effects can end a check, depending on the row: the flag cleared, a
            // message, or a line sent to the administrator. With the flag unset none is expected,
            // so that row only settles.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return !ToolsSettings::lidAwakeByVesk.get() || !messages.isEmpty() || !admin->lines.isEmpty(); },
                20000));
        }
        settle();
        // The flag goes only after the administrator's answer, which can come later than the line
        // that ended the first wait.
        if (c.restore && !c.flagAfter) {
            ASSERT_TRUE(QTest::qWaitFor([] { return !ToolsSettings::lidAwakeByVesk.get(); }, 10000));
        }
        // pmset runs exactly when the flag is set and the program exists: with the flag off, an
        // override that pmset would report is not even looked at.
        EXPECT_EQ(QFileInfo::exists(ran), c.flag && c.reports);
        EXPECT_EQ(ToolsSettings::lidAwakeByVesk.get(), c.flagAfter);
        EXPECT_EQ(titles(messages), c.messages);
        // The line is recorded when it is asked for, so the declined row expects it too. Only the
        // flag shows what the answer was.
        EXPECT_EQ(admin->lines,
                  c.restore ? QStringList{QStringLiteral("/usr/bin/pmset -a disablesleep 0")} : QStringList());
    }
}

TEST(QuickToolsOnABusTest, TwoKeepAwakeTapsInhibitThenGiveBack)
{
    PrivateMockBus bus({QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                        QStringLiteral("org.freedesktop.ScreenSaver")});
    ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
    // Takes two strings and returns an unsigned number, always 31 here, so the cookie can be
    // recognised in the log. UnInhibit below takes that number and returns nothing.
    ASSERT_TRUE(bus.addMethod(QStringLiteral("Inhibit"), QStringLiteral("ss"), QStringLiteral("u"),
                              QStringLiteral("ret = dbus.UInt32(31)")));
    ASSERT_TRUE(bus.addMethod(QStringLiteral("UnInhibit"), QStringLiteral("u"), QString(), QString()));
    // The real D-Bus client, pointed at the private bus, so the call itself is tested and not only
    // the model's bookkeeping. It is installed before the model is made.
    platform::DBusScreenSaver screenSaver(bus.address());
    platform::ScreenSaver::install(&screenSaver);
    QuickToolsModel model;
    model.toggle(QuickTool::keepAwake);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.isOn(QuickTool::keepAwake); }, 10000));
    EXPECT_EQ(model.awakeCookie(), 31u);
    model.toggle(QuickTool::keepAwake);
    // Off at once, without waiting for the bus. The release goes out in the background, which is
    // why the log is polled next.
    EXPECT_FALSE(model.isOn(QuickTool::keepAwake));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.callLog().contains(QStringLiteral("UnInhibit")); }, 10000));
    const QString log = bus.callLog();
    // Searched with its arguments, because the bare word "Inhibit" is also part of "UnInhibit".
    // The release has to come later in the log and carry the same 31.
    const qsizetype inhibit = log.indexOf(QStringLiteral("Inhibit \"VeskTests\" \"Pemmo保持亮屏\""));
    EXPECT_GE(inhibit, 0) << log.toStdString();
    EXPECT_GT(log.indexOf(QStringLiteral("UnInhibit 31")), inhibit) << log.toStdString();
    // The installed pointer refers to a local object, so it is withdrawn before the test returns
    // and later tests cannot reach it.
    platform::ScreenSaver::install(nullptr);
}
