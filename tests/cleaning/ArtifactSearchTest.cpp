/*
 * Checks what DeepScanner offers from a home folder: downloaded installers, build and dependency
 * folders of projects, and the notes shown beside them. The scanner's entry points take no home
 * argument, so each test creates a TempHome first, plants files in it and then asks for
 * candidates. Tests whose notes depend on age also pin the clock to kNow and set modification
 * times against it. Results are cut down to paths relative to the home and sorted, so the tables
 * fix what is found and not the order of the walk.
 */
#include "cleaning/ArtifactSearch.h"
#include "CleaningTestSupport.h"
#include "fixtures/MacHomeGenerator.h"
#include "foundation/Clock.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

// Ages in the tables are counted back from this moment, so the day the tests really run does not
// change the notes.
const QDateTime kNow(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

// Sets access and modification time together, on a link itself and not on its target. Call it
// after everything inside a folder has been created, because adding an entry gives the folder a
// new modification time.
void setModified(const QString &path, const QDateTime &when)
{
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time_t(when.toSecsSinceEpoch());
    // Whole seconds only, so that a file one second past a limit is exactly one second past it.
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ::utimensat(AT_FDCWD, path.toUtf8().constData(), times, AT_SYMLINK_NOFOLLOW);
}

// Holds the process clock at a given time for one scope. Clock keeps a pointer to the member, so
// the object has to stay in place while the test runs, and the destructor takes the pointer back
// before the member goes.
struct ClockAt
{
    explicit ClockAt(const QDateTime &now)
        : clock(now)
    {
        Clock::install(&clock);
    }
    ~ClockAt() { Clock::install(nullptr); }
    ManualClock clock;
};

// Every path must lie below root: the cut drops the root and the slash after it without checking.
// With root "/h", "/h/Downloads/a.dmg" loses 3 characters and becomes "Downloads/a.dmg".
QStringList relative(const QStringList &paths, const QString &root)
{
    QStringList out;
    for (const QString &p : paths)
        out << p.mid(root.size() + 1);
    // Sorted by character code, capitals before small letters; expected lists written by hand have
    // to follow the same order.
    out.sort();
    return out;
}

} // namespace

TEST(InstallerSearch, DepthCapitalsFoldersAndProjects)
{
    TempHome home;
    ClockAt clock(kNow);
    // Two of the four bundles are expected back: the match needs the words "Install macOS" with
    // these capitals, so the lower-case one and the Office one drop out.
    for (const char *app : {"/Applications/Install macOS Sonoma.app/Contents/Info.plist",
                            "/Applications/Install macOS Big Sur.app/Contents/Info.plist",
                            "/Applications/install macOS Lower.app/Contents/Info.plist",
                            "/Applications/Install Office.app/Contents/Info.plist"}) {
        const QString file = home.systemPath(QString::fromUtf8(app));
        QDir().mkpath(QFileInfo(file).path());
        // Opening for writing is enough to create the empty file; the temporary QFile closes it at
        // once.
        QFile(file).open(QIODevice::WriteOnly);
    }
    struct Case
    {
        const char *path;
        // True makes the path a directory. A .pkg may be a folder and is still listed, while
        // folders ending in .dmg or .mpkg are not.
        bool folder;
        bool listed;
    } cases[] = {
        {"Downloads/a.dmg", false, true},
        {"Downloads/SETUP.DMG", false, true},
        {"Downloads/sub/x.dmg", false, true},
        {"Downloads/sub/deeper/x.dmg", false, false},
        {"Downloads/Bundle.pkg", true, true},
        {"Downloads/Image.dmg", true, false},
        {"Downloads/Multi.mpkg", true, false},
        {"Downloads/proj/t.dmg", false, false}, // its folder holds package.json
        {"Downloads/.hidden.dmg", false, false},
        {"Downloads/tool.iso", false, true},
        {"Downloads/notes.txt", false, false},
        {"Desktop/x.pkg", false, true},
        {"Desktop/sub/x.dmg", false, false},
    };
    home.makeFile("Downloads/package.json"); // the root itself being a project does not matter
    home.makeFile("Downloads/proj/package.json");
    QStringList expected;
    for (const Case &c : cases) {
        // A file placed inside turns the path itself into a folder.
        if (c.folder)
            home.makeFile(QString(c.path) + "/Contents/Archive.pax.gz");
        else
            home.makeFile(c.path, 10);
        if (c.listed)
            expected << c.path;
    }
    QStringList found;
    QStringList apps;
    for (const DeepScanner::Candidate &candidate : DeepScanner::installerCandidates()) {
        EXPECT_FALSE(candidate.selected);
        // System applications come back with plain /Applications paths although they were planted
        // through systemPath, so they are kept apart from paths that have the home as prefix;
        // relative() would cut them wrongly.
        if (candidate.url.startsWith("/Applications/"))
            apps << candidate.url;
        else
            found << candidate.url;
    }
    // The environment belongs to the whole process, so the variable is cleared for whatever runs
    // after this test.
    qunsetenv("VESK_TEST_SYSTEM_ROOT");
    expected.sort();
    EXPECT_EQ(relative(found, home.path()), expected);
    apps.sort();
    EXPECT_EQ(apps, QStringList({"/Applications/Install macOS Big Sur.app", "/Applications/Install macOS Sonoma.app"}));
}

// 2592000 seconds are 30 × 86400. A file of exactly that age still counts as recent, and one
// second more gives the other note, so the limit is a strict comparison.
TEST(InstallerSearch, NoteByAgeAgainstThirtyDays)
{
    TempHome home;
    EnglishTexts english;
    ClockAt clock(kNow);
    const struct
    {
        const char *name;
        qint64 ageSeconds;
        const char *note;
    } cases[] = {
        {"exactly.dmg", 2592000, "Recently downloaded — delete once installed"},
        {"older.dmg", 2592001, "Downloaded over a month ago — usually not needed after installing"},
        {"fresh.dmg", 0, "Recently downloaded — delete once installed"},
    };
    // The file is made first and dated afterwards, since writing it would reset the time.
    for (const auto &c : cases)
        setModified(home.makeFile(QString("Downloads/") + c.name, 10), kNow.addSecs(-c.ageSeconds));
    const QList<DeepScanner::Candidate> candidates = DeepScanner::installerCandidates();
    // Without this check a file missing from the candidates would pass unnoticed, because the loop
    // below compares only names it finds.
    ASSERT_EQ(candidates.size(), 3);
    for (const auto &c : cases) {
        for (const DeepScanner::Candidate &candidate : candidates) {
            if (candidate.url.endsWith(c.name)) {
                EXPECT_EQ(candidate.note.value_or(""), c.note) << c.name;
            }
        }
    }
}

// A Linux home's downloaded installers are Debian and RPM packages, AppImages,
// Flatpak bundles and snaps: offered there beside the disk images, never
// pre-selected; source archives and other files are not installers. A
// Mac-layout home knows only its own kinds.
TEST(InstallerSearch, HostsOwnPackagesOnALinuxHome)
{
    // Both layouts get the same files, so a difference in the result comes from the layout alone.
    const QStringList files = {"Downloads/tool_1.0_amd64.deb", "Downloads/App-x86_64.AppImage",
                               "Downloads/viewer.x86_64.rpm",  "Downloads/Editor.flatpak",
                               "Desktop/player.snap",          "Downloads/disk.iso",
                               "Downloads/src-2.3.tar.gz",     "Downloads/notes.txt"};
    const struct
    {
        const char *layout;
        bool xdg;
        // Written in the sorted order that relative() produces.
        QStringList offered;
    } cases[] = {
        {"linux",
         true,
         {"Desktop/player.snap", "Downloads/App-x86_64.AppImage", "Downloads/Editor.flatpak", "Downloads/disk.iso",
          "Downloads/tool_1.0_amd64.deb", "Downloads/viewer.x86_64.rpm"}},
        {"mac", false, {"Downloads/disk.iso"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.layout);
        // The two layouts use different constructors, and the home has to outlive the branch that
        // picks one. Each turn builds a new home, so nothing carries over from the layout before.
        std::optional<TempHome> home;
        if (c.xdg)
            home.emplace(TempHome::LinuxLayout{});
        else
            home.emplace();
        EnglishTexts english;
        ClockAt clock(kNow);
        for (const QString &file : files)
            home->makeFile(file, 10);
        QStringList urls;
        for (const DeepScanner::Candidate &candidate : DeepScanner::installerCandidates()) {
            urls << candidate.url;
            EXPECT_FALSE(candidate.selected) << candidate.url.toStdString();
        }
        EXPECT_EQ(relative(urls, home->path()), c.offered);
    }
}

// Each row plants one artefact folder and perhaps one marker file. Most kinds need a marker beside
// them, .venv needs its own inside, and DerivedData is taken by name. The rows also fix where the
// walk does not enter and how deep it goes.
TEST(ArtifactSearch, MarkersInsideOrInTheParentAndPruning)
{
    TempHome home;
    const struct
    {
        const char *artefact; // folder to create
        const char *marker;   // file to create (may be empty)
        bool found;
    } cases[] = {
        {"Developer/p1/node_modules/x", "Developer/p1/package.json", true},
        {"Developer/p2/node_modules/inner/node_modules/y", "Developer/p2/node_modules/inner/package.json", true},
        {"Developer/p3/.venv/lib", "Developer/p3/.venv/pyvenv.cfg", true},
        {"Developer/p4/.venv/sub/node_modules", "Developer/p4/.venv/sub/package.json", false}, // hidden, unmarked
        {"Developer/p5/venv/lib", "Developer/p5/pyvenv.cfg", false},                           // marker belongs inside
        {"Developer/p6/target/debug", "Developer/p6/Cargo.toml", true},
        {"Developer/p7/target/debug", "", false},
        {"Developer/a/b/c/DerivedData/x", "", true}, // the name alone
        {"Developer/p8/build/libs", "Developer/p8/settings.gradle.kts", true},
        {"Developer/p9/build/libs", "Developer/p9/CMakeLists.txt", false},
        {"Developer/Library/p10/node_modules", "Developer/Library/p10/package.json", false},
        {"Developer/Pics.photoslibrary/p11/node_modules", "Developer/Pics.photoslibrary/p11/package.json", false},
        {"Developer/Tool.app/Contents/node_modules", "Developer/Tool.app/Contents/package.json", false},
        {"Developer/2/3/4/5/p12/node_modules", "Developer/2/3/4/5/p12/package.json", true},      // level 6
        {"Developer/2/3/4/5/6/p13/node_modules", "Developer/2/3/4/5/6/p13/package.json", false}, // level 7
        {"code/p14/.next/cache", "code/p14/package.json", true},
    };
    QStringList expected;
    for (const auto &c : cases) {
        home.makeDir(c.artefact);
        if (*c.marker)
            home.makeFile(c.marker);
        if (c.found) {
            QString path = QString(c.artefact);
            // The planted path goes deeper than the folder to be offered, so it is cut after the
            // last artefact name. "Developer/p2/node_modules/inner/node_modules/y" ends at the
            // inner node_modules; the outer one has no package.json beside it and is walked
            // through.
            for (const char *name : {"node_modules", ".venv", "target", "DerivedData", "build", ".next"}) {
                const qsizetype at = path.lastIndexOf("/" + QString(name));
                if (at >= 0) {
                    // Keeps the slash and the name: in "Developer/p6/target/debug" the match is at
                    // 12, and 12 + 1 + 6 = 19 characters give "Developer/p6/target".
                    path = path.left(at + 1 + qsizetype(strlen(name)));
                    break;
                }
            }
            expected << path;
        }
    }
    // A link to an artefact is never followed or offered.
    home.makeFile("Developer/p15/package.json");
    // The project has its package.json, so being a link is the one thing that keeps this folder
    // out.
    QFile::link(home.filePath("Developer/p1/node_modules"), home.filePath("Developer/p15/node_modules"));

    const QStringList roots = DeepScanner::projectRoots();
    // The table created Developer and code; Desktop and Documents are expected although nothing
    // here makes them.
    EXPECT_EQ(relative(roots, home.path()), QStringList({"Desktop", "Developer", "Documents", "code"}));
    QStringList found;
    QHash<QString, QString> names;
    // The same root twice: each folder is still offered once.
    for (const auto &[url, name] : DeepScanner::findArtifacts(roots + roots, 6, 15)) {
        found << url;
        names.insert(url.mid(home.path().size() + 1), name);
    }
    EXPECT_EQ(found.size(), QSet<QString>(found.begin(), found.end()).size());
    expected.sort();
    EXPECT_EQ(relative(found, home.path()), expected);
    // The name is that of the folder directly holding the artefact, hence "inner" and not "p2" for
    // the nested one.
    EXPECT_EQ(names.value("Developer/p1/node_modules"), "p1");
    EXPECT_EQ(names.value("Developer/p2/node_modules/inner/node_modules"), "inner");
}

// The search covers the project, its parent and its grandparent. For "w6/p" the home is the
// grandparent, so it is near enough to count and is still passed over, although it holds Claude
// markers.
TEST(ArtifactSearch, AssistantMarkerUpToTheGrandparentNeverTheHome)
{
    TempHome home;
    home.makeFile("CLAUDE.md"); // in the home itself: never considered
    home.makeFile(".claude/settings.json");
    const struct
    {
        const char *marker;
        const char *project;
        const char *assistant; // nullptr: none
    } cases[] = {
        {"w1/p/CLAUDE.md", "w1/p", "Claude Code"},
        {"w2/a/AGENTS.md", "w2/a/p", "Codex"},
        {"w3/.cursorrules", "w3/a/p", "Cursor"},
        {"w4/.github/copilot-instructions.md", "w4/a/b/p", nullptr}, // great-grandparent
        {"w5/p/GEMINI.md", "w5/p", "Gemini"},
        {"", "w6/p", nullptr}, // only the home holds a marker
    };
    for (const auto &c : cases) {
        home.makeDir(c.project);
        if (*c.marker)
            home.makeFile(c.marker);
        const std::optional<QString> got = DeepScanner::aiAssistant(home.filePath(c.project));
        EXPECT_EQ(got.value_or("<none>"), c.assistant ? QString(c.assistant) : QString("<none>")) << c.project;
    }
    // Both markers: the table order decides.
    home.makeFile("w7/p/CLAUDE.md");
    home.makeFile("w7/p/AGENTS.md");
    // Codex comes before Claude Code when one folder holds both markers.
    EXPECT_EQ(DeepScanner::aiAssistant(home.filePath("w7/p")).value_or(""), "Codex");
}

// A marker counts when it exists as its path says: a link to something that
// exists does, a dangling one does not, and the Copilot marker needs the file
// inside .github, not the folder alone.
TEST(ArtifactSearch, AssistantMarkersExistAsTheirPathsSay)
{
    TempHome home;
    home.makeFile("target.md");
    const struct
    {
        const char *project;
        const char *link; // a marker made a link: to "target.md" when `dangles` is false
        bool dangles;
        const char *file;      // a marker made a plain file or folder entry
        const char *assistant; // nullptr: none
    } cases[] = {
        {"p1", "CLAUDE.md", false, nullptr, "Claude Code"},
        {"p2", "CLAUDE.md", true, nullptr, nullptr},
        {"p3", "AGENTS.md", true, "GEMINI.md", "Gemini"}, // the dangling one is passed over
        {"p4", nullptr, false, ".github/other.md", nullptr},
        {"p5", nullptr, false, ".github/copilot-instructions.md", "Copilot"},
        {"p6", nullptr, false, ".kiro/settings", "Kiro"},
    };
    for (const auto &c : cases) {
        const QString project = home.makeDir(c.project);
        if (c.link) {
            // A failed link would make the rows that expect no assistant pass for the wrong
            // reason, so the test stops here.
            ASSERT_TRUE(QFile::link(home.filePath(c.dangles ? "nowhere.md" : "target.md"), project + "/" + c.link));
        }
        if (c.file)
            home.makeFile(QString(c.project) + "/" + c.file);
        const std::optional<QString> got = DeepScanner::aiAssistant(project);
        EXPECT_EQ(got.value_or("<none>"), c.assistant ? QString(c.assistant) : QString("<none>")) << c.project;
    }
}

TEST(ArtifactSearch, ProjectNotesByUseAndAssistant)
{
    TempHome home;
    EnglishTexts english;
    ClockAt clock(kNow);
    // 7776000 seconds are 90 × 86400: a project changed after this point counts as recently used.
    const QDateTime cutoff = kNow.addSecs(-7776000);
    home.makeDir("code/recent/node_modules");
    setModified(home.filePath("code/recent/node_modules"), kNow.addDays(-200));
    // The dependencies are 200 days old but the project folder only 10, and the later of the two
    // decides. For "old" below, 200 and 201 days give "untouched for 200 days". Both times are set
    // after node_modules exists, as creating it touches the parent.
    setModified(home.filePath("code/recent"), kNow.addDays(-10));
    home.makeDir("code/old/node_modules");
    setModified(home.filePath("code/old/node_modules"), kNow.addDays(-200));
    setModified(home.filePath("code/old"), kNow.addDays(-201));
    home.makeFile("code/agent/CLAUDE.md");
    home.makeDir("code/agent/node_modules");

    EXPECT_EQ(
        DeepScanner::projectCandidate(home.filePath("code/recent/node_modules"), "recent", cutoff).note.value_or(""),
        "“recent” was used recently");
    EXPECT_EQ(DeepScanner::projectCandidate(home.filePath("code/old/node_modules"), "old", cutoff).note.value_or(""),
              "“old” untouched for 200 days — only dependencies are removed, code stays");
    const DeepScanner::Candidate agent =
        DeepScanner::projectCandidate(home.filePath("code/agent/node_modules"), "agent", cutoff);
    EXPECT_EQ(agent.note.value_or(""), "“agent” was worked on with Claude Code — likely in progress, keep it");
    EXPECT_FALSE(agent.selected);
}

TEST(ArtifactSearch, FindsWhatTheGeneratedHomePlanted)
{
    TempHome home;
    fixtures::MacHomeOptions options;
    options.files = 3000;
    const fixtures::MacHomeManifest manifest = fixtures::generateMacHome(home.path(), options);
    QStringList found;
    for (const auto &[url, name] : DeepScanner::findArtifacts(DeepScanner::projectRoots(), 6, 15))
        found << url;
    // The manifest is compared as it stands, so its artefacts have to be full paths in sorted
    // order.
    found.sort();
    EXPECT_EQ(found, manifest.artefacts);
}
