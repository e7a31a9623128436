/*
 * Runs the junk scan against files made in a temporary home and follows a found path through its
 * stages: a spec's roots are enumerated, the paths annotated with size, owner and selection, the
 * categories assembled so that one path is offered once, and the result handed to the model or
 * turned into a deletion plan. Several inputs are process-wide: the settings, the clock, TMPDIR,
 * the list of running applications and the source of installed bundle ids. A test therefore sets
 * these up before it asks for a spec or a scan. The fixture resets the settings and the clock
 * afterwards, and the other inputs are put back inside the tests that change them.
 */
#include "cleaning/JunkScanner.h"
#include "CleaningTestSupport.h"
#include "JunkModelTestAccess.h"
#include "cleaning/JunkDeletionPlan.h"
#include "cleaning/JunkModel.h"
#include "cleaning/Leftovers.h"
#include "cleaning/OwnerTables.h"
#include "cleaning/ScanMeasurements.h"
#include "fixtures/MacHomeGenerator.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/FS.h"
#include "foundation/FileSnapshot.h"
#include "foundation/Task.h"
#include "platform/system/SystemLocale.h"
#include "support/FakeRunningApps.h"
#include "support/TempHome.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QMap>
#include <QSignalSpy>
#include <QTest>
#include <QtConcurrent>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

// `suggested` starts equal to `selected`, so an item built selected still counts as a suggestion
// after a test unticks it. Snapshot and scan time are left unset, and nothing has to exist at the
// path.
FileItem item(const QString &url, qint64 size, bool selected = true)
{
    FileItem i;
    i.url = url;
    i.size = size;
    i.kind = ItemKind::cache;
    i.selected = selected;
    i.suggested = selected;
    return i;
}

// With the two flags left out this is a routine category: its selected items can go without
// review, in whatever mode the plan is asked for.
JunkCategory category(const QString &id, QList<FileItem> items, bool review = false, bool permanent = false)
{
    JunkCategory c;
    c.id = id;
    c.title = id;
    c.items = items;
    c.review = review;
    c.alwaysPermanent = permanent;
    return c;
}

// The pointer leads into the caller's list, so it is valid only while that list lives unchanged.
// An unknown id gives null.
const JunkCategory *find(const QList<JunkCategory> &categories, const QString &id)
{
    for (const JunkCategory &c : categories)
        if (c.id == id)
            return &c;
    return nullptr;
}

// Compares the path text exactly, so a folder reached through a link counts as a different path
// here.
bool offers(const JunkCategory &c, const QString &path)
{
    return std::any_of(c.items.begin(), c.items.end(), [&](const FileItem &i) { return i.url == path; });
}

// Asks for the table anew on each call, so a spec reflects the environment of that moment, such as
// a TMPDIR set just before. An unknown id records a failure and returns an empty spec, and the
// test runs on.
JunkScanner::Spec specById(const QString &id)
{
    for (const JunkScanner::Spec &s : JunkScanner::baseSpecs())
        if (s.id == id)
            return s;
    ADD_FAILURE() << "no spec " << id.toStdString();
    return {};
}

// Sets the time of the entry itself, also when it is a link. Call it after the content is written,
// because writing moves the time forward again.
void setModified(const QString &path, const QDateTime &when)
{
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = when.toSecsSinceEpoch();
    // The part below a second goes into the nanosecond field: 1500 ms since the epoch becomes 1 s
    // and 500 * 1000000 = 500000000 ns.
    times[0].tv_nsec = times[1].tv_nsec = (when.toMSecsSinceEpoch() % 1000) * 1000000;
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

// The temporary folder of a scan, for one test: TMPDIR pointed at a folder
// of the test home with the given rights (01777 as the shared /tmp, or 0700).
struct TempRoot
{
    // Initialised before the constructor body runs, so it holds the value from before the change
    // and the destructor can put that back.
    QByteArray saved = qgetenv("TMPDIR");
    QString path;
    TempRoot(const QString &folder, mode_t mode)
        : path(folder)
    {
        // The rights are set in a second step because those of a newly made folder are cut down by
        // the umask, and the sticky bit of 01777 has to be there as well.
        QDir().mkpath(folder);
        ::chmod(QFile::encodeName(folder).constData(), mode);
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TempRoot() { qputenv("TMPDIR", saved); }
};

class JunkScannerTest : public ::testing::Test
{
protected:
    // Titles, notes and summaries are compared as English text, so the language must not come from
    // the machine that runs the tests.
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        Defaults::shared().setValue("language", QStringLiteral("en"));
    }
    // A ManualClock lives on the stack of the test body and is already gone here, so the pointer
    // to it is dropped before anything asks for the time again.
    void TearDown() override
    {
        Clock::install(nullptr);
        Defaults::useMemoryBackend();
    }
    // Built before SetUp and destroyed after TearDown, one for each test, so files of one test are
    // not seen by the next.
    TempHome home;
};

} // namespace

TEST_F(JunkScannerTest, BaseTableHasFourteenCategoriesInOrder)
{
    QStringList ids;
    for (const auto &s : JunkScanner::baseSpecs())
        ids << s.id;
    // The order carries meaning. Merging keeps a path in the category that comes first, so
    // "userCache" ahead of "xcode" decides who offers Xcode's cache folder, and the temporary
    // files test below reads "temp" by its position, 11.
    EXPECT_EQ(ids, (QStringList{"userCache", "aiCache", "browser", "cnApps", "videoEdit", "offlineVideo", "logs",
                                "crash", "xcode", "xcodeArchives", "dev", "temp", "mail", "trash"}));
    EXPECT_EQ(JunkScanner::coveredCacheNames().size(), 18);
    const auto trash = specById("trash");
    EXPECT_TRUE(trash.alwaysPermanent && trash.review && !trash.selected);
}

// The item that stays is the one in the earlier category. It keeps its place and takes over from
// the duplicate only what makes deletion more careful or explains it, while the later category
// loses its copy.
TEST_F(JunkScannerTest, DuplicatesMergeIntoTheFirstSeen)
{
    const QString a = home.filePath("Library/Caches/a");
    FileItem kept = item(a, 10);
    kept.stoppedOwnerIDs = {"com.z"};
    FileItem dupSelected = item(a, 10);
    dupSelected.stoppedOwnerIDs = {"com.a", "com.z"};
    dupSelected.note = QStringLiteral("dup note");
    dupSelected.blockReason = QStringLiteral("blocked");

    // A selected duplicate in a routine category only unions owners and takes the block reason.
    auto out = JunkScanner::assemble({category("one", {kept}), category("two", {dupSelected})});
    ASSERT_EQ(out[0].items.size(), 1);
    EXPECT_TRUE(out[1].items.isEmpty());
    EXPECT_TRUE(out[0].items[0].selected);
    // The duplicate's note is dropped here, although the same note is taken over below once the
    // duplicate sits in a review category.
    EXPECT_FALSE(out[0].items[0].note.has_value());
    EXPECT_EQ(out[0].items[0].blockReason, QStringLiteral("blocked"));
    // The owners are united without repeats and sorted: "com.z" was there first, yet "com.a" comes
    // out ahead of it.
    EXPECT_EQ(out[0].items[0].stoppedOwnerIDs, (QStringList{"com.a", "com.z"}));

    // A duplicate in a review category deselects the kept item; its note fills an empty one.
    out = JunkScanner::assemble({category("one", {kept}), category("two", {dupSelected}, true)});
    // Both copies were selected. The review flag of the second category alone is enough to untick
    // the one that stays.
    EXPECT_FALSE(out[0].items[0].selected);
    EXPECT_EQ(out[0].items[0].note, QStringLiteral("dup note"));

    // An unselected duplicate replaces an existing note.
    FileItem keptWithNote = kept;
    keptWithNote.note = QStringLiteral("kept note");
    FileItem dupUnselected = item(a, 10, false);
    dupUnselected.note = QStringLiteral("why not");
    out = JunkScanner::assemble({category("one", {keptWithNote}), category("two", {dupUnselected})});
    // The more cautious answer wins: one unselected copy unticks the kept item even though both
    // categories are routine.
    EXPECT_FALSE(out[0].items[0].selected);
    EXPECT_EQ(out[0].items[0].note, QStringLiteral("why not"));
}

TEST_F(JunkScannerTest, DuplicatesMeetThroughALinkedParentFolder)
{
    home.makeFile("Elsewhere/Caches/x/blob", 10);
    const QString link = home.filePath("Library/LinkedCaches");
    home.makeDir("Library");
    ASSERT_TRUE(QFile::link(home.filePath("Elsewhere/Caches"), link));
    // Neither "y" nor any file for it exists, so making a key must cope with a missing last
    // component. The parent folder is what gets resolved: "LinkedCaches/x" and
    // "Elsewhere/Caches/x" end up with one key.
    const auto out = JunkScanner::assemble({category("one", {item(link + "/x", 10), item(link + "/y", 10)}),
                                            category("two", {item(home.filePath("Elsewhere/Caches/x"), 10)})});
    // "x" and "y" share a parent but differ in the last component, so both stay.
    EXPECT_EQ(out[0].items.size(), 2);
    EXPECT_TRUE(out[1].items.isEmpty()) << "the same folder reached through the link and directly";
    // Keys made in one batch must equal those made one by one and come back in the order asked, or
    // results would be matched to the wrong items.
    EXPECT_EQ(JunkScanner::canonicalKeys({link + "/x", link + "/y"}),
              (QStringList{JunkScanner::canonicalKey(link + "/x"), JunkScanner::canonicalKey(link + "/y")}));
}

// Deleting a folder takes everything below it along, so an outer item must not carry off what
// another category offers separately. Only the outer item pays for the overlap.
TEST_F(JunkScannerTest, AnItemInsideAnotherCategorysItemBlocksTheOuterOne)
{
    const QString outer = home.filePath("Library/Developer");
    const QString inner = home.filePath("Library/Developer/Xcode/DerivedData/x");
    const QString sameCategory = home.filePath("Library/Developer/other");
    auto out = JunkScanner::assemble(
        {category("outer", {item(outer, 100), item(sameCategory, 5)}), category("inner", {item(inner, 10)})});
    const FileItem &o = out[0].items[0];
    EXPECT_FALSE(o.selected);
    EXPECT_EQ(o.blockReason, QStringLiteral("Contains items that need separate review or are protected — choose "
                                            "them individually instead"));
    // The reason is stored twice: as the block, which keeps the item out of a deletion, and as the
    // note.
    EXPECT_EQ(o.note, o.blockReason);
    EXPECT_TRUE(out[0].items[1].selected) << "an item of the same category does not block";
    EXPECT_TRUE(out[1].items[0].selected) << "the inner item stays as it was";
}

TEST_F(JunkScannerTest, UserCachesSkipCoveredNamesAndKeepXcodeFirst)
{
    // The files hold some bytes because an entry that measures 0 is dropped, which the empty
    // folder below relies on.
    home.makeFile("Library/Caches/Google/Chrome/data", 5000);
    home.makeFile("Library/Caches/com.apple.dt.Xcode/db", 5000);
    home.makeFile("Library/Caches/com.example.app/blob", 5000);
    home.makeDir("Library/Caches/com.example.empty");
    const JunkCategory user = JunkScanner::scanSpec(specById("userCache"));
    EXPECT_FALSE(offers(user, home.filePath("Library/Caches/Google")));
    EXPECT_TRUE(offers(user, home.filePath("Library/Caches/com.apple.dt.Xcode")));
    EXPECT_TRUE(offers(user, home.filePath("Library/Caches/com.example.app")));
    EXPECT_FALSE(offers(user, home.filePath("Library/Caches/com.example.empty"))) << "0 bytes is never offered";
    const JunkCategory xcode = JunkScanner::scanSpec(specById("xcode"));
    EXPECT_TRUE(offers(xcode, home.filePath("Library/Caches/com.apple.dt.Xcode")));

    // Both scans found the Xcode folder, and offering it twice would count its bytes twice. The
    // list order settles it: with the two arguments swapped, "xcode" would keep the folder and
    // both expectations would turn around.
    const auto out = JunkScanner::assemble({user, xcode});
    EXPECT_TRUE(offers(*find(out, "userCache"), home.filePath("Library/Caches/com.apple.dt.Xcode")));
    EXPECT_FALSE(offers(*find(out, "xcode"), home.filePath("Library/Caches/com.apple.dt.Xcode")));
}

TEST_F(JunkScannerTest, TempFilesOlderThanTheCutoffInclusive)
{
    // A temporary folder of the account's own: in a shared one root is
    // offered nothing.
    const TempRoot temp(home.filePath("tmp"), 0700);
    // Read after TempRoot has set TMPDIR, since the root of this spec follows that variable.
    // Position 11 is "temp" in the table order pinned above.
    const QString root = JunkScanner::baseSpecs().at(11).roots.value(0);
    // Stops the test before it writes or removes files if the spec points at a folder outside the
    // test home.
    ASSERT_EQ(root, temp.path);
    QDir().mkpath(root);
    // The clock stands still, so the limit the scan works out is the very moment computed here.
    // With a running clock the limit would move between the two and the exact boundary could not
    // be tested.
    ManualClock clock(QDateTime::currentDateTimeUtc());
    Clock::install(&clock);
    // Three days, 3 * 86400 = 259200 seconds. A file changed exactly then counts as old enough,
    // and one changed a second later does not.
    const QDateTime cutoff = clock.now().addSecs(-3 * 86400);
    const QString atCutoff = root + "/vesk-test-at-cutoff";
    const QString after = root + "/vesk-test-after-cutoff";
    for (const QString &p : {atCutoff, after}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100, 'x'));
    }
    // The times are set only now, when the files have been closed at the end of their loop pass. A
    // buffered write landing later would make them new again.
    setModified(atCutoff, cutoff);
    setModified(after, cutoff.addSecs(1));
    const JunkScanner::Found found = JunkScanner::enumerate(specById("temp"));
    EXPECT_TRUE(found.paths.contains(atCutoff));
    EXPECT_FALSE(found.paths.contains(after));
    QFile::remove(atCutoff);
    QFile::remove(after);
}

// Temporary Files offers only what the account's own session left: in a
// folder every account shares, nothing of another account's, and for root
// nothing at all (its entries there cannot be told from the system's
// services'); anywhere, nothing a running program is using: a socket, a
// pipe, a folder a socket listens in, a service's private folder.
TEST_F(JunkScannerTest, TempFilesOfferOnlyTheAccountsOwnUnusedEntries)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give entries to another account";
    const uid_t nobody = 65534;
    struct Entry
    {
        const char *name;
        enum { file, folder, socketFile, pipe, socketFolder } kind;
        bool ours; // made by the scanning account (else by another one)
        // The expectation for root scanning a private folder. Ownership does not count there, so
        // "theirs.bin" is offered. That leaves only its name to rule out the last entry, which is
        // otherwise an ordinary folder with a file in it.
        bool offeredInPrivate;
    } entries[] = {
        {"own.bin", Entry::file, true, true},
        {"theirs.bin", Entry::file, false, true},
        {"build-cache", Entry::folder, true, true},
        {"agent.sock", Entry::socketFile, true, false},
        {"pipe", Entry::pipe, true, false},
        {"ssh-XXXXabc", Entry::socketFolder, true, false},
        {"systemd-private-0a1b-chrony.service-x", Entry::folder, false, false},
    };
    // Four days is past the three-day limit, so no entry is left out merely for its age.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-4);
    // Makes the entries below `root`, those of the scanning account owned by `self`.
    const auto make = [&](const QString &root, uid_t self, uid_t other) {
        for (const Entry &e : entries) {
            const QString path = root + '/' + e.name;
            const QByteArray native = QFile::encodeName(path);
            switch (e.kind) {
            case Entry::file:
                // makeFile takes a path relative to the home. With a home of "/h", the path
                // "/h/shared-root/own.bin" loses its first 3 characters and becomes
                // "shared-root/own.bin".
                home.makeFile(path.mid(home.path().size() + 1), 10);
                break;
            case Entry::folder:
                home.makeFile(path.mid(home.path().size() + 1) + "/data.bin", 10);
                break;
            case Entry::pipe:
                ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
                break;
            case Entry::socketFile:
            case Entry::socketFolder: {
                // The socket is either the entry itself or a file one level down, which tests
                // whether the scan looks inside a folder before offering it.
                const QByteArray socketPath = e.kind == Entry::socketFile ? native : native + "/agent.1";
                // Making the note also makes the folder. It has to exist before the bind, which
                // creates the socket's file but no folders.
                if (e.kind == Entry::socketFolder)
                    home.makeFile(path.mid(home.path().size() + 1) + "/notes.txt", 10);
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                // The address has a fixed-size path field. Strictly less leaves room for the
                // closing zero, which the zero-initialised struct already holds.
                ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
                std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
                // Binding creates the socket's file, and closing the descriptor leaves it in
                // place. The entry must be ruled out although no process listens on it any more.
                ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
                ::close(fd);
                if (e.kind == Entry::socketFolder) {
                    // The contents go to the scanning account too, so the folder cannot be refused
                    // for holding another account's files. Only the socket inside is left as a
                    // reason.
                    ASSERT_EQ(::lchown(socketPath.constData(), self, self), 0);
                    ASSERT_EQ(::lchown(QFile::encodeName(path + "/notes.txt").constData(), self, self), 0);
                }
                break;
            }
            }
            const uid_t owner = e.ours ? self : other;
            // Changes the entry itself and nothing below it. The file inside "build-cache" stays
            // root's, and the folder is still expected when another account scans: the owner that
            // counts is that of the top entry.
            ASSERT_EQ(::lchown(native.constData(), owner, owner), 0);
            // Comes last because adding files to a folder renews the folder's own time. The files
            // inside stay new, so an entry's age is judged by the entry and not by its contents.
            setModified(path, old);
        }
    };
    // Looks the spec up on each call, so it follows whichever TempRoot is alive. The names are
    // sorted because a folder is listed in no fixed order.
    const auto offered = [] {
        QStringList names;
        for (const QString &path : JunkScanner::enumerate(specById("temp")).paths)
            names << FS::lastComponent(path);
        names.sort();
        return names;
    };
    // Another account has to reach the folders below the home in the last pass. Done before the
    // three roots are made, so the rights TempRoot gives them stand.
    openUp(home.path());

    { // As root, in a folder every account shares.
        // Each root lives in a block of its own, so TMPDIR is put back before the next one saves
        // and replaces it.
        TempRoot root(home.filePath("shared-root"), 01777);
        make(root.path, 0, nobody);
        EXPECT_EQ(offered(), QStringList());
    }
    { // As root, in a folder of its own: what is not in use.
        TempRoot root(home.filePath("private-root"), 0700);
        make(root.path, 0, nobody);
        QStringList expected;
        for (const Entry &e : entries)
            if (e.offeredInPrivate)
                expected << QString::fromLatin1(e.name);
        expected.sort();
        EXPECT_EQ(offered(), expected);
    }
    { // As another account, in a folder every account shares.
        TempRoot root(home.filePath("user-root"), 01777);
        // The roles are swapped: the unprivileged account is now the one scanning, and
        // "theirs.bin" and the service folder belong to root.
        make(root.path, nobody, 0);
        // The callback's result comes back as bytes, so the names are joined into one string. As
        // they are already sorted, a single comparison checks both their number and their order.
        const auto names = runUnprivileged([&offered] { return offered().join('|').toUtf8(); });
        ASSERT_TRUE(names.has_value());
        EXPECT_EQ(QString::fromUtf8(*names), "build-cache|own.bin");
    }
}

TEST_F(JunkScannerTest, DotStoreOnlyInTheTrash)
{
    home.makeFile(".Trash/.DS_Store", 10);
    home.makeFile(".Trash/old.txt", 10);
    home.makeFile("Library/Logs/.DS_Store", 10);
    home.makeFile("Library/Logs/app.log", 10);
    const auto trash = JunkScanner::enumerate(specById("trash"));
    EXPECT_TRUE(trash.paths.contains(home.filePath(".Trash/.DS_Store")));
    EXPECT_TRUE(trash.paths.contains(home.filePath(".Trash/old.txt")));
    // The file beside it proves that the folder was read, so the missing .DS_Store was left out on
    // purpose and not for lack of access.
    const auto logs = JunkScanner::enumerate(specById("logs"));
    EXPECT_FALSE(logs.paths.contains(home.filePath("Library/Logs/.DS_Store")));
    EXPECT_TRUE(logs.paths.contains(home.filePath("Library/Logs/app.log")));
}

TEST_F(JunkScannerTest, MissingRootIsSilentAndContainersNeedFullDiskAccess)
{
    // A folder that does not exist holds nothing to clean. Reporting it as unreadable would ask
    // the user for access that changes nothing.
    QDir(home.filePath("Library/Logs")).removeRecursively();
    const auto logs = JunkScanner::enumerate(specById("logs"));
    EXPECT_TRUE(logs.unreadable.isEmpty());
    EXPECT_FALSE(logs.needsFDA);

    home.makeFile("Library/Containers/com.apple.mail/Data/Library/Mail Downloads/a.pdf", 10);
    // The expectation holds only where the process lacks Full Disk Access, so it is skipped on a
    // machine that grants it. The test made the folder itself, so ordinary file rights are not
    // what stands in the way.
    if (!FS::hasFullDiskAccess()) {
        const auto mail = JunkScanner::enumerate(specById("mail"));
        EXPECT_TRUE(mail.needsFDA);
        EXPECT_EQ(mail.unreadable.size(), 1);
    }
}

TEST_F(JunkScannerTest, LeftoversNeverOfferAIVendors)
{
    // The first name is in mixed case, so the vendor check must not depend on case. The second
    // item shows that other leftovers pass through.
    const auto c =
        JunkScanner::orphansCategory({item(home.filePath("Library/Application Support/COM.OpenAI.chat"), 10, false),
                                      item(home.filePath("Library/Application Support/com.gone.app"), 10, false)});
    ASSERT_EQ(c.items.size(), 1);
    EXPECT_EQ(c.items[0].url, home.filePath("Library/Application Support/com.gone.app"));
    EXPECT_EQ(c.title, QStringLiteral("Leftovers of Removed Apps"));
}

TEST_F(JunkScannerTest, HogThresholdIsInclusive)
{
    // 524288000 is 500 * 1024 * 1024. An item of exactly that size counts, and one byte less does
    // not.
    EXPECT_TRUE(JunkModel::isHog(524288000));
    EXPECT_FALSE(JunkModel::isHog(524287999));
}

TEST_F(JunkScannerTest, PlanBatchesModesAndTitles)
{
    // One selected and one unselected item in the same category: only the first, with its 100
    // bytes, may reach the plan.
    JunkCategory caches = category("caches", {item("/x/a", 100), item("/x/b", 50, false)});
    JunkCategory trash = category("trash", {item("/x/t", 7)}, true, true);
    JunkCategory none = category("none", {item("/x/n", 1, false)});

    const auto empty = JunkDeletionPlan::fromCategories({none}, DeleteMode::trash);
    EXPECT_TRUE(empty.batches.isEmpty());
    EXPECT_EQ(empty.totalBytes(), 0);
    // With no batches left, the title falls back on the mode that was asked for.
    EXPECT_EQ(empty.actionTitle(), QStringLiteral("Move 0 to Trash"));

    const auto plan = JunkDeletionPlan::fromCategories({caches, none, trash}, DeleteMode::trash);
    // A category with nothing selected adds no batch, so "none" leaves no gap between the other
    // two.
    ASSERT_EQ(plan.batches.size(), 2);
    EXPECT_EQ(plan.batches[0].mode, DeleteMode::trash);
    EXPECT_EQ(plan.batches[1].mode, DeleteMode::permanent) << "the Trash is always emptied for good";
    EXPECT_EQ(plan.actionTitle(), QStringLiteral("Delete 1 permanently, trash 1"));
    // 100 bytes for "/x/a" and 7 for "/x/t". The unselected 50 and 1 are not counted.
    EXPECT_EQ(plan.totalBytes(), 107);

    // Narrowing gives a new plan under the same id and leaves the first one as it was. "/x/a" was
    // the only item of its batch, so that batch disappears and the title changes from the mixed
    // form to the permanent one.
    const auto onlyTrash = plan.removing({"/x/a"});
    EXPECT_EQ(onlyTrash.id, plan.id);
    EXPECT_EQ(onlyTrash.actionTitle(), QStringLiteral("Delete 1 Permanently"));
    // Keeping only paths the plan does not hold empties it, and it is still the same plan by its
    // id.
    const auto nothing = plan.keeping({"/nowhere"});
    EXPECT_TRUE(nothing.batches.isEmpty());
    EXPECT_EQ(nothing.id, plan.id);

    // Titles are worded when asked for and not when the plan is built, so the plans made above
    // answer in the new language.
    Defaults::shared().setValue("language", QStringLiteral("zh"));
    EXPECT_EQ(plan.actionTitle(), QStringLiteral("永久删除 1 项，并移入废纸篓 1 项"));
    EXPECT_EQ(empty.actionTitle(), QStringLiteral("移到废纸篓 0 项"));
}

TEST_F(JunkScannerTest, StoredBlockReasonHoldsItemsBack)
{
    FileItem blocked = item("/x/blocked", 40);
    blocked.blockReason = QStringLiteral("held");
    const auto plan =
        JunkDeletionPlan::fromCategories({category("c", {item("/x/ok", 60), blocked})}, DeleteMode::trash);
    // A blocked item still counts as selected, which is why allItems has both, but its 40 bytes
    // are left out of the total: 2 selected, 1 ready, 1 skipped, 60 bytes.
    ASSERT_EQ(plan.blocked.size(), 1);
    EXPECT_EQ(plan.allItems().size(), 2);
    EXPECT_EQ(plan.totalBytes(), 60);
    EXPECT_EQ(plan.summary(), QStringLiteral("2 selected · 1 ready · 1 skipped · 60 bytes"));
    EXPECT_EQ(plan.shortSummary(), QStringLiteral("2 selected · 1 skipped · 60 bytes"));
    const auto narrowed = plan.withoutBlocked();
    EXPECT_EQ(narrowed.allItems().size(), 1);
    EXPECT_TRUE(narrowed.blocked.isEmpty());
}

// A plan read from the file system finds each cache's owners through the
// folders above it, resolved once per plan: items beside each other, and a
// path through a linked folder, each get their own owners.
TEST_F(JunkScannerTest, PlanFromTheFileSystemHoldsBackTheCachesOfRunningOwners)
{
    // makeFile returns the path of the file, and its parent is the cache folder an item stands
    // for.
    const QString editor = QFileInfo(home.makeFile("Library/Caches/com.example.editor/db", 4000)).path();
    const QString viewer = QFileInfo(home.makeFile("Library/Caches/com.example.viewer/db", 4000)).path();
    ASSERT_TRUE(QFile::link(home.filePath("Library/Caches"), home.filePath("CachesLink")));
    FakeRunningApps running;
    running.add("com.example.editor", "Editor");
    // The plan looks at the published list of running applications, so building it earlier could
    // miss the editor.
    ASSERT_TRUE(running.waitUntilPublished());

    // A link changes nothing about who owns a cache, and a file inside a cache shares the owner of
    // the folder. The last case has the editor's name but lies outside the caches folder, so the
    // name alone must not hold it back.
    const struct
    {
        QString url;
        bool blocked;
    } cases[] = {
        {editor, true},
        {viewer, false},
        {home.filePath("CachesLink/com.example.editor"), true},
        {home.filePath("CachesLink/com.example.viewer"), false},
        {editor + QStringLiteral("/db"), true},
        {home.filePath("Documents/com.example.editor"), false},
    };
    QList<FileItem> items;
    for (const auto &c : cases)
        items << item(c.url, 10);
    const auto plan = JunkDeletionPlan::fromCategories({category("c", items)}, DeleteMode::trash);
    QSet<QString> blocked;
    for (const FileItem &i : plan.blocked)
        blocked.insert(i.url);
    for (const auto &c : cases)
        EXPECT_EQ(blocked.contains(c.url), c.blocked) << c.url.toStdString();
    // Three of the six items are held back, which leaves 3 * 10 bytes.
    EXPECT_EQ(plan.totalBytes(), 30);
}

TEST_F(JunkScannerTest, ReCheckReportsReplacedFilesNotVanishedOnes)
{
    const QString same = home.makeFile("keep.bin", 10);
    const QString gone = home.makeFile("gone.bin", 10);
    const QString replaced = home.makeFile("replaced.bin", 10);
    const QString dir = home.makeDir("grown");
    QList<FileItem> items;
    for (const QString &p : {same, gone, replaced, dir}) {
        FileItem i = item(p, 10);
        // The snapshot has to be taken before the files are touched below, as it is what the later
        // check compares with.
        i.snapshot = FileSnapshot::capture(p);
        items << i;
    }
    QFile::remove(gone);
    QFile::remove(replaced);
    // The link leads to a file of the same size as the one recorded. It is noticed only because
    // the entry at the path is examined and not what it points to.
    QFile::link(same, replaced);
    home.makeFile("grown/new.bin", 100);
    // A vanished file needs no warning, as nothing is left to delete by mistake, and a folder that
    // merely gained a file is still the same folder. Only the path that now names something else
    // is reported.
    EXPECT_EQ(JunkDeletionPlan::changedItems(items), QSet<QString>{replaced});
}

TEST_F(JunkScannerTest, StaleScanNeverPublishes)
{
    JunkModel model;
    QSignalSpy published(&model, &JunkModel::scanPublished);
    model.startScan();
    EXPECT_TRUE(model.scanning());
    model.startScan(); // ignored while scanning
    model.cancelScan();
    // The wait runs the event loop, so a result already on its way would be delivered and counted.
    EXPECT_FALSE(QTest::qWaitFor([&] { return published.count() > 0; }, 3000));
    EXPECT_TRUE(model.categories().isEmpty());
    EXPECT_FALSE(model.scannedOnce());
    // The stale scan still ends its scanning state, so the next scan can start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.scanning(); }, 60000));
    // Checked once more because the three seconds above may have run out before the cancelled scan
    // had finished.
    EXPECT_EQ(published.count(), 0);

    model.startScan();
    // Exactly one publication also shows that neither the ignored start nor the cancelled scan
    // delivers a result late.
    ASSERT_TRUE(QTest::qWaitFor([&] { return published.count() == 1; }, 60000));
    EXPECT_FALSE(model.scanning());
    EXPECT_TRUE(model.scannedOnce());
    EXPECT_TRUE(Defaults::shared().dateValue("lastJunkScan").has_value());
    // Right after a scan the user has chosen nothing, so the selection must still be the
    // suggestion.
    for (const auto &c : model.categories())
        for (const auto &i : c.items)
            EXPECT_EQ(i.suggested, i.selected);
}

TEST_F(JunkScannerTest, SelectionOperationsRespectBlocksAndReview)
{
    JunkModel model;
    // `suggested` stays true while `selected` is cleared by hand below. That makes the item a real
    // test of the block: it is recommended, yet must not be ticked.
    FileItem blocked = item("/x/b", 5);
    blocked.blockReason = QStringLiteral("held");
    blocked.selected = false;
    JunkModelTestAccess::setCategories(
        model, {category("c", {item("/x/a", 5), blocked}), category("trash", {item("/x/t", 1)}, true, true)});
    // Clears the ticks and leaves the suggestions, which is what lets the recommended selection be
    // restored afterwards.
    model.clearSelection();
    EXPECT_TRUE(model.hasUnselectedSuggestions());
    model.selectSuggested();
    EXPECT_TRUE(model.categories()[0].items[0].selected);
    EXPECT_FALSE(model.categories()[0].items[1].selected);
    EXPECT_FALSE(model.categories()[1].items[0].selected) << "select recommended skips review categories";
    EXPECT_FALSE(model.planNeedsReview());
    // An explicit choice can tick a review category, which the recommended selection passes over.
    // From then on the plan needs a review.
    model.setCategorySelected(1, true);
    EXPECT_TRUE(model.planNeedsReview());
    model.setCategorySelected(0, true);
    EXPECT_FALSE(model.categories()[0].items[1].selected) << "blocked items stay unselected";
}

TEST_F(JunkScannerTest, RunningOwnerHoldsItsGroupBack)
{
    home.makeFile("Movies/CapCut/User Data/Cache/blob", 4000);
    home.makeFile("Library/Containers/com.netease.163music/Data/Caches/online_play_cache/song", 4000);
    home.makeFile("Library/Application Support/DingTalk/GPUCache/data_0", 4000);
    home.makeFile("Library/Caches/com.example.editor/db", 4000);
    FakeRunningApps running;
    running.add("com.lemon.lvpro", "CapCut");
    running.add("com.example.editor", "Editor");
    ASSERT_TRUE(running.waitUntilPublished()); // scanned on the GUI thread, which reads the published list

    // Folders of a running application are missing from this list altogether, whereas a cache in
    // "userCache" stays in the list, unticked and with a note, as seen below. The other two owners
    // are not running, so their folders stay.
    const QStringList cn = JunkScanner::cnAppCacheFolders();
    EXPECT_FALSE(cn.contains(home.filePath("Movies/CapCut/User Data/Cache")));
    EXPECT_TRUE(cn.contains(home.filePath("Library/Containers/com.netease.163music/Data/Caches/online_play_cache")));
    EXPECT_TRUE(cn.contains(home.filePath("Library/Application Support/DingTalk/GPUCache")));

    // A cache folder named after a running application is offered unselected with the running note.
    const JunkCategory user = JunkScanner::scanSpec(specById("userCache"));
    const auto it = std::find_if(user.items.begin(), user.items.end(), [&](const FileItem &i) {
        return i.url == home.filePath("Library/Caches/com.example.editor");
    });
    ASSERT_NE(it, user.items.end());
    EXPECT_FALSE(it->selected);
    EXPECT_EQ(it->note, QStringLiteral("App is running — quit it before cleaning"));
    // Records which running application holds the item back. Compare the next test, where the item
    // is released when that application quits.
    EXPECT_EQ(it->stoppedOwnerIDs, QStringList{"com.example.editor"});
}

// A cache held back because its application ran is offered selected once the
// application quits, as the scan would have offered it, unless the user chose
// for it meanwhile or another of its owners still runs.
TEST_F(JunkScannerTest, HeldCacheIsOfferedOnceItsOwnerQuits)
{
    const QString editor = QFileInfo(home.makeFile("Library/Caches/com.example.editor/db", 4000)).path();
    home.makeFile("Library/Caches/com.example.viewer/db", 4000);
    struct Case
    {
        const char *name;
        std::function<void(JunkModel &, int item)> meanwhile;
        const char *quits;
        bool offered;
        bool runningNote;
    };
    // The item starts unticked because its owner runs. It is ticked first so that the untick after
    // it is a real change made by the user.
    const auto untick = [](JunkModel &m, int i) {
        m.setItemSelected(0, i, true);
        m.setItemSelected(0, i, false);
    };
    // The quitting application must be the item's own: with the viewer gone the editor still runs,
    // and the note stays. Clearing the whole selection counts as a choice about this item too,
    // although it was unticked already. In both cases of a user choice the note goes and the tick
    // does not return.
    const Case cases[] = {
        {"its owner quits", [](JunkModel &, int) {}, "com.example.editor", true, false},
        {"another application quits", [](JunkModel &, int) {}, "com.example.viewer", false, true},
        {"the user unticked it", untick, "com.example.editor", false, false},
        {"the user cleared the selection", [](JunkModel &m, int) { m.clearSelection(); }, "com.example.editor", false,
         false},
    };
    FakeRunningApps running;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fake is shared by all cases, so the application that quit in the case before has to
        // be put back.
        running.clear();
        running.add("com.example.editor", "Editor");
        running.add("com.example.viewer", "Viewer");
        ASSERT_TRUE(running.waitUntilPublished());
        JunkModel model;
        JunkModelTestAccess::setCategories(model, {JunkScanner::scanSpec(specById("userCache"))});
        const QList<FileItem> &items = model.categories()[0].items;
        const int at = int(std::find_if(items.begin(), items.end(), [&](const FileItem &i) { return i.url == editor; })
                           - items.begin());
        // An item that was not found gives an index equal to the size, which must not be used
        // below.
        ASSERT_LT(at, items.size());
        ASSERT_FALSE(items[at].selected);
        c.meanwhile(model, at);

        running.remove(c.quits);
        ASSERT_TRUE(running.waitUntilPublished());
        // Lets queued notices reach the model, as the change of the list is not necessarily
        // handled by the time the wait returns.
        QCoreApplication::processEvents();
        // Read from the model again, because `items` was taken before the application quit.
        const FileItem &after = model.categories()[0].items[at];
        EXPECT_EQ(after.selected, c.offered);
        EXPECT_EQ(after.note.has_value(), c.runningNote);
        if (c.offered) {
            // Ticking alone would not be enough: the item must have become a suggestion as well.
            // The viewer still runs, so its cache cannot be the one counted here.
            model.clearSelection();
            EXPECT_TRUE(model.hasUnselectedSuggestions()) << "\"Select Recommended\" takes it again";
        }
    }
}

TEST_F(JunkScannerTest, ChineseAppCachesHonourExclusionsButNotAnEmptyOne)
{
    const QString gpu = home.makeFile("Library/Application Support/DingTalk/GPUCache/data_0", 4000);
    const QString logs = home.makeFile("Library/Application Support/DingTalk/logs/today.log", 4000);
    // An empty entry names no place; taken as a path it would be the working
    // folder and hide everything below it.
    const QString previous = QDir::currentPath();
    // Makes the mistake visible: an empty entry resolved as a path would now mean the home and
    // would hide both folders.
    QDir::setCurrent(home.path());
    Defaults::shared().setValue("whitelist", QStringList{QString(), QFileInfo(logs).path()});
    const QStringList cn = JunkScanner::cnAppCacheFolders();
    // Both the working folder and the exclusions are put back before the check, since neither
    // belongs to this test alone.
    QDir::setCurrent(previous);
    Defaults::shared().remove("whitelist");
    // The logs folder is hidden by its own entry, and GPUCache survives the empty one beside it.
    EXPECT_EQ(cn, QStringList{QFileInfo(gpu).path()});
}

TEST_F(JunkScannerTest, UnitsOfOneScanShareTheirMeasurements)
{
    const QString xcode = QFileInfo(home.makeFile("Library/Caches/com.apple.dt.Xcode/db", 4096)).path();
    const QString other = QFileInfo(home.makeFile("Library/Caches/com.example.old/db", 4096)).path();
    ScanMeasurements shared;
    const auto first = shared.measureAll({xcode}, 6);
    ASSERT_TRUE(first.contains(xcode));

    // Grows after the first unit walked it: a second unit of the same scan
    // takes the first result, a new scan walks again.
    home.makeFile("Library/Caches/com.apple.dt.Xcode/more", 1 << 20);
    // One path is asked for twice and one is known already. The result is keyed by path, so each
    // appears once, and the known one is not walked again.
    const auto second = shared.measureAll({other, xcode, other}, 6);
    EXPECT_EQ(second.value(xcode), first.value(xcode));
    EXPECT_EQ(second.value(other), FS::allocatedSize(other));
    // A fresh object knows nothing of the earlier walk and sees the added 1 << 20 bytes, which
    // proves that the equal value above came from memory and not from an unchanged folder.
    EXPECT_GT(ScanMeasurements().measureAll({xcode}, 6).value(xcode).bytes, first.value(xcode).bytes);

    // Units asking at once for overlapping locations each get all of theirs.
    ScanMeasurements concurrent;
    QList<QFuture<QHash<QString, FS::Measurement>>> units;
    // Odd and even units ask for the same two folders in opposite order, so one may need what
    // another is just measuring. Each must still finish with both results.
    for (int i = 0; i < 8; ++i)
        units << QtConcurrent::run([&, i] {
            return concurrent.measureAll(i % 2 ? QStringList{xcode, other} : QStringList{other, xcode}, 2);
        });
    // Taking a result waits for its unit, so none still uses `concurrent` when it goes out of
    // scope.
    for (auto &unit : units) {
        const auto result = unit.result();
        EXPECT_EQ(result.size(), 2);
        EXPECT_EQ(result.value(other), FS::allocatedSize(other));
    }
}

// An item whose size came from an earlier unit's walk is seen from that walk:
// what was written into its folder since stops it from being deleted for
// good, as it would for a folder measured by the item's own unit.
TEST_F(JunkScannerTest, AnItemTakenFromAnotherUnitsWalkIsSeenFromThatWalk)
{
    const QString folder = QFileInfo(home.makeFile("Library/Caches/com.example.old/db", 4096)).path();
    // The scan's clock is set a minute back while files get their times from the real one.
    // Whatever is written next is therefore plainly later than the walk.
    const QDateTime walked = QDateTime::currentDateTimeUtc().addSecs(-60);
    ManualClock clock(walked);
    Clock::install(&clock);
    ScanMeasurements shared;
    ASSERT_TRUE(shared.measureAll({folder}, 6).contains(folder));

    // Written after that walk (a minute later by the scan's clock), then the
    // second unit annotates the folder from the shared result.
    home.makeFile("Library/Caches/com.example.old/written-since", 1 << 16);
    // Moves the scan's clock past the time of the new file. If the item took this moment as its
    // scan time, the file would look older than the scan and go unnoticed.
    clock.setNow(QDateTime::currentDateTimeUtc().addSecs(5));
    // Filled in by hand, so annotating runs on exactly this folder without a search before it.
    JunkScanner::Found found;
    found.paths = {folder};
    const JunkCategory category = JunkScanner::annotate(specById("userCache"), found, &shared);
    ASSERT_EQ(category.items.size(), 1);
    const FileItem &item = category.items.first();
    // Both are optional and are dereferenced below, so the test stops here if either is missing.
    ASSERT_TRUE(item.scannedAt && item.snapshot);
    EXPECT_EQ(*item.scannedAt, walked);
    // A value here is an objection to deleting the folder: the new file is later than the walk the
    // size came from.
    EXPECT_TRUE(FileSnapshot::verifyDirectory(folder, *item.scannedAt, item.snapshot->device).has_value());

    // Measured by its own unit, an item is seen from before that walk.
    ScanMeasurements fresh;
    const JunkCategory own = JunkScanner::annotate(specById("userCache"), found, &fresh);
    ASSERT_EQ(own.items.size(), 1);
    // Nothing was measured ahead in `fresh`, so the walk happens now, and the installed clock
    // stands still until it is set again.
    EXPECT_EQ(own.items.first().scannedAt, clock.now());
}

// A location measured ahead, while its unit is still searching, is the one
// the unit's measuring takes; a prefetch under a cancelled task says so.
TEST_F(JunkScannerTest, PrefetchedMeasurementsAreTakenLater)
{
    const QString ahead = QFileInfo(home.makeFile("Projects/p/node_modules/x/index.js", 8192)).path();
    const QString later = QFileInfo(home.makeFile("Projects/q/node_modules/y/index.js", 4096)).path();
    // Measured before anything is added, to have a size that later walks of the grown folder would
    // not give.
    const FS::Measurement expected = FS::allocatedSize(ahead);
    {
        ScanMeasurements measurements;
        measurements.prefetch(ahead);
        measurements.prefetch(ahead); // asked twice, walked once
        const auto first = measurements.measureAll({ahead, later}, 6);
        EXPECT_EQ(first.value(ahead), expected);
        EXPECT_EQ(first.value(later), FS::allocatedSize(later));

        home.makeFile("Projects/p/node_modules/x/more.js", 1 << 20);
        // The folder has grown by 1 << 20 bytes since, so only a remembered result can still equal
        // the first size.
        EXPECT_EQ(measurements.measureAll({ahead}, 6).value(ahead), expected);
    }
    {
        Task::Token gone;
        gone.cancel();
        ScanMeasurements measurements;
        {
            // The cancelled task is the current one only inside this block, which covers the
            // prefetch and not the measuring after it.
            Task::Scope scope(gone);
            measurements.prefetch(later);
        }
        // Asked for outside the cancelled task, where a new walk would have given a size. The
        // status therefore comes from the prefetch, and a cancelled measurement is not passed off
        // as an empty folder.
        EXPECT_EQ(measurements.measureAll({later}, 6).value(later).status, FS::Measurement::Status::cancelled);
    }
}

TEST_F(JunkScannerTest, UnreadableRootIsUncheckedAndAsksForAccess)
{
    home.makeFile("Library/Logs/app.log", 10);
    const QString locked = home.makeDir("Library/Developer/Xcode/Archives");
    home.makeFile("Library/Developer/Xcode/Archives/2026-01-01/a.xcarchive", 10);
    // Opened up first and locked afterwards, since the other order could undo the lock. The
    // account used below then reaches the folder but cannot list it.
    openUp(home.path());
    ::chmod(QFile::encodeName(locked).constData(), 0700);
    const auto bytes = runUnprivileged([] {
        const auto found = JunkScanner::enumerate(specById("xcodeArchives"));
        // Packs both answers into the bytes that come back: the unreadable paths, then "#fda" or
        // "#no". The expected text thus also says that exactly one path was unreadable.
        return (found.unreadable.join('|') + (found.needsFDA ? "#fda" : "#no")).toUtf8();
    });
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(QString::fromUtf8(*bytes), locked + "#fda");
}

// The whole scan of a generated home, summed up per category: the number of
// items and their bytes. The table was taken from the scan as it walked each
// item on one thread and resolved every item's path on its own; the scan
// that shares out large items and resolves each folder once must find the same.
TEST_F(JunkScannerTest, GeneratedHomeGivesTheSameItemsPerCategory)
{
    // Left empty, so no application counts as running and none of the caches is held back or left
    // out on that account.
    FakeRunningApps running;
    fixtures::MacHomeOptions options;
    // The expected table belongs to these two values. Other numbers here generate other files and
    // other totals.
    options.files = 1500;
    options.payloadBytes = 300 * 1024;
    const fixtures::MacHomeManifest manifest = fixtures::generateMacHome(home.path(), options);
    QSet<QString> installed;
    // The ids are handed over in lower case, and the source keeps a copy of the set. It is
    // process-wide and is therefore reset right after the scan.
    for (const QString &id : manifest.installedBundleIDs)
        installed.insert(id.toLower());
    JunkScanner::setInstalledBundleIDsSource([installed] { return installed; });
    OwnerTables::install();
    DiskAccess access(true);

    // The scan runs on another thread and is waited for at once, so its result is complete before
    // anything is summed up.
    const QList<JunkCategory> categories =
        std::async(std::launch::async, [] { return JunkModel::runScan([](int, int, const QString &) {}); }).get();
    JunkScanner::setInstalledBundleIDsSource(nullptr);

    struct Row
    {
        qsizetype items;
        qint64 bytes;
        bool operator==(const Row &) const = default;
    };
    QMap<QString, Row> table;
    for (const JunkCategory &c : categories) {
        Row row{c.items.size(), 0};
        for (const FileItem &i : c.items)
            row.bytes += i.size;
        // Categories that found nothing are left out, so the expected table names only those with
        // items.
        if (row.items > 0)
            table.insert(c.id, row);
    }
    // The byte counts are whole multiples of 4096, such as 24576 = 6 * 4096 for the logs, as fits
    // space taken on disk rather than file lengths. The table therefore depends on the block size
    // of the file system.
    const QMap<QString, Row> expected{
        {QStringLiteral("aiCache"), {10, 3620864}},    {QStringLiteral("browser"), {3, 385024}},
        {QStringLiteral("cnApps"), {1, 315392}},       {QStringLiteral("logs"), {5, 24576}},
        {QStringLiteral("moreCaches"), {11, 3575808}}, {QStringLiteral("orphans"), {17, 389120}},
        {QStringLiteral("userCache"), {12, 4354048}},  {QStringLiteral("xcode"), {1, 16384}},
    };
    // Compares the names first, since looking up a missing one below would quietly give an empty
    // row. The map sorts its keys, so the order of the categories does not matter.
    EXPECT_EQ(table.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        EXPECT_EQ(table.value(it.key()).items, it->items) << it.key().toStdString();
        EXPECT_EQ(table.value(it.key()).bytes, it->bytes) << it.key().toStdString();
    }
}

// A category's root, or a folder above it in the home, replaced by a link to
// the user's own files: nothing behind the link is offered, and the link is
// not reported as a folder that needs more access.
TEST_F(JunkScannerTest, ALinkAtOrAboveARootIsNeverWalked)
{
    struct Case
    {
        const char *spec;
        const char *linked;   // the folder replaced by a link, from the home
        const char *inTarget; // what the root's place then shows, inside ~/Work
    };
    // In the second case "Library/Developer" becomes a link to ~/Work, so the root
    // "Library/Developer/Xcode/Archives" would show ~/Work/Xcode/Archives. The last case puts the
    // link two levels above the entry that would be offered.
    const Case cases[] = {
        {"logs", "Library/Logs", "report.log"},
        {"xcodeArchives", "Library/Developer", "Xcode/Archives/2026-01-01"},
        {"trash", ".Trash", "notes.txt"},
        {"userCache", "Library", "Caches/com.vendor.app"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.spec);
        const QString target = home.filePath("Work");
        // Rebuilt for each case, so nothing from the one before can appear behind the new link.
        QDir(target).removeRecursively();
        home.makeFile(QStringLiteral("Work/%1/keep.bin").arg(QLatin1String(c.inTarget)), 10);
        const QString linked = home.filePath(QLatin1String(c.linked));
        // The place must be free before a link can be made there, whether a folder or a plain
        // entry stands in it.
        QDir(linked).removeRecursively();
        QFile::remove(linked);
        ASSERT_TRUE(QFile::link(target, linked));

        const auto found = JunkScanner::enumerate(specById(QLatin1String(c.spec)));
        EXPECT_TRUE(found.paths.isEmpty()) << found.paths.join(u' ').toStdString();
        EXPECT_TRUE(found.unreadable.isEmpty()) << found.unreadable.join(u' ').toStdString();
        EXPECT_FALSE(found.needsFDA);
        // The file behind the link is really there, so the empty result means that the link was
        // not followed, not that there was nothing to find.
        EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("Work/%1/keep.bin").arg(QLatin1String(c.inTarget)))));
        // Removes the link and not its target, then puts a real folder in its place. Left
        // standing, it would lead the files of the next case into ~/Work.
        QFile::remove(linked);
        home.makeDir(QLatin1String(c.linked));
    }
}
