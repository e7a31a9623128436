// Requests of the file manager's context menu: which folders may receive a new
// file, the names and contents of new files, and what each command hands on.
#include "app/FinderRequest.h"
#include "foundation/CommandRegistry.h"
#include "foundation/Defaults.h"
#include "platform/desktop/FileViewer.h"
#include "platform/files/OpenFolder.h"
#include "platform/processes/Terminal.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A file that can't be opened gives the text "<missing>" instead of an empty array, so a test of
// an empty template (txt, 0 bytes) can't pass just because no file was created.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Records what a request causes instead of letting it reach the desktop: reveals, terminal
// launches, command calls and toasts each land in a list that the tests compare. The lists keep
// the order of arrival and grow over all requests of one test, so a test that expects an exact
// list must clear it or count what came before.
class FinderRequestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setLanguage("en");
        platform::setRevealHandler([this](const QString &path) { revealed << path; });
        // Folder and application are joined with '|', so one string comparison checks both and an
        // entry reads like "/folder|/app path".
        platform::setTerminalHandler(
            [this](const QString &folder, const QString &app) { terminals << (folder + QLatin1Char('|') + app); });
        // Only the id and the callback matter here; the other fields of the command stay blank.
        const auto add = [this](const QString &id, Command::Invoke invoke) {
            commands.add({id, QString(), QString(), QString(), std::nullopt, std::move(invoke)});
        };
        // The page is captured by value because the callback runs long after this loop variable is
        // gone.
        for (const QString page : {"diskMap", "uninstaller"})
            add("p." + page, [this, page](const QVariant &) { calls << "navigate " + page; });
        add("a.open", [this](const QVariant &) { calls << QStringLiteral("show"); });
        add("apps.uninstall", [this](const QVariant &app) { calls << QStringLiteral("uninstall ") + app.toString(); });
        add("storage.openMap", [this](const QVariant &folder) { calls << QStringLiteral("map ") + folder.toString(); });
        add("t.hiddenFiles", [this](const QVariant &) { calls << QStringLiteral("hidden"); });
    }
    // The handlers and the defaults are shared by the whole process. Both handlers capture this
    // fixture, so they must be emptied before it is destroyed, and the language is removed so that
    // it doesn't leak into the next test.
    void TearDown() override
    {
        platform::setRevealHandler({});
        platform::setTerminalHandler({});
        Defaults::shared().remove(QStringLiteral("language"));
    }
    static void setLanguage(const char *lang)
    {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
    }

    void request(const QString &command, const QString &query)
    {
        FinderRequest::handle(QStringLiteral("vesk://finder/") + command + QLatin1Char('?') + query, commands,
                              [this](const Toast &toast) { toasts << toast; });
    }
    // Percent-encodes the whole path, slashes included, so "/usr" becomes "dir=%2Fusr" and no
    // character of a folder name can end the value early.
    static QString dir(const QString &path)
    {
        return QStringLiteral("dir=") + QString::fromUtf8(QUrl::toPercentEncoding(path));
    }

    TempHome home;
    CommandRegistry commands;
    QStringList revealed, terminals, calls;
    QList<Toast> toasts;
};

TEST_F(FinderRequestTest, NewFileTakesTheFirstFreeNameOfTheCurrentLanguage)
{
    struct Case
    {
        const char *lang;
        const char *type;
        QStringList existing;
        QString created;
    };
    // With two English names taken, the next number is 3. The same files leave the Chinese name
    // free, and a taken .txt doesn't block the .md of the same name. Numbering starts at 2, after
    // the name without a number.
    const QList<Case> cases = {
        {"en", "txt", {"Untitled.txt", "Untitled 2.txt"}, "Untitled 3.txt"},
        {"zh", "txt", {"Untitled.txt", "Untitled 2.txt"}, "未命名.txt"},
        {"en", "md", {"Untitled.txt"}, "Untitled.md"},
        {"zh", "md", {"未命名.md"}, "未命名 2.md"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.created.toStdString());
        // Each case gets its own folder, case0 to case3; in a shared one, files left by earlier
        // cases would take names and shift the expected number.
        const QString folder = home.makeDir(QStringLiteral("Desktop/case%1").arg(n++));
        for (const QString &name : c.existing)
            home.makeFile(QDir(home.path()).relativeFilePath(folder + QLatin1Char('/') + name));
        setLanguage(c.lang);
        revealed.clear();
        request(QStringLiteral("newfile"), dir(folder) + QStringLiteral("&type=") + QString::fromLatin1(c.type));
        // The reveal is compared as a string, so the expected path has its links resolved too; a
        // temporary folder may itself be reached through one.
        const QString expected = QDir(folder).canonicalPath() + QLatin1Char('/') + c.created;
        EXPECT_TRUE(QFile::exists(expected));
        EXPECT_EQ(revealed, QStringList{expected});
        EXPECT_TRUE(toasts.isEmpty());
    }
}

TEST_F(FinderRequestTest, RefusedFoldersEndSilently)
{
    const QString outside = QDir(home.systemRoot()).canonicalPath(); // a folder outside the home
    home.makeDir(QStringLiteral("Desktop"));
    // Both links lie inside the home but lead out of it, so a check of the path's text alone would
    // let them through.
    QFile::link(QStringLiteral("/etc"), home.filePath(QStringLiteral("Desktop/etc")));
    QFile::link(outside, home.filePath(QStringLiteral("Desktop/away")));
    // A folder x does exist in the home, so "dir=x" can't be refused merely because nothing of
    // that name is there: the path is relative. The system's Library/Caches is created below for
    // the same reason.
    home.makeDir(QStringLiteral("x"));
    QDir(home.systemRoot()).mkpath(QStringLiteral("Library/Caches"));

    // The first six name folders outside the home, directly, through a link or through "..". The
    // rest are malformed: a relative path, a dir without a value, no type, and a type without a
    // value. The last two use the allowed Desktop, so only the type can be the reason for refusing
    // them.
    const QStringList queries = {
        dir(QStringLiteral("/usr")) + QStringLiteral("&type=txt"),
        dir(QStringLiteral("/etc")) + QStringLiteral("&type=txt"),
        dir(home.filePath(QStringLiteral("Desktop/etc"))) + QStringLiteral("&type=txt"),
        dir(home.filePath(QStringLiteral("Desktop/away"))) + QStringLiteral("&type=txt"),
        dir(home.systemPath(QStringLiteral("/Library/Caches"))) + QStringLiteral("&type=txt"),
        dir(QDir(home.path()).filePath(QStringLiteral(".."))) + QStringLiteral("&type=txt"),
        QStringLiteral("dir=x&type=txt"),
        QStringLiteral("dir&type=txt"),
        dir(home.filePath(QStringLiteral("Desktop"))),
        dir(home.filePath(QStringLiteral("Desktop"))) + QStringLiteral("&type"),
    };
    for (const QString &query : queries) {
        SCOPED_TRACE(query.toStdString());
        request(QStringLiteral("newfile"), query);
    }
    // Nothing is cleared between the queries, so a toast or reveal from any one of them shows
    // here. The folders are searched as well, because a file created without a reveal would leave
    // no trace in the lists.
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_TRUE(revealed.isEmpty());
    EXPECT_TRUE(QDir(home.filePath(QStringLiteral("Desktop"))).entryList({QStringLiteral("Untitled*")}).isEmpty());
    EXPECT_TRUE(QDir(outside).entryList({QStringLiteral("Untitled*")}).isEmpty());
}

TEST_F(FinderRequestTest, FailedNewFileShowsTheErrorToastOnly)
{
    const QString folder = home.makeDir(QStringLiteral("Desktop"));
    // The folder is an allowed one, so unlike the refused folders this request must end in a
    // toast.
    request(QStringLiteral("newfile"), dir(folder) + QStringLiteral("&type=pdf"));
    // An ASSERT, because the lines below read the first toast and would run past the end of an
    // empty list.
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0].title, QStringLiteral("Can't create a file here"));
    EXPECT_EQ(toasts[0].detail, QStringLiteral("This folder isn't writable"));
    EXPECT_EQ(toasts[0].symbol, QStringLiteral("exclamationmark.triangle"));

    // Every name taken.
    home.makeFile(QStringLiteral("Desktop/Untitled.md"));
    // Together with "Untitled.md" this takes 200 names. "Untitled 201.md" is still free, yet the
    // request has to give up, so the search for a name is bounded.
    for (int n = 2; n <= 200; ++n)
        home.makeFile(QStringLiteral("Desktop/Untitled %1.md").arg(n));
    request(QStringLiteral("newfile"), dir(folder) + QStringLiteral("&type=md"));
    // One toast was there already, so two means that this request added exactly one.
    EXPECT_EQ(toasts.size(), 2);
    EXPECT_TRUE(calls.isEmpty()); // the window is not brought forward
    EXPECT_TRUE(revealed.isEmpty());
}

TEST_F(FinderRequestTest, TemplatesHaveTheirExactBytes)
{
    // The length covers the whole file, the start only its beginning. For json (7 bytes) and rtf
    // (88 bytes) the start is the complete content; for html the length is what guards the part
    // after the title. Any change to a template must update both.
    struct Case
    {
        const char *type;
        int length;
        QByteArray start;
    };
    const QList<Case> cases = {
        {"txt", 0, ""},
        {"json", 7, "{\n  \n}\n"},
        {"html", 118, "<!doctype html>\n<html lang=\"zh-CN\">\n<head>\n  <meta charset=\"utf-8\">\n  <title></title>"},
        {"rtf", 88,
         "{\\rtf1\\ansi\\ansicpg936\\cocoartf2822\n{\\fonttbl\\f0\\fswiss PingFangSC-Regular;}\n\\f0\\fs26 \n}"},
    };
    const QString folder = home.makeDir(QStringLiteral("Documents"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const std::optional<QString> file = FinderRequest::createFile(QString::fromLatin1(c.type), folder);
        ASSERT_TRUE(file);
        const QByteArray bytes = readAll(*file);
        EXPECT_EQ(bytes.size(), c.length);
        EXPECT_TRUE(bytes.startsWith(c.start));
    }
    // The office documents are zip packages with their main parts.
    for (const char *type : {"docx", "xlsx"}) {
        SCOPED_TRACE(type);
        const std::optional<QByteArray> bytes = FinderRequest::templateContent(QString::fromLatin1(type));
        ASSERT_TRUE(bytes);
        // These four bytes are the signature of a zip entry. Entry names are stored uncompressed
        // in a zip, so a plain byte search finds the parts without unpacking.
        EXPECT_TRUE(bytes->startsWith("PK\x03\x04"));
        EXPECT_TRUE(bytes->contains("[Content_Types].xml"));
        EXPECT_TRUE(bytes->contains(qstrcmp(type, "docx") == 0 ? "word/document.xml" : "xl/workbook.xml"));
    }
}

TEST_F(FinderRequestTest, TheWriteNeverReplacesOrFollowsWhatAppearedAtTheName)
{
    const QString folder = home.makeDir(QStringLiteral("Desktop"));
    const QString target = home.makeFile(QStringLiteral("elsewhere.txt"), 5);
    // The folder is opened before the files below appear, as if a name had been found free and was
    // then taken just before the write.
    const platform::OpenFolder open(folder);
    ASSERT_TRUE(open.isOpen());
    home.makeFile(QStringLiteral("Desktop/Untitled.txt"), 3);
    EXPECT_FALSE(open.createNewFile(QStringLiteral("Untitled.txt"), "new"));
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/Untitled.txt")).size(), 3);
    // Writing through the link would cut the 5-byte target down to the 3 bytes of "new", so its
    // unchanged size shows that the link wasn't followed.
    QFile::link(target, folder + QStringLiteral("/Untitled 2.txt"));
    EXPECT_FALSE(open.createNewFile(QStringLiteral("Untitled 2.txt"), "new"));
    EXPECT_EQ(QFileInfo(target).size(), 5);

    // A folder swapped for a link to somewhere outside the home after it
    // passed the check receives nothing.
    const QString checked = home.makeDir(QStringLiteral("Desktop/inbox"));
    ASSERT_TRUE(FinderRequest::isAllowedFolder(checked));
    QTemporaryDir away;
    // The folder must still be empty for rmdir to work; the link then takes over exactly the path
    // that passed the check.
    QDir().rmdir(checked);
    QFile::link(away.path(), checked);
    EXPECT_FALSE(FinderRequest::createFile(QStringLiteral("txt"), checked));
    EXPECT_TRUE(QDir(away.path()).isEmpty());
}

TEST_F(FinderRequestTest, OtherCommandsHandOnOnlyWhatExists)
{
    // The folder is compared with its links resolved, while the application paths below are
    // expected back exactly as they were sent.
    const QString folder = QDir(home.makeDir(QStringLiteral("Projects"))).canonicalPath();
    const QString file = home.makeFile(QStringLiteral("Projects/notes.txt"));
    const QString app = home.makeDir(QStringLiteral("Applications/X.app"));
    const QString entry = home.makeFile(QStringLiteral(".local/share/applications/org.example.Paint.desktop"));
    const QString terminal = QStringLiteral("/System/Applications/Utilities/Terminal.app");

    // iTerm isn't installed yet, so the request falls back to the system's Terminal. The next
    // request names a file rather than a folder and must add nothing, which is why the list holds
    // a single entry.
    request(QStringLiteral("terminal"), dir(folder) + QStringLiteral("&app=iterm"));
    request(QStringLiteral("terminal"), dir(file));
    EXPECT_EQ(terminals, QStringList{folder + QLatin1Char('|') + terminal});

    // iTerm where it is installed.
    QDir(home.systemRoot()).mkpath(QStringLiteral("Applications/iTerm.app"));
    request(QStringLiteral("terminal"), dir(folder) + QStringLiteral("&app=iterm"));
    // The application was created under the test's system root, but the path handed on is the
    // plain one without that prefix.
    EXPECT_EQ(terminals.last(), folder + QStringLiteral("|/Applications/iTerm.app"));

    // None of these may reach a command: the ending is "App" instead of "app", the path ends in a
    // slash, the bundle doesn't exist, or the command is unknown.
    request(QStringLiteral("uninstall"), QStringLiteral("app=") + home.filePath(QStringLiteral("Applications/X.App")));
    request(QStringLiteral("uninstall"), QStringLiteral("app=") + app + QLatin1Char('/'));
    request(QStringLiteral("uninstall"), QStringLiteral("app=") + home.filePath(QStringLiteral("Applications/Y.app")));
    request(QStringLiteral("unknown"), dir(folder));
    EXPECT_TRUE(calls.isEmpty());

    request(QStringLiteral("uninstall"), QStringLiteral("app=") + app);
    request(QStringLiteral("uninstall"), QStringLiteral("app=") + entry);
    request(QStringLiteral("analyze"), dir(folder));
    request(QStringLiteral("hidden"), QString());
    // The order is part of the contract: go to the page, hand it the item, then bring the window
    // forward. A .desktop entry counts as an application just like a bundle. "hidden" only toggles
    // and doesn't show the window.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("navigate uninstaller"), QStringLiteral("uninstall ") + app,
                                  QStringLiteral("show"), QStringLiteral("navigate uninstaller"),
                                  QStringLiteral("uninstall ") + entry, QStringLiteral("show"),
                                  QStringLiteral("navigate diskMap"), QStringLiteral("map ") + folder,
                                  QStringLiteral("show"), QStringLiteral("hidden")}));
}

TEST(FinderRequestQuery, FirstItemOfTheNameWinsAndNeedsAValue)
{
    using Items = FinderRequest::QueryItems;
    // The first dir has no value and still decides, so the later "/a" is not used. "Type" differs
    // in case and is passed over, which leaves the empty type as the match.
    const Items items = {{QStringLiteral("dir"), std::nullopt},
                         {QStringLiteral("dir"), QStringLiteral("/a")},
                         {QStringLiteral("Type"), QStringLiteral("md")},
                         {QStringLiteral("type"), QString()}};
    EXPECT_EQ(FinderRequest::queryValue(QStringLiteral("dir"), items), std::nullopt);
    // An empty value is still a value and differs from nullopt, whereas a name without a value and
    // a name that is absent both give nullopt.
    EXPECT_EQ(FinderRequest::queryValue(QStringLiteral("type"), items), QString());
    EXPECT_EQ(FinderRequest::queryValue(QStringLiteral("app"), items), std::nullopt);
}

} // namespace
