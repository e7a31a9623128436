/*
 * Drives Notifier through a real platform::NotificationCenter on a private bus and checks what a
 * click opens, what reaches the bus and what falls back to the console. A post yields an id
 * through the posted signal, the test bus emits an action for that id, and the recording targets
 * append what was opened to a log that the test compares in order. Replies and signals arrive
 * asynchronously, so each step waits on a condition before its result is read.
 */
#include "foundation/Notifier.h"
#include "platform/desktop/NotificationCenter.h"
#include "support/PrivateNotificationBus.h"

#include <QCoreApplication>
#include <QHash>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every console line printed while it lives.
class ConsoleLines
{
public:
    // The message handler is a plain function pointer and its lambda can capture nothing, so the
    // lines go to a static list. It outlives each object and must be emptied here. Two live
    // instances would share it.
    ConsoleLines()
    {
        s_lines.clear();
        m_previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { s_lines << text; });
    }
    // Puts back the handler that was active before, so instances must end in reverse order of
    // creation.
    ~ConsoleLines() { qInstallMessageHandler(m_previous); }
    const QStringList &lines() const { return s_lines; }

private:
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

// Targets that write what a click asks for, in order. Pages are named as the
// application names them: "aiSpace" is an old name of the junk page.
Notifier::Targets recordingTargets(QStringList &log)
{
    // The callbacks keep a reference to the caller's log, which must outlive every call made
    // through these targets.
    Notifier::Targets targets;
    targets.pageForLegacyId = [](const QString &id) -> std::optional<QString> {
        static const QHash<QString, QString> pages{
            {"aiSpace", "junk"}, {"junk", "junk"}, {"uninstaller", "uninstaller"}};
        const auto page = pages.constFind(id);
        // An id outside the table gives nullopt: "aiSpace" becomes "junk", while "nowhere" has no
        // page and the click is expected to log just "window".
        return page == pages.constEnd() ? std::nullopt : std::optional<QString>(*page);
    };
    targets.navigate = [&log](const QString &page) { log << "page:" + page; };
    targets.showRemovedAppLeftovers = [&log](const QString &path) { log << "review:" + path; };
    targets.showMainWindow = [&log] { log << "window"; };
    return targets;
}

// Returns the id carried by the first posted signal, or 0 when none arrives within 10 seconds. The
// spy exists before post() because the signal may be emitted during that call; wait() alone would
// then miss it and time out.
uint postAndWait(Notifier &notifier, const QString &category, const Notifier::UserInfo &info)
{
    QSignalSpy posted(&notifier, &Notifier::posted);
    notifier.post("Title", "Body", category, info);
    if (posted.isEmpty() && !posted.wait(10000))
        return 0;
    return posted.first().first().toUInt();
}

} // namespace

TEST(NotifierTest, ClicksOnAPrivateBusOpenWhatTheNotificationNames)
{
    PrivateNotificationBus bus;
    ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
    platform::NotificationCenter center(bus.address());
    Notifier notifier(center, true);
    QStringList log;
    notifier.setTargets(recordingTargets(log));
    notifier.setUp();

    struct Case
    {
        const char *name;
        QString category;
        Notifier::UserInfo info;
        QString action;
        QStringList expected;
    };
    const Case cases[] = {
        {"legacy page", {}, {{"veskPage", "aiSpace"}}, "default", {"page:junk", "window"}},
        {"leftover notice",
         "LEFTOVER",
         {{"removedApp", "/Applications/Old.app"}, {"veskPage", "uninstaller"}},
         "CLEAN",
         {"review:/Applications/Old.app", "page:uninstaller", "window"}},
        {"neither key", {}, {}, "default", {"window"}},
        {"unknown page", {}, {{"veskPage", "nowhere"}}, "default", {"window"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        const uint id = postAndWait(notifier, c.category, c.info);
        ASSERT_NE(id, 0u);
        ASSERT_TRUE(bus.emitActionInvoked(id, c.action));
        // "window" is the last entry expected in every case, so once it appears the earlier
        // entries are in the log too and the exact comparison can follow.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !log.isEmpty() && log.last() == "window"; }, 30000));
        EXPECT_EQ(log, c.expected);
    }
    EXPECT_TRUE(bus.callLog().contains("CLEAN")) << bus.callLog().toStdString();
    EXPECT_TRUE(bus.callLog().contains("sound-name"));
    EXPECT_TRUE(bus.callLog().contains("Notify \"Pemmo\"")) << "sent under the name the window shows";

    // Closed notifications are forgotten; other applications' clicks are not ours.
    const qsizetype shown = notifier.shownCount();
    ASSERT_TRUE(bus.emitClosed(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifier.shownCount() == shown - 1; }, 30000));
    log.clear();
    ASSERT_TRUE(bus.emitActionInvoked(1, "default"));
    // Id 999 stands for a notification this notifier never posted; id 1 was closed above.
    ASSERT_TRUE(bus.emitActionInvoked(999, "default"));
    // A click on a notification of ours, sent after them on the same bus,
    // arrives after them: once it has been handled, so have they.
    const uint sentinel = postAndWait(notifier, {}, {{"veskPage", "aiSpace"}});
    ASSERT_NE(sentinel, 0u);
    ASSERT_TRUE(bus.emitActionInvoked(sentinel, "default"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains("page:junk") && log.last() == "window"; }, 30000));
    EXPECT_EQ(log, (QStringList{"page:junk", "window"})) << "the other clicks opened nothing";
}

TEST(NotifierTest, WithoutTheServiceOrTheInstalledProgramAPostIsAConsoleLine)
{
    struct Case
    {
        const char *name;
        QString busAddress; // one where no bus listens, or a bus without the daemon
        bool installedProgram;
    };
    PrivateNotificationBus daemonless; // no call may reach its daemon
    const Case cases[] = {
        {"no session bus", "unix:path=/nonexistent/bus", true},
        {"not the installed program", daemonless.address(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        platform::NotificationCenter center(c.busAddress);
        Notifier notifier(center, c.installedProgram);
        QStringList log;
        notifier.setTargets(recordingTargets(log));
        notifier.setUp();
        // Installed after setUp(), so only what is printed from the post onwards is collected.
        ConsoleLines console;
        // postAndWait gives 0 both for a signal carrying 0 and for no signal at all, so the
        // console line checked next is what proves the fallback ran.
        EXPECT_EQ(postAndWait(notifier, {}, {{"veskPage", "junk"}}), 0u);
        EXPECT_TRUE(console.lines().contains("[notify] Title Body")) << console.lines().join('\n').toStdString();
    }
    EXPECT_FALSE(daemonless.callLog().contains("Notify"));
}

// A body from outside (a program's name, a file's) is shown as written: a
// service that reads markup in bodies gets it escaped, one that does not
// gets it as it is.
TEST(NotifierTest, ABodyIsShownAsWrittenWhetherTheServiceReadsMarkupOrNot)
{
    const struct
    {
        const char *name;
        QString capabilities;
        bool markup;
        const char *sent;
    } cases[] = {
        {"reads markup", {}, true, "&lt;b&gt;Steam&lt;/b&gt; &amp; co"},
        {"plain text only", QStringLiteral("body actions"), false, "<b>Steam</b> & co"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PrivateNotificationBus bus(c.capabilities);
        ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
        platform::NotificationCenter center(bus.address());
        // The optional stays empty until the service's capabilities are known; notifying before
        // that would leave the expected form of the body undecided.
        ASSERT_TRUE(QTest::qWaitFor([&] { return center.readsBodyMarkup().has_value(); }, 30000));
        EXPECT_EQ(*center.readsBodyMarkup(), c.markup);
        QObject context;
        uint id = 0;
        center.notify(QStringLiteral("New background item"), QStringLiteral("<b>Steam</b> & co"), {}, &context,
                      [&id](uint shown) { id = shown; });
        // A nonzero id means the service has answered the call, so its log can be searched for the
        // body.
        ASSERT_TRUE(QTest::qWaitFor([&] { return id != 0; }, 30000));
        // The match also tells one escaping from two: "<b>" must be sent as "&lt;b&gt;", and a
        // second pass would turn it into "&amp;lt;b&amp;gt;", which does not contain the expected
        // text.
        EXPECT_TRUE(bus.callLog().contains(QString::fromUtf8(c.sent))) << bus.callLog().toStdString();
    }
}
