/*
 * Checks how the leftovers of one made-up application are recognised by name and collected from
 * disk. The tests go up in layers: tokens() derives the names to look for, judge() weighs one file
 * name against those tokens, the bundle identifier and the team, and find() searches planted
 * folders and returns items with their selection, note and snapshot. The environment and the
 * whitelist are shared by the whole process, so they are set through guard objects that must stay
 * alive while find() runs.
 */
#include "apps/LeftoverFinder.h"
#include "cleaning/CleaningTestSupport.h"
#include "foundation/FileSnapshot.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

using Confidence = LeftoverFinder::Confidence;

namespace {

// The application of every case here: "Tool", com.vendor.tool, team ABCDE12345.
AppInfo tool(const QString &url = QStringLiteral("/Applications/Tool.app"))
{
    AppInfo app;
    app.url = url;
    // The name and the executable differ so that they give two tokens: "tool", too short to match
    // inside a longer name, and "toolmain", long enough.
    app.name = QStringLiteral("Tool");
    app.bundleID = QStringLiteral("com.vendor.tool");
    app.executableName = QStringLiteral("ToolMain");
    app.teamID = QStringLiteral("ABCDE12345");
    return app;
}

LeftoverFinder::Subject subjectOf(const AppInfo &app)
{
    // judge() is given the identifier and team in lower case. The team is dereferenced unchecked,
    // so the application passed in must have one.
    return {app.bundleID.toLower(), app.teamID->toLower(), LeftoverFinder::tokens(app)};
}

QList<FileItem> findFor(const AppInfo &app, const QSet<QString> &installed)
{
    // Waits for the search to finish, so the guards of the calling test outlast it.
    return LeftoverFinder::find(app, installed).result();
}

// An environment variable set for one test, restored afterwards.
struct ScopedEnv
{
    // The old state is saved in the initialisers, before the body overwrites it. The name is kept
    // as a pointer, so it must outlive the guard; a string literal does.
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_previous(qgetenv(name))
    {
        qputenv(name, value);
    }
    // A variable that was unset is removed again, not set to an empty value, which programs can
    // tell apart.
    ~ScopedEnv() { m_had ? qputenv(m_name, m_previous) : qunsetenv(m_name); }
    const char *m_name;
    bool m_had;
    QByteArray m_previous;
};

struct Whitelist
{
    explicit Whitelist(const QStringList &paths) { Defaults::shared().setValue(QStringLiteral("whitelist"), paths); }
    // Removes the key and does not bring back an earlier value, so guards of this type can't be
    // nested.
    ~Whitelist() { Defaults::shared().remove(QStringLiteral("whitelist")); }
};

} // namespace

TEST(LeftoverFinderTest, TokensLeaveOutShortNamesAndStopWords)
{
    struct Case
    {
        const char *name;
        const char *executable; // nullptr: absent
        const char *url;
        QSet<QString> tokens;
    } cases[] = {
        {"Tool", "ToolMain", "/Applications/Tool.app", {"tool", "toolmain"}},
        {"Go", nullptr, "/Applications/Go.app", {}},
        {"Update", "update", "/Applications/Update.app", {}},
        {"Big Tool", "bt", "/Applications/Big Tool Beta.app", {"big tool", "bigtool", "big tool beta"}},
    };
    // "Big Tool" gives its lower-case form and one without the space, and the bundle's file name
    // adds "big tool beta". "bt" and "Go" are too short, and "update" is a stop word, so an
    // application can end up with no tokens at all.
    for (const Case &c : cases) {
        AppInfo app;
        app.name = QString::fromUtf8(c.name);
        if (c.executable)
            app.executableName = QString::fromUtf8(c.executable);
        app.url = QString::fromUtf8(c.url);
        EXPECT_EQ(LeftoverFinder::tokens(app), c.tokens) << c.name;
    }
}

TEST(LeftoverFinderTest, FirstRuleThatAnswersDecides)
{
    const LeftoverFinder::Subject subject = subjectOf(tool()); // tokens: tool, toolmain
    // Only the identifier changes; the tokens remain, so the case using it shows that
    // "vendortool.plist" matches neither by identifier nor by token.
    LeftoverFinder::Subject dotless = subject;
    dotless.bundleID = QStringLiteral("vendortool");
    const std::optional<Confidence> none;
    struct Case
    {
        const char *name;
        ItemKind kind;
        std::optional<Confidence> expected;
        const LeftoverFinder::Subject *subject = nullptr; // the default subject when null
    } cases[] = {
        // The bundle identifier
        {"com.vendor.tool.plist", ItemKind::preferences, Confidence::high},
        {"com.vendor.toolkit.plist", ItemKind::preferences, none},
        {"COM.Vendor.Tool_backup", ItemKind::appSupport, Confidence::high},
        {"group.com.vendor.tool", ItemKind::groupContainer, Confidence::high},
        {"x.com.vendor.tool.y", ItemKind::cache, Confidence::high},
        {"com.vendor.toolbox.bom", ItemKind::receipt, Confidence::high}, // receipts: the bare prefix
        {"com.vendor.toolbox.bom", ItemKind::preferences, none},
        {"vendortool.plist", ItemKind::preferences, none, &dotless}, // no dot: no identifier rule
        // The team, in group containers only
        {"abcde12345.tool.shared", ItemKind::groupContainer, Confidence::medium},
        {"abcde12345.com.vendor.tool", ItemKind::groupContainer, Confidence::high},
        {"abcde12345.tool.shared", ItemKind::appSupport, none},
        {"abcde12345.other", ItemKind::groupContainer, none},
        // Exact names, with or without the extension
        {"Tool", ItemKind::logs, Confidence::high},
        {"ToolMain.savedState", ItemKind::savedState, Confidence::high},
        // By the folder
        {"Tool-2024-05-01-101010.ips", ItemKind::crash, Confidence::high},
        {"toolmain_2024.ips", ItemKind::crash, Confidence::high},
        {"Tool-2024-05-01-101010.ips", ItemKind::cache, none}, // "tool" is too short to match inside
        {"Old-ToolMain-Backup", ItemKind::appSupport, Confidence::low},
        {"Old-ToolMain-Backup", ItemKind::crash, none},
        {"Old-ToolMain-Backup", ItemKind::temp, none},
        {"com.vendor.tool.1234", ItemKind::temp, Confidence::high},
        {"toolmain.pid", ItemKind::temp, Confidence::high},
    };
    // Two traces: "com.vendor.toolkit.plist" begins with the identifier, but a "k" follows where a
    // separator is needed, so it is no match, while the "_" in "Tool_backup" is accepted.
    // "abcde12345.com.vendor.tool" fits both the identifier and the team rule; the identifier
    // answers first, giving high and not medium.
    for (const Case &c : cases) {
        const auto got = LeftoverFinder::judge(QString::fromUtf8(c.name), c.kind, c.subject ? *c.subject : subject);
        EXPECT_EQ(got, c.expected) << c.name << " in " << c.kind.rawValue().toStdString();
    }
}

TEST(LeftoverFinderTest, FindsPlantedLeftoversInTableOrder)
{
    TempHome home;
    EnglishTexts english;
    // Simulates missing Full Disk Access, which the expected note and unknown size of the
    // container depend on.
    DiskAccess withoutAccess(false);
    const QString lib = home.path() + "/Library/";
    const QString tmp = home.makeDir("tmp/T");
    const QString cache = home.makeDir("tmp/C");
    // Makes tmp/T the temporary folder to be searched, with tmp/C beside it, and keeps the
    // machine's real temporary files out of the result.
    ScopedEnv temporaryFolder("TMPDIR", QFile::encodeName(tmp));
    // Files and folders of `bytes` bytes, in the home or under the system root.
    auto file = [&](const char *relative, qint64 bytes = 10) { return home.makeFile(relative, bytes); };
    // The bytes go into a file inside, but the folder's path is returned, because the folder as a
    // whole is what gets offered.
    auto folder = [&](const char *relative, qint64 bytes = 10) {
        home.makeFile(QString::fromUtf8(relative) + "/blob", bytes);
        return home.filePath(relative);
    };
    // Uses EXPECT_TRUE because ASSERT_TRUE can't be used in a function that returns a value.
    auto sysFile = [&](const char *logical, qint64 bytes = 10) {
        const QString path = home.systemPath(logical);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'x'));
        return path;
    };
    auto sysFolder = [&](const char *logical, qint64 bytes = 10) {
        sysFile((QByteArray(logical) + "/blob").constData(), bytes);
        return home.systemPath(logical);
    };

    sysFile("/Applications/Tool.app/Contents/MacOS/ToolMain", 20000);
    // Each decoy fails for its own reason: a crash report's name outside the crash folder, an
    // identifier running on into "toolkit", a helper that is itself in the installed set, a hidden
    // file, a file under the whitelisted folder, and a merely similar name in the temporary
    // folder.
    for (const char *decoy :
         {"Library/Caches/Tool-2024-05-01-101010.ips", "Library/Preferences/com.vendor.toolkit.plist",
          "Library/Preferences/com.vendor.tool.helper.plist", "Library/Preferences/.com.vendor.tool.hidden",
          "Library/Saved Application State/com.vendor.tool.savedState/windows.plist", "tmp/T/Old-ToolMain-Backup"})
        file(decoy);
    // The same helper rule applies to system folders; the daemon planted further down has no
    // installed application of its own and is expected.
    sysFile("/Library/LaunchDaemons/com.vendor.tool.helper.plist");
    Whitelist whitelist({lib + "Saved Application State"});
    file("tmp/C/com.vendor.tool.1234");
    // As root the file goes to another user and must be passed over because of its owner.
    // Otherwise it is deleted, so the expected list is the same in both cases.
    if (::geteuid() != 0 || ::chown(QFile::encodeName(cache + "/com.vendor.tool.1234").constData(), 65534, 65534) != 0)
        QFile::remove(cache + "/com.vendor.tool.1234"); // another user's file needs root to plant

    // The values index the array of note texts below, so both must keep the same order.
    enum Note { none, similar, shared, access };
    struct Expected
    {
        QString url;
        ItemKind kind;
        bool selected;
        Note note;
        qint64 planted; // bytes written; the measured size is at least this (containers are
                        // not measured without Full Disk Access)
    };
    // Building this list also plants the files, since its entries call the helpers, so it must
    // come before the search. Its order is the expected order: the bundle first, then folder by
    // folder. Group containers stay unselected even when the identifier matches, as they may be
    // shared, and so do names that are merely similar.
    const QList<Expected> plan = {
        {home.systemPath("/Applications/Tool.app"), ItemKind::app, true, none, 20000},
        {file("Library/Application Support/Old-ToolMain-Backup", 300), ItemKind::appSupport, false, similar, 300},
        {folder("Library/Application Support/Tool", 5000), ItemKind::appSupport, true, none, 5000},
        {folder("Library/Caches/com.vendor.tool", 3000), ItemKind::cache, true, none, 3000},
        {file("Library/Preferences/com.vendor.tool.plist"), ItemKind::preferences, true, none, 10},
        {file("Library/Preferences/ByHost/com.vendor.tool.ABC-123.plist"), ItemKind::preferences, true, none, 10},
        {folder("Library/Containers/com.vendor.tool"), ItemKind::container, false, access, 0},
        {folder("Library/Group Containers/ABCDE12345.com.vendor.tool"), ItemKind::groupContainer, false, shared, 0},
        {folder("Library/Group Containers/ABCDE12345.tool.shared"), ItemKind::groupContainer, false, shared, 0},
        {folder("Library/Group Containers/group.toolmain.cache"), ItemKind::groupContainer, false, similar, 0},
        {folder("Library/Logs/Tool"), ItemKind::logs, true, none, 10},
        {file("Library/Logs/DiagnosticReports/Tool-2024-05-01-101010.ips"), ItemKind::crash, true, none, 10},
        {file("Library/LaunchAgents/com.vendor.tool.agent.plist"), ItemKind::launchItem, true, none, 10},
        {sysFolder("/Library/Application Support/Tool", 700), ItemKind::appSupport, true, none, 700},
        {sysFile("/Library/LaunchDaemons/com.vendor.tool.daemon.plist"), ItemKind::launchItem, true, none, 10},
        {sysFile("/private/var/db/receipts/com.vendor.tool.plist"), ItemKind::receipt, true, none, 10},
        {sysFile("/private/var/db/receipts/com.vendor.toolbox.bom"), ItemKind::receipt, true, none, 10},
        {file("tmp/T/com.vendor.tool.1234"), ItemKind::temp, true, none, 10},
    };

    // The application's own identifier is in the set and must not hide its leftovers. The helper's
    // must hide the helper's files, and the unrelated one changes nothing.
    const QList<FileItem> items = findFor(tool(), {"com.vendor.tool", "com.vendor.tool.helper", "org.other.app"});
    QStringList got;
    for (const FileItem &item : items)
        got << item.url;
    QStringList planned;
    for (const Expected &e : plan)
        planned << e.url;
    // Comparing joined text shows all differences at once. It must be an ASSERT, because the loop
    // below pairs items and expectations by index.
    ASSERT_EQ(got.join('\n').toStdString(), planned.join('\n').toStdString());

    const QString notes[] = {QString(), "Similar name — please check",
                             "May be shared with other apps from this developer",
                             "Needs Full Disk Access — size unknown"};
    QSet<QUuid> ids;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const FileItem &item = items[i];
        const Expected &e = plan[i];
        EXPECT_EQ(item.kind.rawValue(), e.kind.rawValue()) << e.url.toStdString();
        EXPECT_EQ(item.selected, e.selected) << e.url.toStdString();
        EXPECT_EQ(item.note.value_or(QString()), notes[e.note]) << e.url.toStdString();
        // The planted bytes are a lower limit; 0 stands where the size is not measured, so any
        // size from 0 up passes there.
        EXPECT_GE(item.size, e.planted) << e.url.toStdString();
        EXPECT_FALSE(item.suggested || item.scannedAt || item.blockReason) << e.url.toStdString();
        // The identity the removal will be held to is the one seen here.
        ASSERT_TRUE(item.snapshot) << e.url.toStdString();
        // Captured again for comparison, so nothing may alter the planted files between the search
        // and this point.
        EXPECT_EQ(*item.snapshot, FileSnapshot::capture(e.url)) << e.url.toStdString();
        ids.insert(item.id);
    }
    // The set drops duplicates, so equal counts mean that every item has its own id.
    EXPECT_EQ(ids.size(), items.size());
}

TEST(LeftoverFinderTest, TheBundleComesFirstOnceEvenWhenGone)
{
    TempHome home;
    // An empty temporary folder, so the exact count of one below can't be upset by other files.
    ScopedEnv temporaryFolder("TMPDIR", QFile::encodeName(home.makeDir("tmp/T")));
    const QString gone = home.filePath("Applications/Tool.app");
    // The bundle was never created, yet it is still offered, selected and with size 0, so that an
    // application already deleted keeps its entry.
    const QList<FileItem> goneItems = findFor(tool(gone), {});
    ASSERT_EQ(goneItems.size(), 1);
    EXPECT_EQ(goneItems[0].url, gone);
    EXPECT_EQ(goneItems[0].kind, ItemKind::app);
    EXPECT_TRUE(goneItems[0].selected);
    EXPECT_EQ(goneItems[0].size, 0);

    // A bundle kept in a searched folder is found there too, and offered once.
    home.makeFile("Library/Application Support/Tool.app/Contents/Info.plist", 10);
    // The path ends in a slash, while the search meets the folder without one, and its name
    // matches the token "tool" once the extension is dropped. Both spellings must be recognised as
    // the same bundle, or it would be listed twice.
    const QList<FileItem> keptItems = findFor(tool(home.filePath("Library/Application Support/Tool.app/")), {});
    ASSERT_EQ(keptItems.size(), 1);
    EXPECT_GT(keptItems[0].size, 0);
}
