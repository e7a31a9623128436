/*
 * Checks the FS helpers for paths, access probing, small conversions and the opening of scan
 * folders. Normalizing is tested on plain text, while the canonical form is tested against links
 * made on disk in a TempHome. Expected canonical paths are built on the canonical form of that
 * home, since the home's own path may be rewritten too. The scan folder tests use the opposite
 * policy on links: where canonical paths follow them, opening a scan folder refuses them.
 */
#include "foundation/FS.h"
#include "foundation/ScanFolder.h"

#include "support/TempHome.h"
#include "support/Unprivileged.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(FSPaths, NormalizePathTable)
{
    // Nothing here is created on disk. The "/private" prefix is added at a component boundary, so
    // "/var" changes and "/variable" does not. In "/Users/a/./b/../c" the "." drops out and "b"
    // cancels with "..", leaving "/Users/a/c".
    const std::pair<const char *, const char *> cases[] = {
        {"/tmp/x", "/private/tmp/x"},
        {"/var", "/private/var"},
        {"/etc/hosts", "/private/etc/hosts"},
        {"/variable", "/variable"},
        {"/Users/a/", "/Users/a"},
        {"/", "/"},
        {"/Users/a/./b/../c", "/Users/a/c"},
        {"/private/tmp/x", "/private/tmp/x"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(FS::normalizePath(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(FSPaths, CanonicalPathKeepsALinkButFollowsLinksAbove)
{
    TempHome home;
    const QString real = home.makeDir(QStringLiteral("real"));
    home.makeFile(QStringLiteral("real/file"));
    ASSERT_TRUE(QFile::link(real, home.filePath(QStringLiteral("linked"))));

    // The expected values start from the resolved home, because a home below "/tmp" comes back
    // with "/private" in front.
    const QString root = FS::canonicalPath(home.path());
    EXPECT_EQ(FS::canonicalPath(home.filePath(QStringLiteral("linked"))), root + QStringLiteral("/linked"));
    EXPECT_EQ(FS::canonicalPath(home.filePath(QStringLiteral("linked/file"))), root + QStringLiteral("/real/file"));
}

// One cache resolves many paths, each folder from its parent's resolved
// form: links above the last component are followed the way the kernel
// follows them, whatever else is on the way is kept as written.
TEST(FSPaths, CanonicalCacheResolvesLikeTheKernelPathAfterPath)
{
    TempHome home;
    home.makeDir(QStringLiteral("real/sub"));
    home.makeFile(QStringLiteral("real/file"));
    home.makeDir(QStringLiteral("other"));
    ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("real")), home.filePath(QStringLiteral("abs"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("real/sub"), home.filePath(QStringLiteral("rel"))));
    // A relative target is read from the folder that holds the link: "../other" starts at "real"
    // and lands on "other". That is why "abs/up/x" ends as "other/x", although "abs" and "other"
    // are neighbours.
    ASSERT_TRUE(QFile::link(QStringLiteral("../other"), home.filePath(QStringLiteral("real/up"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("abs"), home.filePath(QStringLiteral("chain"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("nowhere"), home.filePath(QStringLiteral("dangling"))));
    // This link points at itself and has no real place, so following it without a limit would not
    // end. Like the dangling link, it is expected to stay in the path as written.
    ASSERT_TRUE(QFile::link(QStringLiteral("loop"), home.filePath(QStringLiteral("loop"))));
    ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("real/file")), home.filePath(QStringLiteral("tofile"))));

    const QString root = FS::canonicalPath(home.path());
    const std::pair<const char *, const char *> cases[] = {
        {"real/sub/x", "real/sub/x"},
        {"abs/sub/x", "real/sub/x"},
        {"abs", "abs"}, // the last component is never resolved
        {"rel/x", "real/sub/x"},
        {"abs/up/x", "other/x"}, // a relative link inside a linked folder
        {"chain/sub/x", "real/sub/x"},
        {"abs/sub/../x", "real/x"}, // ".." climbs from the link's target
        {"missing/deeper/x", "missing/deeper/x"},
        {"abs/missing/x", "real/missing/x"},
        {"dangling/x", "dangling/x"},
        {"loop/x", "loop/x"},
        {"real/file/x", "real/file/x"},
        {"tofile/x", "real/file/x"},
    };
    // One cache serves the whole table. "abs" is resolved to "real" as the parent in "abs/sub/x",
    // yet must come back as "abs" when asked for itself, so a parent's cached form must not leak
    // into the answer for the link.
    FS::CanonicalCache cache;
    for (int round = 0; round < 2; ++round) { // the second round answers from the cache
        for (const auto &[in, out] : cases) {
            const QString path = home.filePath(QString::fromUtf8(in));
            EXPECT_EQ(cache.canonical(path), root + QLatin1Char('/') + QString::fromUtf8(out)) << in;
            // The single-path function has to agree with the shared cache on the same rows; a
            // change to one resolver that misses the other shows up here.
            EXPECT_EQ(FS::canonicalPath(path), root + QLatin1Char('/') + QString::fromUtf8(out)) << in;
        }
    }
}

TEST(FSPaths, UserTempRootsAreTheTemporaryFolderAndItsSiblingC)
{
    const QStringList roots = FS::userTempRoots();
    ASSERT_EQ(roots.size(), 2);
    EXPECT_EQ(roots[0], QDir::cleanPath(QDir::tempPath()));
    const QString parent = QDir::cleanPath(roots[0] + QStringLiteral("/.."));
    // A parent of "/" becomes empty text, or the result would be "//C". With "/tmp" as the
    // temporary folder the second root is "/C"; with "/var/folders/ab/T" it is
    // "/var/folders/ab/C".
    EXPECT_EQ(roots[1], (parent == QLatin1String("/") ? QString() : parent) + QStringLiteral("/C"));
}

TEST(FSFullDiskAccess, FirstExistingProtectedFileDecides)
{
    TempHome home;
    // The steps build on one another: an empty home gives no, a listable Safari folder gives yes,
    // and from then on TCC.db overrules Safari in both directions.
    EXPECT_FALSE(FS::probeFullDiskAccess()); // nothing there, Safari not listable

    home.makeDir(QStringLiteral("Library/Safari"));
    EXPECT_TRUE(FS::probeFullDiskAccess()); // falls back to listing Safari

    // An unreadable TCC.db decides "no" although Safari can be listed.
    const QString tcc = home.makeFile(QStringLiteral("Library/Application Support/com.apple.TCC/TCC.db"), 10);
    // Clearing the permission bits does not stop root from reading, so the probe goes through
    // runUnprivileged; run directly as root it could answer yes.
    QFile::setPermissions(tcc, QFileDevice::Permissions());
    openUp(home.path());
    const auto answer = runUnprivileged([] { return QByteArray(FS::probeFullDiskAccess() ? "yes" : "no"); });
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, "no");

    QFile::setPermissions(tcc, QFileDevice::ReadOwner | QFileDevice::ReadOther);
    EXPECT_TRUE(FS::probeFullDiskAccess());
}

TEST(FSPaths, TildeReplacesOnlyALeadingHomeFolder)
{
    TempHome home;
    // The prefix comes from FS::home(), so the rows do not depend on how the TempHome spells its
    // path.
    const QString h = FS::home();
    const struct
    {
        QString path, shown;
    } cases[] = {
        {h, QStringLiteral("~")},
        {h + QStringLiteral("/Library/Caches/x"), QStringLiteral("~/Library/Caches/x")},
        {h + QStringLiteral("ice/Documents"), h + QStringLiteral("ice/Documents")}, // a sibling sharing the prefix
        {QStringLiteral("/backup") + h + QStringLiteral("/x"), QStringLiteral("/backup") + h + QStringLiteral("/x")},
        {QStringLiteral("/opt/x"), QStringLiteral("/opt/x")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FS::tildePath(c.path), c.shown) << c.path.toStdString();
}

TEST(FSHelpers, SmallHelpers)
{
    // The text ends at the first zero byte, so the "c" after it is dropped even though the size
    // passed covers all eight bytes.
    const char buffer[8] = {'a', 'b', 0, 'c', 0, 0, 0, 0};
    EXPECT_EQ(FS::fromCBytes(buffer, sizeof buffer), QStringLiteral("ab"));
    // The byte 0xFF cannot occur in UTF-8 and turns into the replacement character instead of
    // cutting the text short or failing. The size of 3 includes the closing zero, which must not
    // show up in the result.
    const char invalid[] = "x\xff";
    EXPECT_EQ(FS::fromCBytes(invalid, sizeof invalid), QStringLiteral("x\uFFFD"));

    const QByteArray digest = QCryptographicHash::hash("abc", QCryptographicHash::Sha256);
    // SHA-256 gives 32 bytes and each becomes one pair of lower-case digits, so the joined text
    // has 64. Leading zeros must stay, as in the pair "01" near its end.
    const QStringList pairs = FS::hexPairs(digest);
    EXPECT_EQ(pairs.size(), 32);
    EXPECT_EQ(pairs.join(QString()),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));

    EXPECT_TRUE(FS::isNoSuchFile(std::make_error_code(std::errc::no_such_file_or_directory)));
    EXPECT_FALSE(FS::isNoSuchFile(std::make_error_code(std::errc::permission_denied)));

    TempHome home;
    std::error_code error;
    // A failed open returns null and leaves the reason in the error code, which lets a caller tell
    // an absent file from a refused one.
    EXPECT_EQ(FS::openForReading(home.filePath(QStringLiteral("absent")), error), nullptr);
    EXPECT_TRUE(FS::isNoSuchFile(error));
    auto file = FS::openForReading(home.makeFile(QStringLiteral("f"), 3), error);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->readAll(), QByteArray("xxx"));

    EXPECT_TRUE(FS::modificationDate(home.filePath(QStringLiteral("f"))).has_value());
    EXPECT_FALSE(FS::modificationDate(home.filePath(QStringLiteral("absent"))).has_value());
}

// A scan's start folder is never entered through a link: not at its place,
// not above it in the home. Outside the home only the folder itself counts.
TEST(FSScanFolder, NeverOpensAFolderThroughALink)
{
    TempHome home;
    QTemporaryDir elsewhere; // outside the home: what a planted link points at
    ASSERT_TRUE(elsewhere.isValid());
    QDir().mkpath(elsewhere.filePath(QStringLiteral("inner")));
    QFile secret(elsewhere.filePath(QStringLiteral("secret.txt")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.close();

    home.makeFile(QStringLiteral("Work/a.txt"));
    home.makeDir(QStringLiteral("Library"));
    for (const QString swapped : {QStringLiteral("Downloads"), QStringLiteral("Library/Caches")}) {
        // A link cannot be created under a name already in use, so a folder standing there has to
        // go first. "Library" was made above because the second link needs its parent.
        QDir(home.filePath(swapped)).removeRecursively(); // the home's own folder, swapped for a link
        ASSERT_TRUE(QFile::link(elsewhere.path(), home.filePath(swapped)));
    }
    ASSERT_TRUE(
        QFile::link(elsewhere.filePath(QStringLiteral("inner")), elsewhere.filePath(QStringLiteral("linkedInner"))));

    struct Case
    {
        QString path;
        bool opens;
    };
    // "inner" really exists behind the swapped "Library/Caches", so that row is refused because of
    // the link and not for want of a folder.
    const Case cases[] = {
        {home.filePath(QStringLiteral("Work")), true},
        {home.path(), true},
        {home.filePath(QStringLiteral("Downloads")), false},            // the folder itself swapped
        {home.filePath(QStringLiteral("Library/Caches/inner")), false}, // a folder above it swapped
        {elsewhere.filePath(QStringLiteral("inner")), true},
        {elsewhere.filePath(QStringLiteral("linkedInner")), false},
        {home.filePath(QStringLiteral("Work/a.txt")), false}, // not a folder
    };
    for (const Case &c : cases) {
        // Zero or more is an open descriptor that the caller owns and must close; a negative value
        // means the folder was refused.
        const int fd = FS::openScanFolder(c.path);
        EXPECT_EQ(fd >= 0, c.opens) << c.path.toStdString();
        if (fd >= 0)
            ::close(fd);
        // Listing has to refuse the same paths as opening. A refusal is an empty optional, which a
        // caller can tell from a folder without entries.
        EXPECT_EQ(FS::scanFolderNames(c.path).has_value(), c.opens) << c.path.toStdString();
    }
    EXPECT_EQ(FS::scanFolderNames(home.filePath(QStringLiteral("Work"))), QStringList{QStringLiteral("a.txt")});
}

TEST(FSScanFolder, FolderNamesLeaveOutFilesAndLinks)
{
    TempHome home;
    home.makeDir(QStringLiteral("Box/sub"));
    home.makeFile(QStringLiteral("Box/file"));
    ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("Box/sub")), home.filePath(QStringLiteral("Box/link"))));
    // With true as the second argument just real folders are named; "link" is left out although it
    // leads to one. Without it, files and links are listed as well.
    EXPECT_EQ(FS::scanFolderNames(home.filePath(QStringLiteral("Box")), true), QStringList{QStringLiteral("sub")});
    QStringList all = FS::scanFolderNames(home.filePath(QStringLiteral("Box"))).value_or(QStringList());
    // The order in which a folder is read is not fixed, so the names are sorted before comparing.
    // A refusal would become an empty list above and fail the comparison.
    all.sort();
    EXPECT_EQ(all, (QStringList{QStringLiteral("file"), QStringLiteral("link"), QStringLiteral("sub")}));
}
