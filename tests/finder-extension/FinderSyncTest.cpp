// The file manager's menu: which entries it shows, which folder and items a
// request is about, what is copied and which request URL goes out.
#include "finder-extension/FinderSync.h"
#include "finder-extension/FinderHost.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// Records what the menu asks of the desktop; "/Applications" lies in the
// fixture's system root.
class RecordingHost : public FinderHost
{
public:
    // Takes only the system root's path from the fixture, so that path has to be ready before the
    // host is built.
    explicit RecordingHost(const TempHome &home)
        : m_systemRoot(home.systemRoot())
    {
    }
    void setClipboardText(const QString &text) override { clipboard = text; }
    void openURL(const QUrl &url) override { opened.append(url); }
    bool exists(const QString &path) const override
    {
        // "/Applications/iTerm.app" is looked up below the system root, so an application
        // installed on the test machine can't change the menu. Other paths, such as those in the
        // temporary home, are checked as they are.
        return FinderHost::exists(path.startsWith(QLatin1String("/Applications/")) ? m_systemRoot + path : path);
    }

    // Empty until something is copied, which keeps "nothing copied" apart from "an empty text
    // copied".
    std::optional<QString> clipboard;
    QList<QUrl> opened;

private:
    QString m_systemRoot;
};

QList<QUrl> urls(const QStringList &paths)
{
    QList<QUrl> list;
    for (const QString &path : paths)
        list.append(QUrl::fromLocalFile(path));
    return list;
}

// Decodes the value fully, so a path can be compared with its plain spelling even if the URL
// escapes it. A missing item gives an empty string.
QString query(const QUrl &url, const char *name)
{
    return QUrlQuery(url).queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
}

// Lists the tags of one menu level only. Entries that merely open a submenu show up as 0.
QList<int> tags(const QList<FinderSync::MenuItem> &items)
{
    QList<int> list;
    for (const FinderSync::MenuItem &item : items)
        list.append(item.tag);
    return list;
}

class FinderSyncTest : public ::testing::Test
{
protected:
    // The home is declared before the host because members are built in this order and the host
    // reads the home's system root.
    TempHome home;
    RecordingHost host{home};
    QString path(const QString &relative) const { return home.filePath(relative); }
};

TEST_F(FinderSyncTest, FolderOfARequest)
{
    home.makeDir(QStringLiteral("Proj"));
    home.makeFile(QStringLiteral("Proj/a.txt"));
    home.makeDir(QStringLiteral("Apps/X.app/Contents"));
    home.makeDir(QStringLiteral("Shown"));
    home.makeDir(QStringLiteral("Other"));
    // A selected folder stands for itself, while a file, a bundle or an item that doesn't exist
    // gives its parent. With two items the first decides: a.txt gives Proj, although Other is a
    // folder. The shown folder serves when nothing is selected, and the root stays "/" as it has
    // no parent.
    const struct
    {
        const char *name;
        QStringList selected;
        QString shown;
        std::optional<QString> dir;
    } cases[] = {
        {"folder", {path("Proj")}, {}, path("Proj")},
        {"file", {path("Proj/a.txt")}, {}, path("Proj")},
        {"application bundle", {path("Apps/X.app")}, {}, path("Apps")},
        {"unreadable item", {path("Proj/gone")}, {}, path("Proj")},
        {"nothing, folder shown", {}, path("Shown"), path("Shown")},
        {"nothing and no folder", {}, {}, std::nullopt},
        {"two items", {path("Proj/a.txt"), path("Other")}, {}, path("Proj")},
        {"root", {QStringLiteral("/")}, {}, QStringLiteral("/")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.opened.clear();
        FinderSync finder(host, urls(c.selected), c.shown.isEmpty() ? QUrl() : QUrl::fromLocalFile(c.shown));
        EXPECT_EQ(finder.targetDirectory(), c.dir);
        // Every folder-based request names that folder, or none goes out.
        for (const int tag : {2, 22, 24})
            finder.run(tag);
        // Without a folder the three requests above must be dropped, not sent with an empty dir.
        if (!c.dir) {
            EXPECT_TRUE(host.opened.isEmpty());
            continue;
        }
        // The URLs arrive in the order the tags were run: 2 is the new Markdown file, 22 the
        // terminal and 24 the analysis.
        ASSERT_EQ(host.opened.size(), 3);
        for (const QUrl &url : host.opened)
            EXPECT_EQ(query(url, "dir"), *c.dir) << url.toString().toStdString();
        EXPECT_EQ(host.opened[0].path(), QStringLiteral("/newfile"));
        EXPECT_EQ(query(host.opened[0], "type"), QStringLiteral("md"));
        EXPECT_EQ(host.opened[1].path(), QStringLiteral("/terminal"));
        EXPECT_EQ(query(host.opened[1], "app"), QStringLiteral("terminal"));
        EXPECT_EQ(host.opened[2].path(), QStringLiteral("/analyze"));
    }
}

TEST_F(FinderSyncTest, EveryNewDocumentSendsItsType)
{
    home.makeDir(QStringLiteral("Docs"));
    FinderSync finder(host, urls({path("Docs")}), QUrl());
    // Tags 1 to 7 each send one request, so the list of types also fixes which tag stands for
    // which document.
    for (int tag = 1; tag <= 7; ++tag)
        finder.run(tag);
    QStringList types;
    for (const QUrl &url : std::as_const(host.opened))
        types.append(query(url, "type"));
    EXPECT_EQ(types, (QStringList{"txt", "md", "rtf", "json", "html", "docx", "xlsx"}));
}

TEST_F(FinderSyncTest, UninstallNamesTheFirstApplicationBundle)
{
    home.makeDir(QStringLiteral("Applications/X.app/Contents"));
    home.makeDir(QStringLiteral("Applications/Y.APP/Contents"));
    home.makeFile(QStringLiteral("a.txt"));
    home.makeFile(QStringLiteral(".local/share/applications/org.example.Paint.desktop"));
    // An app without a value means that the uninstall entry has to be absent. The bundle is found
    // although the text file comes first in the selection, "Y.APP" is refused because the
    // extension is matched by case, and a folder that is merely shown is not taken for an
    // application.
    const struct
    {
        const char *name;
        QStringList selected;
        QString shown;
        std::optional<QString> app;
    } cases[] = {
        {"bundle and text file", {path("a.txt"), path("Applications/X.app")}, {}, path("Applications/X.app")},
        {"upper-case extension", {path("Applications/Y.APP")}, {}, std::nullopt},
        // A desktop without bundles names its applications by desktop entries.
        {"desktop entry",
         {path("a.txt"), path(".local/share/applications/org.example.Paint.desktop")},
         {},
         path(".local/share/applications/org.example.Paint.desktop")},
        {"background of Applications", {}, path("Applications"), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.opened.clear();
        FinderSync finder(host, urls(c.selected), c.shown.isEmpty() ? QUrl() : QUrl::fromLocalFile(c.shown));
        // The uninstall entry sits in the last top-level item, the submenu titled Pemmo.
        const QList<int> own = tags(finder.buildMenu().items.last().submenu);
        EXPECT_EQ(own.contains(25), c.app.has_value());
        // Running the tag directly has to follow the same rule as the menu: without an application
        // nothing goes out, even though the tag itself is valid. With one, run and handleAction
        // each open a URL, hence two.
        finder.run(25);
        finder.handleAction(25);
        if (!c.app) {
            EXPECT_TRUE(host.opened.isEmpty());
            continue;
        }
        ASSERT_EQ(host.opened.size(), 2);
        EXPECT_EQ(host.opened[0].path(), QStringLiteral("/uninstall"));
        EXPECT_EQ(query(host.opened[0], "app"), *c.app);
    }
}

TEST_F(FinderSyncTest, CopiesPathsAndNames)
{
    // Tag 20 copies whole paths and tag 21 only names, one per line and without escaping spaces or
    // Chinese characters. The trailing slash of "/home/me/Dir/" doesn't empty the name: it still
    // gives "Dir". With nothing selected the shown folder is copied.
    const struct
    {
        const char *name;
        int tag;
        QStringList selected;
        QString shown;
        QString text;
    } cases[] = {
        {"three paths",
         20,
         {"/home/me/a.txt", "/home/me/b c", "/home/me/项目"},
         {},
         "/home/me/a.txt\n/home/me/b c\n/home/me/项目"},
        {"one name", 21, {"/home/me/a.txt"}, {}, "a.txt"},
        {"names of two", 21, {"/home/me/a.txt", "/home/me/Dir/"}, {}, "a.txt\nDir"},
        {"folder shown", 20, {}, "/home/me/Shown", "/home/me/Shown"},
        {"no items", 20, {}, {}, ""},
        {"no items, names", 21, {}, {}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.clipboard.reset();
        FinderSync finder(host, urls(c.selected), c.shown.isEmpty() ? QUrl() : QUrl::fromLocalFile(c.shown));
        finder.run(c.tag);
        // The optional must hold a value, so the two cases without items pass only if an empty
        // text was really copied.
        EXPECT_EQ(host.clipboard, c.text);
        EXPECT_TRUE(host.opened.isEmpty());
    }
}

TEST_F(FinderSyncTest, HiddenFilesRequestHasNoQuery)
{
    // Neither an item nor a folder is given, yet the request goes out, unlike the folder-based
    // ones.
    FinderSync finder(host, {}, QUrl());
    finder.run(26);
    ASSERT_EQ(host.opened.size(), 1);
    // Comparing the whole encoded URL fixes the scheme, host and path that the receiver has to
    // recognise.
    EXPECT_EQ(QString::fromLatin1(host.opened[0].toEncoded()), QStringLiteral("vesk://finder/hidden"));
    EXPECT_FALSE(host.opened[0].hasQuery());
}

TEST_F(FinderSyncTest, TagsOutsideTheTableDoNothing)
{
    home.makeDir(QStringLiteral("Proj"));
    FinderSync finder(host, urls({path("Proj")}), QUrl());
    // These are the edges of the table: 0 and -1 lie below it, 8 and 19 bound the gap between the
    // new documents and the other actions, and 27 follows the last one. 0 is also the tag carried
    // by submenu items, so choosing one of those must do nothing.
    for (const int tag : {0, 8, 19, 27, -1}) {
        SCOPED_TRACE(tag);
        finder.run(tag);
        finder.handleAction(tag);
        EXPECT_FALSE(FinderSync::action(tag).has_value());
    }
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_FALSE(host.clipboard.has_value());
}

TEST_F(FinderSyncTest, ITermOnlyFromTheSystemApplicationsFolder)
{
    home.makeDir(QStringLiteral("Proj"));
    home.makeDir(QStringLiteral("Applications/iTerm.app/Contents"));
    {
        SCOPED_TRACE("only in ~/Applications");
        FinderSync finder(host, urls({path("Proj")}), QUrl());
        EXPECT_EQ(tags(finder.buildMenu().items), (QList<int>{0, 20, 21, 22, 0}));
        // Hiding the entry is not enough: the tag is run anyway and must open nothing.
        finder.run(23);
        EXPECT_TRUE(host.opened.isEmpty());
    }
    {
        SCOPED_TRACE("in /Applications");
        // The folder is made below the fixture's system root, where the host looks up
        // "/Applications/" paths. A new finder is built afterwards, so the result doesn't depend
        // on when the lookup is made.
        QDir().mkpath(home.systemPath(QStringLiteral("/Applications/iTerm.app/Contents")));
        FinderSync finder(host, urls({path("Proj")}), QUrl());
        EXPECT_EQ(tags(finder.buildMenu().items), (QList<int>{0, 20, 21, 22, 23, 0}));
        finder.run(23);
        // The first block opened nothing, so this single URL comes from the run just above.
        ASSERT_EQ(host.opened.size(), 1);
        EXPECT_EQ(host.opened[0].path(), QStringLiteral("/terminal"));
        EXPECT_EQ(query(host.opened[0], "app"), QStringLiteral("iterm"));
        EXPECT_EQ(query(host.opened[0], "dir"), path("Proj"));
    }
}

TEST_F(FinderSyncTest, MenuForItemsAndBackgroundOnly)
{
    FinderSync finder(host, {}, QUrl::fromLocalFile(home.path()));
    // Kinds 0 and 1 get the same menu; 2 and 3 below get none at all, not an empty one.
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        const std::optional<FinderSync::Menu> menu = finder.menuForMenuKind(kind);
        ASSERT_TRUE(menu.has_value());
        EXPECT_TRUE(menu->title.isEmpty());
        // The new-document submenu, tags 20 to 22 and the Pemmo submenu make five; iTerm would be
        // a sixth, but it is not installed here.
        ASSERT_EQ(menu->items.size(), 5);
        EXPECT_EQ(tags(menu->items.first().submenu), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(menu->items.last().title, QStringLiteral("Pemmo"));
        // Tag 25 is left out because the shown home folder is no application.
        EXPECT_EQ(tags(menu->items.last().submenu), (QList<int>{24, 26}));
    }
    EXPECT_FALSE(finder.menuForMenuKind(2).has_value());
    EXPECT_FALSE(finder.menuForMenuKind(3).has_value());
}

TEST(FinderSyncLanguage, FirstPreferredLanguageDecides)
{
    // Only the first language counts: "en-CN" gives English although Chinese comes second, and its
    // region plays no part. An empty list counts as Chinese.
    const struct
    {
        QStringList languages;
        bool chinese;
    } cases[] = {
        {{"zh-Hant-TW", "en-US"}, true},
        {{"en-CN", "zh-Hans-CN"}, false},
        {{}, true},
        {{"ZH-CN"}, false}, // the prefix test is exact
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.languages.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(FinderSync::isChinese(c.languages), c.chinese);
    }
}

TEST(FinderSyncTable, ActionTable)
{
    QList<int> all;
    for (const FinderSync::ActionInfo &info : FinderSync::actions())
        all.append(static_cast<int>(info.action));
    // The numbers are what menu items carry and run receives, so renumbering an action would break
    // both the menu and the requests.
    EXPECT_EQ(all, (QList<int>{1, 2, 3, 4, 5, 6, 7, 20, 21, 22, 23, 24, 25, 26}));
    const FinderSync::ActionInfo &hidden = FinderSync::info(FinderSync::Action::hiddenFiles);
    EXPECT_EQ(hidden.englishTitle, QStringLiteral("Show / Hide Hidden Files"));
    EXPECT_EQ(hidden.chineseTitle, QStringLiteral("显示 / 隐藏隐藏文件"));
    // The file managers' entries: every action once, in its submenu.
    QStringList submenus;
    for (const auto &entry : FinderSync::fileManagerEntries())
        submenus.append(QString::number(entry.tag) + QLatin1Char(':') + entry.submenu);
    // The submenu's title follows the language of the machine running the test, so the expected
    // text is chosen the same way.
    const QString newFile = FinderSync::isChineseUI() ? QStringLiteral("新建文件") : QStringLiteral("New File");
    EXPECT_EQ(submenus.first(), QStringLiteral("1:") + newFile);
    // Skips the seven new-document entries. An empty name after the colon means that the entry
    // stands at the top level, as 20 to 23 do.
    EXPECT_EQ(submenus.mid(7), (QStringList{"20:", "21:", "22:", "23:", "24:Pemmo", "25:Pemmo", "26:Pemmo"}));
}

} // namespace
