/*
 * Runs LargeFileFinder over small trees in a temporary home and checks the files, the coverage and
 * the progress it reports. Expected sizes are measured on disk, because the finder compares
 * allocated size with its limit and keeps the logical size beside it. Dates for the age rule are
 * written onto the files themselves. Paths are mostly compared relative to the scanned root.
 */
#include "storage/LargeFileFinder.h"

#include "foundation/Defaults.h"
#include "foundation/FS.h"
#include "foundation/Task.h"
#include "support/Await.h"
#include "support/TempHome.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Space the file occupies, as st_blocks counts units of 512 bytes whatever the file system's block
// size. lstat measures a link itself rather than its target; a failure gives -1, which no real
// size can equal.
qint64 allocated(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

// Sets the access and modification dates `days` ago.
void setDates(const QString &path, double accessDays, double modifyDays)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Zeroed so that the nanoseconds are valid. utimensat takes the access time first and the
    // modification time second.
    struct timespec times[2]{};
    times[0].tv_sec = time_t(now - qint64(accessDays * 86400));
    times[1].tv_sec = time_t(now - qint64(modifyDays * 86400));
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

// Cuts the root and the slash after it, so /h/r/old.bin under /h/r becomes old.bin. The finder's
// order is kept; callers that compare by name sort the result.
QStringList relativeUrls(const LargeFileFinder::Summary &s, const QString &root)
{
    QStringList out;
    for (const LargeFile &f : s.files)
        out << f.url.mid(root.size() + 1);
    return out;
}

class LargeFiles : public ::testing::Test
{
protected:
    void SetUp() override { Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en")); }
    void TearDown() override { Defaults::useMemoryBackend(); }
    TempHome home;
};

} // namespace

TEST_F(LargeFiles, MinimumSizeIsInclusive)
{
    // The limits below come from the measured allocation, not from 50000. With 4096-byte blocks,
    // for example, the file takes 13 blocks, or 53,248 bytes.
    const QString file = home.makeFile("r/movie.mov", 50000);
    const qint64 size = allocated(file);
    for (const auto &[minBytes, kept] : {std::pair{size, true}, {size + 1, false}, {size - 1, true}}) {
        const auto s = LargeFileFinder::find(home.filePath("r"), minBytes, std::nullopt);
        EXPECT_EQ(s.files.size(), kept ? 1 : 0) << minBytes;
        // The largest file is reported even when the limit leaves it out: at size + 1 the list is
        // empty but `largest` is still set.
        ASSERT_TRUE(s.largest.has_value());
        EXPECT_EQ(s.largest->url, file);
        EXPECT_EQ(s.largest->size, size);
        EXPECT_EQ(s.largest->logicalSize, 50000);
        EXPECT_EQ(s.largest->snapshot, FileSnapshot::capture(file));
    }
}

TEST_F(LargeFiles, AgeFilterByLastUse)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Derived from the same `now` as the cases, so that the case at the cutoff is an exact match.
    const QDateTime cutoff = now.addDays(-30);
    struct Case
    {
        const char *name;
        std::optional<QDateTime> accessed, modified;
        bool kept;
    };
    // Without an access date the modification date stands in. The cutoff itself counts as unused,
    // and a file with no dates is kept.
    const QList<Case> cases{
        {"opened 31 days ago", now.addDays(-31), now.addDays(-400), true},
        {"opened yesterday", now.addDays(-1), now.addDays(-400), false},
        {"opened exactly at the cutoff", cutoff, std::nullopt, true},
        {"no access date, modified 40 days ago", std::nullopt, now.addDays(-40), true},
        {"no access date, modified yesterday", std::nullopt, now.addDays(-1), false},
        {"no dates at all", std::nullopt, std::nullopt, true},
    };
    for (const Case &c : cases) {
        LargeFile f;
        f.accessed = c.accessed;
        f.modified = c.modified;
        EXPECT_EQ(LargeFileFinder::unusedSince(f, cutoff), c.kept) << c.name;
    }

    // The same rule on disk, with the walk's own dates.
    setDates(home.makeFile("r/old.bin", 9000), 31, 400);
    // Both files were modified 400 days ago, so only the access date can separate them: 31 days
    // passes the limit of 30, 1 day does not.
    setDates(home.makeFile("r/recent.bin", 9000), 1, 400);
    const auto s = LargeFileFinder::find(home.filePath("r"), 1, 30);
    EXPECT_EQ(relativeUrls(s, home.filePath("r")), QStringList{"old.bin"});
}

TEST_F(LargeFiles, WhatTheWalkEntersAndWhatItTakesWhole)
{
    // Library and node_modules are skipped directly under the home but entered deeper down, as in
    // Documents/Library and Projects/x/node_modules. Hidden names are skipped at both depths.
    for (const char *f : {"Library/Caches/big.bin", ".Trash/big.bin", "node_modules/big.bin", ".git/big.bin",
                          ".hidden.bin", "Documents/.secret/big.bin", "Projects/x/node_modules/big.bin",
                          "Documents/Library/kept.bin", "Documents/deep/er/kept.bin", "kept.bin"})
        home.makeFile(f, 20000);
    // Each of the two files would pass the limit alone. The app must appear once, as a whole, with
    // the sum of its contents as its size.
    home.makeFile("Applications/Tool.app/Contents/MacOS/tool", 30000);
    home.makeFile("Applications/Tool.app/Contents/Resources/res.bin", 30000);
    QFile::link(home.filePath("kept.bin"), home.filePath("link.bin"));

    const auto s = LargeFileFinder::find(home.path(), 20000, std::nullopt);
    QStringList found = relativeUrls(s, home.path());
    // Sorts only the copy, so s.files still shows the finder's own order for the check of the
    // first entry.
    found.sort();
    EXPECT_EQ(found, (QStringList{"Applications/Tool.app", "Documents/Library/kept.bin", "Documents/deep/er/kept.bin",
                                  "Projects/x/node_modules/big.bin", "kept.bin"}));
    EXPECT_EQ(s.files.first().url, home.filePath("Applications/Tool.app")) << "largest first";
    EXPECT_EQ(s.files.first().size, FS::allocatedSize(home.filePath("Applications/Tool.app")).bytes);
    EXPECT_TRUE(s.coverage.isEmpty());
    EXPECT_GT(s.duration, 0);
    // Entries visited: the skipped top-level folders and the link count, hidden ones and package contents do not.
    EXPECT_EQ(s.scanned, 18);
}

TEST_F(LargeFiles, ProgressEvery64Entries)
{
    // 130 entries pass the multiples 64 and 128. The first report must come at 64, and later ones
    // may only fall on further multiples.
    for (int i = 0; i < 130; ++i)
        home.makeFile(QStringLiteral("r/f%1").arg(i), 10);
    QList<std::pair<int, QString>> reports;
    LargeFileFinder::find(home.filePath("r"), 1, std::nullopt, [&](int n, const QString &folder) {
        reports.append({n, folder});
    });
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.first(), std::make_pair(64, home.filePath("r")));
    for (const auto &r : reports)
        EXPECT_EQ(r.first % 64, 0);
}

TEST_F(LargeFiles, BadInputNeverFails)
{
    // A missing root is an empty result with nothing marked as unchecked, whereas a plain file
    // given as the root is listed as unchecked.
    const auto missing = LargeFileFinder::find(home.filePath("nowhere"), 1, std::nullopt);
    EXPECT_TRUE(missing.files.isEmpty());
    EXPECT_TRUE(missing.coverage.isEmpty());
    EXPECT_EQ(missing.scanned, 0);

    const QString file = home.makeFile("plain.txt", 10);
    EXPECT_EQ(LargeFileFinder::find(file, 1, std::nullopt).coverage.unchecked, QStringList{file});

    // A cancelled scan returns what it has, marked.
    home.makeFile("r/a", 100);
    Task::Token token;
    // Cancelled before the scan begins, so no file is found and the result depends on no timing.
    token.cancel();
    {
        // The token applies only within this block; the scan after it runs uncancelled.
        Task::Scope scope(token);
        const auto s = LargeFileFinder::find(home.filePath("r"), 1, std::nullopt);
        EXPECT_TRUE(s.coverage.cancelled);
        EXPECT_TRUE(s.files.isEmpty());
    }
    // Through the future, under the caller's task.
    EXPECT_EQ(awaitResult(LargeFileFinder::scan(home.filePath("r"), 1, std::nullopt)).files.size(), 1);
}

TEST_F(LargeFiles, UnreadableFolderIsReportedAndTheWalkGoesOn)
{
    // Lets another user into the temporary home, so that the locked folder is the only obstacle
    // the scan meets.
    openUp(home.path());
    home.makeFile("r/locked/inside.bin", 9000);
    home.makeFile("r/open.bin", 9000);
    QFile::setPermissions(home.filePath("r/locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString root = home.filePath("r");
    // The scan runs as another user because the folder's owner may read it, and root is not held
    // back by permission bits. The result comes back as bytes, one item a line: unchecked folders,
    // the reason, then the files found.
    const auto out = runUnprivileged([root] {
        const auto s = LargeFileFinder::find(root, 1, std::nullopt);
        QStringList lines = s.coverage.unchecked;
        lines << s.coverage.reasons.value(root + "/locked");
        for (const LargeFile &f : s.files)
            lines << f.url;
        return lines.join('\n').toUtf8();
    });
    // No result means the switch of user was not possible, which says nothing about the finder.
    if (!out)
        GTEST_SKIP() << "cannot run as another user here";
    EXPECT_EQ(QString::fromUtf8(*out).split('\n'),
              (QStringList{root + "/locked", ScanCoverage::defaultReason(), root + "/open.bin"}));
}

// A Linux home's Trash (the desktop's, in its data folder) is never offered
// as a large file of the home, as ~/.Trash is not on a Mac-layout home.
TEST(LargeFilesOnALinuxHome, TheDesktopsTrashIsNotWalked)
{
    // The trashed file and the kept one have the same size, so only the place can explain why one
    // of them is missing from the result.
    TempHome home{TempHome::LinuxLayout{}};
    home.makeFile(".local/share/Trash/files/big.bin", 20000);
    home.makeFile(".local/share/Trash/info/big.bin.trashinfo", 100);
    home.makeFile("Documents/kept.bin", 20000);
    const auto s = LargeFileFinder::find(home.path(), 20000, std::nullopt);
    EXPECT_EQ(relativeUrls(s, home.path()), QStringList{"Documents/kept.bin"});
}
