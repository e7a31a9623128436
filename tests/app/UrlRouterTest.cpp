#include "app/Page.h"
#include "app/UrlRouter.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Every action writes one line; the table compares the lines.
struct RecordingRouter
{
    QStringList log;
    UrlRouter router{actions()};

    UrlRouter::Actions actions()
    {
        UrlRouter::Actions a;
        a.pageForLegacyId = [](const QString &id) -> std::optional<QString> {
            if (const std::optional<Page> page = Page::fromLegacyID(id))
                return page->rawValue();
            return std::nullopt;
        };
        a.navigate = [this](const QString &p) { log << "go " + p; };
        a.showMainWindow = [this] { log << "show"; };
        a.startJunkScan = [this] { log << "junkScan"; };
        a.runCheckup = [this] { log << "checkup"; };
        a.toggleNotch = [this] { log << "notch"; };
        a.handleFinderRequest = [this](const QString &u) { log << "finder " + u; };
        a.checkForUpdate = [this] { log << "update"; };
        a.showDuplicates = [this] { log << "duplicates"; };
        a.chatAppIds = [] { return QStringList{"com.tencent.xinWeChat", "com.tencent.qq"}; };
        a.selectChatApp = [this](const QString &id) { log << "chat " + id; };
        a.openDroppedApps = [this](const QList<QUrl> &urls) { log << QStringLiteral("dropped %1").arg(urls.size()); };
        return a;
    }
};

TEST(UrlRouterTest, RoutesTheFirstOwnUrlOfADelivery)
{
    struct Case
    {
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
        {{"vesk://page/chatFiles?x=1&app=com.tencent.qq&app=com.tencent.xinWeChat"}, {"go chatFiles", "chat com.tencent.qq", "show"}},
        {{"vesk://page/chatFiles?app=com.example.unknown"}, {"go chatFiles", "show"}},
        {{"vesk://page/chatFiles?app"}, {"go chatFiles", "show"}},
        {{"vesk://page/chatFiles?App=com.tencent.qq"}, {"go chatFiles", "show"}},
    };
    for (const Case &c : cases) {
        RecordingRouter r;
        r.router.dispatch(c.delivery);
        QCoreApplication::processEvents(); // the started tasks
        EXPECT_EQ(r.log, c.expected) << c.delivery.join(' ').toStdString();
    }
}

TEST(UrlRouterTest, ParsesUrlsAsWritten)
{
    const UrlRouter::Parts p = UrlRouter::parse("Vesk://Page/a/Large%20Files/?app=x%2Ey&flag");
    EXPECT_EQ(p.scheme, "Vesk");
    EXPECT_EQ(p.host, "Page");
    EXPECT_EQ(p.lastPathComponent, "Large Files");
    ASSERT_EQ(p.queryItems.size(), 2);
    EXPECT_EQ(p.queryItems[0].second, QStringLiteral("x.y"));
    EXPECT_EQ(p.queryItems[1].first, "flag");
    EXPECT_FALSE(p.queryItems[1].second.has_value());
    EXPECT_EQ(UrlRouter::parse("/Applications/A.app").scheme, QString());
}

} // namespace
