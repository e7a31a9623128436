/*
 * Runs the folder scanner on real files in a temporary home and checks both the result it returns
 * and what it then keeps in its cache. Scans go through scan(), whose future is awaited, or
 * through scanNow(), which returns the result directly. Where sizes or timing have to be
 * controlled, a measuring function is passed to the scanner's constructor and the listing alone
 * touches the disk. Scanners are local to a test or to one case of its table, so no cached entry
 * passes from one to the next.
 */
#include "storage/DiskMapScanner.h"

#include "foundation/Defaults.h"
#include "foundation/Task.h"
#include "support/Await.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every child complete with its own fixed size: no disk access.
QHash<QString, FS::Measurement> fakeSizes(const QStringList &paths, qint64 bytes)
{
    QHash<QString, FS::Measurement> out;
    for (const QString &p : paths)
        out.insert(p, FS::Measurement{bytes, FS::Measurement::Status::complete, {}, false});
    return out;
}

// The language is pinned to English because the reason for an unlistable path is compared as
// literal text.
class DiskMap : public ::testing::Test
{
protected:
    void SetUp() override { Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en")); }
    void TearDown() override { Defaults::useMemoryBackend(); }

    QStringList names(const DiskMapScanner::Result &r) const
    {
        QStringList out;
        // Cuts the home path and the slash after it, so "/tmp/h/m/a" under "/tmp/h" becomes "m/a".
        // The order of the nodes is kept, which lets a comparison check the sorting as well.
        for (const DiskNode &n : r.nodes)
            out << n.url.mid(home.path().size() + 1) + (n.isDirectory ? "/" : "");
        return out;
    }

    TempHome home;
};

} // namespace

TEST_F(DiskMap, FolderContents)
{
    struct Case
    {
        const char *name;
        std::function<void(TempHome &)> build;
        QStringList nodes; // home-relative, folders with a trailing "/", largest first
        bool cached;
    };
    // The first case has 9000 bytes in .DS_Store and links to larger things elsewhere, yet expects
    // no nodes, and the empty result is still cached. In the second, the bundle's two files add up
    // to 45000 bytes, ahead of 9000 and 100, and its inner folders do not show. The third has a
    // hidden folder listed while a folder holding only another empty folder is left out.
    const QList<Case> cases{
        {"only .DS_Store, links and empty files",
         [](TempHome &h) {
             h.makeFile("m/.DS_Store", 9000);
             h.makeFile("m/empty.txt");
             h.makeFile("elsewhere/big", 50000);
             QFile::link(h.filePath("elsewhere/big"), h.filePath("m/link"));
             QFile::link(h.filePath("elsewhere"), h.filePath("m/folderlink"));
         },
         {},
         true},
        {"a bundle is one item of its whole size",
         [](TempHome &h) {
             h.makeFile("m/Tool.app/Contents/MacOS/tool", 40000);
             h.makeFile("m/Tool.app/Contents/Info.plist", 5000);
             h.makeFile("m/docs/a.txt", 9000);
             h.makeFile("m/small.txt", 100);
         },
         {"m/Tool.app", "m/docs/", "m/small.txt"},
         true},
        {"hidden entries count, empty folders do not",
         [](TempHome &h) {
             h.makeFile("m/.cache/blob", 20000);
             h.makeDir("m/empty/inner");
         },
         {"m/.cache/"},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one home, so the scanned folder is emptied first. "elsewhere" may stay,
        // as it lies outside the folder being scanned.
        QDir(home.filePath("m")).removeRecursively();
        c.build(home);
        // A new scanner for each case: the path is the same every time and refresh is off, so a
        // shared one could answer with the previous case's result.
        DiskMapScanner scanner;
        const auto r = awaitResult(scanner.scan(home.filePath("m"), false));
        EXPECT_EQ(names(r), c.nodes);
        EXPECT_TRUE(r.coverage.isEmpty());
        EXPECT_FALSE(r.missing);
        // Asked with a trailing slash although the scan had none: both spellings must reach the
        // same entry.
        EXPECT_EQ(scanner.isCached(home.filePath("m/")), c.cached);
        // Compared with the allocated size, not the length written, because allocation depends on
        // the file system's blocks.
        for (const DiskNode &n : r.nodes)
            EXPECT_EQ(n.size, FS::allocatedSize(n.url).bytes) << n.url.toStdString();
    }
}

TEST_F(DiskMap, CacheAnswersUntilRefreshOrInvalidation)
{
    home.makeFile("m/a", 10000);
    DiskMapScanner scanner;
    const auto first = scanner.scanNow(home.filePath("m"), false);
    ASSERT_EQ(first.nodes.size(), 1);
    home.makeFile("m/b", 30000);
    EXPECT_EQ(scanner.scanNow(home.filePath("m/"), false), first) << "the stored result, disk unchanged or not";
    // The refresh has to replace the stored entry too, not just return a fresh list: the plain
    // call after it would otherwise still give one node.
    EXPECT_EQ(scanner.scanNow(home.filePath("m"), true).nodes.size(), 2);
    EXPECT_EQ(scanner.scanNow(home.filePath("m"), false).nodes.size(), 2);
}

TEST_F(DiskMap, MissingFolderIsNotCached)
{
    home.makeFile("gone/a", 100);
    DiskMapScanner scanner;
    EXPECT_FALSE(scanner.scanNow(home.filePath("gone"), false).missing);
    QDir(home.filePath("gone")).removeRecursively();
    // The first scan stored an entry, and without this call it would answer the next scan and hide
    // that the folder is gone.
    scanner.invalidate(home.filePath("gone"));
    const auto r = scanner.scanNow(home.filePath("gone"), false);
    EXPECT_TRUE(r.missing);
    EXPECT_TRUE(r.nodes.isEmpty());
    EXPECT_TRUE(r.coverage.isEmpty());
    EXPECT_FALSE(scanner.isCached(home.filePath("gone")));
    home.makeFile("gone/b", 100);
    EXPECT_EQ(scanner.scanNow(home.filePath("gone"), false).nodes.size(), 1)
        << "listed again, not answered from the cache";
}

TEST_F(DiskMap, RefreshMeetingAnUnreadableChildKeepsTheOldEntry)
{
    home.makeFile("m/a/x", 100);
    home.makeFile("m/b", 100);
    bool partial = false;
    // The lambda reads `partial` by reference on each call, so the same scanner measures
    // completely the first time and reports a locked path under m/a the second time.
    DiskMapScanner scanner([&](const QStringList &paths, int width) {
        EXPECT_EQ(width, 6);
        auto out = fakeSizes(paths, 4096);
        if (partial) {
            const QString a = home.filePath("m/a");
            out[a].status = FS::Measurement::Status::partial;
            out[a].coverage.markUnreadable(a + "/locked");
        }
        return out;
    });
    const auto complete = scanner.scanNow(home.filePath("m"), false);
    partial = true;
    const auto refreshed = scanner.scanNow(home.filePath("m"), true);
    EXPECT_EQ(refreshed.coverage.unchecked, QStringList{home.filePath("m/a/locked")});
    ASSERT_EQ(refreshed.nodes.size(), 2);
    // A refresh with gaps in its coverage is handed to the caller but does not overwrite the
    // complete entry stored before it.
    EXPECT_EQ(scanner.scanNow(home.filePath("m"), false), complete);
}

TEST_F(DiskMap, InvalidateDropsThePathItsParentsAndTheRoot)
{
    for (const char *d : {"r/a/b/c/d", "r/a/b/sibling", "r/a/other"})
        home.makeDir(d);
    DiskMapScanner scanner([](const QStringList &paths, int) { return fakeSizes(paths, 0); });
    const QStringList all{"/",
                          home.filePath("r"),
                          home.filePath("r/a"),
                          home.filePath("r/a/b"),
                          home.filePath("r/a/b/c"),
                          home.filePath("r/a/b/c/d"),
                          home.filePath("r/a/b/sibling"),
                          home.filePath("r/a/other")};
    for (const QString &f : all)
        scanner.scanNow(f, false);
    // Checked before invalidating, so that a missing entry below can only come from the
    // invalidation and not from a scan that was never stored.
    for (const QString &f : all)
        ASSERT_TRUE(scanner.isCached(f)) << f.toStdString();

    scanner.invalidate(home.filePath("r/a/b/c/"));
    for (const QString &f : all) {
        // Invalidating r/a/b/c drops it, r/a/b, r/a, r and "/", whose sizes all include it. The
        // entry below it and those beside the chain stay, three of the eight.
        const bool kept = f.endsWith("/d") || f.endsWith("/sibling") || f.endsWith("/other");
        EXPECT_EQ(scanner.isCached(f), kept) << f.toStdString();
    }
}

// An invalidation that lands while a scan is measuring wins: the scan's
// result is returned but not stored.
TEST_F(DiskMap, InvalidationDuringMeasurementWins)
{
    home.makeFile("m/a/x", 100);
    struct Case
    {
        const char *invalidated; // home-relative; null: none
        bool cached;
    };
    // "m/a/x" lies below the scanned folder and still blocks storing, since an invalidation
    // reaches the parents. "n/other" is unrelated and must not.
    const QList<Case> cases{{nullptr, true}, {"m", false}, {"m/a/x", false}, {"n/other", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.invalidated ? c.invalidated : "none");
        // One permit passes each way, which fits a single call of the measuring function per scan.
        // A second call would block on `resume`.
        QSemaphore measuring, resume;
        DiskMapScanner scanner([&](const QStringList &paths, int) {
            measuring.release();
            resume.acquire();
            return fakeSizes(paths, 4096);
        });
        const QFuture<DiskMapScanner::Result> future = scanner.scan(home.filePath("m"), true);
        // Waits until the scan is inside its measurement. Invalidating earlier could come before
        // the scan had begun and would not test the overlap.
        measuring.acquire();
        if (c.invalidated)
            scanner.invalidate(home.filePath(c.invalidated));
        resume.release();
        EXPECT_EQ(awaitResult(future).nodes.size(), 1);
        EXPECT_EQ(scanner.isCached(home.filePath("m")), c.cached);
    }
}

TEST_F(DiskMap, CancelledScanIsMarkedAndNotCached)
{
    home.makeFile("m/a/x", 100);
    home.makeFile("m/b", 100);
    DiskMapScanner scanner;
    Task::Token token;
    token.cancel();
    // The token is already cancelled when the scope makes it current, so the scan meets the
    // cancellation from its start.
    Task::Scope scope(token);
    const auto r = scanner.scanNow(home.filePath("m"), false);
    EXPECT_TRUE(r.coverage.cancelled);
    EXPECT_EQ(r.nodes.size(), 2) << "children left unmeasured come back as cancelled nodes of 0 bytes";
    for (const DiskNode &n : r.nodes)
        EXPECT_EQ(n.size, 0);
    EXPECT_FALSE(scanner.isCached(home.filePath("m")));
}

TEST_F(DiskMap, UnlistableFolderAndPseudoFileSystems)
{
    // Every child is given 4096 bytes, so scanning "/" does not measure the whole disk, and /proc
    // and /sys cannot be missing merely for having no size.
    DiskMapScanner scanner([](const QStringList &paths, int) { return fakeSizes(paths, 4096); });
    const QString file = home.makeFile("plain.txt", 10);
    const auto r = scanner.scanNow(file, false);
    EXPECT_FALSE(r.missing);
    EXPECT_EQ(r.coverage.unchecked, QStringList{file});
    EXPECT_EQ(r.coverage.reasons.value(file), "Not a folder");
    EXPECT_FALSE(scanner.isCached(file));

    // "/" lists its real volumes, never /proc or /sys.
    QStringList roots;
    for (const DiskNode &n : scanner.scanNow("/", false).nodes)
        roots << n.url;
    EXPECT_FALSE(roots.contains("/proc"));
    EXPECT_FALSE(roots.contains("/sys"));
    EXPECT_TRUE(roots.contains("/usr"));
}

// Names that are not valid UTF-8 decode to text that names nothing on disk:
// such children are listed as not checked, with that reason, never shown as
// items of no size that cannot be revealed or removed.
TEST_F(DiskMap, UndecodableNamesAreNotCheckedNotShown)
{
    home.makeFile("m/ok.bin", 20000);
    // Paths are built as bytes and used with the system calls directly, because 0xff and 0xfe
    // never occur in UTF-8 and would not survive a trip through QString.
    const QByteArray folder = QFile::encodeName(home.filePath("m")) + '/';
    ASSERT_EQ(::mkdir((folder + "sub\xff").constData(), 0700), 0);
    for (const QByteArray &file : {folder + "bad\xfe.bin", folder + "sub\xff/blob"}) {
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::write(fd, QByteArray(30000, 'x').constData(), 30000), 30000);
        ::close(fd);
    }
    DiskMapScanner scanner;
    const auto r = awaitResult(scanner.scan(home.filePath("m"), false));
    EXPECT_EQ(names(r), QStringList{"m/ok.bin"});
    const QStringList unchecked{QFile::decodeName(folder + "bad\xfe.bin"), QFile::decodeName(folder + "sub\xff")};
    // Compared as sets, so the order of reporting does not matter. The folder is reported once,
    // and the blob inside it gets no entry of its own.
    EXPECT_EQ(QSet<QString>(r.coverage.unchecked.begin(), r.coverage.unchecked.end()),
              QSet<QString>(unchecked.begin(), unchecked.end()));
    for (const QString &path : unchecked)
        EXPECT_EQ(r.coverage.reasons.value(path), ScanCoverage::nameNotTextReason());
}

TEST(DiskNode, EqualityAndHashCoverEveryField)
{
    ScanCoverage partial;
    partial.markUnreadable(QStringLiteral("/a/x"));
    const DiskNode base{QStringLiteral("/a"), 10, true, {}};
    // Each copy gets one field changed, so a field left out of the comparison or the hash makes
    // exactly its own variant fail.
    QList<DiskNode> variants{base, base, base, base};
    variants[0].url = QStringLiteral("/b");
    variants[1].size = 11;
    variants[2].isDirectory = false;
    variants[3].coverage = partial;
    EXPECT_EQ(base, (DiskNode{QStringLiteral("/a"), 10, true, {}}));
    EXPECT_EQ(qHash(base), qHash(DiskNode{QStringLiteral("/a"), 10, true, {}}));
    for (const DiskNode &v : variants) {
        EXPECT_NE(v, base);
        // Unequal values may share a hash in general; this expects that these four fixed ones do
        // not.
        EXPECT_NE(qHash(v), qHash(base));
    }
}
