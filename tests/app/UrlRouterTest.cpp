/*
 * Checks how a delivery of URL strings becomes an ordered run of application commands. Each table
 * case gets its own registry of recording commands and a router over it, dispatches one delivery,
 * and compares the log with the expected lines. The commands run as tasks that dispatch starts, so
 * events must be processed before the log is read. A second test checks the URL splitting alone,
 * with no registry.
 */
#include "app/UrlRouter.h"
#include "app/Page.h"
#include "foundation/CommandRegistry.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Every command the router runs writes one line; the table compares the lines.
struct RecordingRouter
{
    QStringList log;
    CommandRegistry commands;
    // Must stay declared after log and commands: members are built in declaration order, and
    // fill() uses the registry while this one is initialised. The commands also capture this, so a
    // copied or moved recorder would still write to the old one's log.
    UrlRouter router{fill(commands)};

    const CommandRegistry &fill(CommandRegistry &registry)
    {
        const auto add = [&registry](const QString &id, Command::Invoke invoke) {
            registry.add({id, QString(), QString(), QString(), std::nullopt, std::move(invoke)});
        };
        for (Page page : Page::allCases())
            add("p." + page.rawValue(), [this, page](const QVariant &) { log << "go " + page.rawValue(); });
        // Keeps only the pointer, so the text must outlive the registry; string literals do.
        const auto line = [this](const char *text) { return [this, text](const QVariant &) { log << text; }; };
        add("a.open", line("show"));
        add("junk.scan", line("junkScan"));
        add("checkup.run", line("checkup"));
        add("notch.toggle", line("notch"));
        add("finder.request", [this](const QVariant &u) { log << "finder " + u.toString(); });
        add("update.check", line("update"));
        add("storage.duplicates", line("duplicates"));
        // Like the program's, it takes only the supported applications.
        add("chat.select", [this](const QVariant &id) {
            // A refused id leaves no line, so the log cannot tell a refusal here from a router
            // that never ran the command.
            if (QStringList{"com.tencent.xinWeChat", "com.tencent.qq"}.contains(id.toString()))
                log << "chat " + id.toString();
        });
        // Only the count is logged; a variant that cannot convert to a list of QUrl would show as
        // "dropped 0".
        add("apps.openDropped", [this](const QVariant &urls) {
            log << QStringLiteral("dropped %1").arg(urls.value<QList<QUrl>>().size());
        });
        return registry;
    }
};

TEST(UrlRouterTest, RoutesTheFirstOwnUrlOfADelivery)
{
    struct Case
    {
        // Plain strings, because QUrl would lower the case of scheme and host that some cases
        // depend on.
        QStringList delivery;
        QStringList expected;
    };
    const QList<Case> cases{
        {{"vesk://clean"}, {"go dashboard", "show", "junkScan"}},
        {{"pemmo://junk"}, {"go junk", "show", "junkScan"}},
        {{"dravelin://scan"}, {"go dashboard", "show", "checkup"}},
        {{"vantrel://notch"}, {"notch"}},
        {{"vesk://update"}, {"go settings", "show", "update"}},
        {{"vesk://uninstall"}, {"go uninstaller", "show"}},
        {{"vesk://finder/newfile?dir=%2Ftmp"}, {"finder vesk://finder/newfile?dir=%2Ftmp"}},
        {{"vesk://nothing"}, {"show"}},
        {{"vesk:"}, {"show"}},
        // Schemes and hosts are compared exactly.
        {{"VESK://clean"}, {"dropped 1", "show"}},
        {{"vesk://Clean"}, {"show"}},
        // Only the first own URL counts; the rest of the delivery is ignored.
        {{"vesk://junk", "vesk://update"}, {"go junk", "show", "junkScan"}},
        {{"file:///Applications/A.app", "vesk://scan"}, {"go dashboard", "show", "checkup"}},
        {{"file:///Applications/A.app", "file:///Applications/B.app"}, {"dropped 2", "show"}},
        // Pages: older identifiers, the duplicates view, the chat application.
        {{"vesk://page/largeFiles"}, {"go largeFiles", "show"}},
        {{"vesk://page/duplicates"}, {"go largeFiles", "duplicates", "show"}},
        {{"vesk://page/changeGuard"}, {"go security", "show"}},
        {{"vesk://page/shortcuts"}, {"go system", "show"}},
        {{"vesk://page/Junk"}, {"show"}},
        {{"vesk://page/chatFiles?app=com.tencent.xinWeChat"}, {"go chatFiles", "chat com.tencent.xinWeChat", "show"}},
        {{"vesk://page/unknownPage?app=com.tencent.qq"}, {"chat com.tencent.qq", "show"}},
        {{"vesk://page/chatFiles?x=1&app=com.tencent.qq&app=com.tencent.xinWeChat"},
         {"go chatFiles", "chat com.tencent.qq", "show"}},
        {{"vesk://page/chatFiles?app=com.example.unknown"}, {"go chatFiles", "show"}},
        {{"vesk://page/chatFiles?app"}, {"go chatFiles", "show"}},
        {{"vesk://page/chatFiles?App=com.tencent.qq"}, {"go chatFiles", "show"}},
    };
    for (const Case &c : cases) {
        RecordingRouter r;
        r.router.dispatch(c.delivery);
        QCoreApplication::processEvents(); // the started tasks
        // List equality covers order and length, so an extra, missing or misplaced command fails
        // the case.
        EXPECT_EQ(r.log, c.expected) << c.delivery.join(' ').toStdString();
    }
}

TEST(UrlRouterTest, ParsesUrlsAsWritten)
{
    // Capitals in scheme and host survive, while "/a/Large%20Files/" yields "Large Files": the
    // trailing slash is ignored and the escape decoded.
    const UrlRouter::Parts p = UrlRouter::parse("Vesk://Page/a/Large%20Files/?app=x%2Ey&flag");
    EXPECT_EQ(p.scheme, "Vesk");
    EXPECT_EQ(p.host, "Page");
    EXPECT_EQ(p.lastPathComponent, "Large Files");
    ASSERT_EQ(p.queryItems.size(), 2);
    EXPECT_EQ(p.queryItems[0].second, QStringLiteral("x.y"));
    EXPECT_EQ(p.queryItems[1].first, "flag");
    // A key without "=" has no value at all, which differs from an empty one.
    EXPECT_FALSE(p.queryItems[1].second.has_value());
    EXPECT_EQ(UrlRouter::parse("/Applications/A.app").scheme, QString());
}

} // namespace
