/*
 * Plants files of known content, age and links in a temporary home and checks which of them the
 * duplicate search groups, in what order, and which copies start selected. The main tables run two
 * routes over the same files: find(), which walks the roots itself, and the large-file walk whose
 * candidates go to compare(); both must give the same groups. Further tests cover progress lines,
 * cancellation, roots and files that cannot be read. The rules for copy names, project paths and
 * reclaimable bytes are checked directly, without a search.
 */
#include "storage/DuplicateFinder.h"
#include "storage/DuplicateChoice.h"
#include "storage/LargeFileFinder.h"

#include "foundation/Defaults.h"
#include "foundation/Task.h"
#include "support/Await.h"
#include "support/TempHome.h"
#include "support/Unprivileged.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The content depends only on length and seed, so equal arguments give identical files. i * 7
// alone repeats every 256 bytes; the shift adds one more for each 512-byte run. With seed 3, byte
// 0 is 3 and byte 512 is 3 + 3584 + 1, which is 4 modulo 256.
QByteArray bytes(qint64 n, char seed)
{
    QByteArray data(n, Qt::Uninitialized);
    for (qint64 i = 0; i < n; ++i)
        data[i] = char(seed + i * 7 + (i >> 9));
    return data;
}

struct Planted
{
    // Only a pointer is held, so the text it points to has to outlive the call that plants the
    // file.
    const char *path; // home-relative
    QByteArray data;
    int ageDays = 1;
};

// Groups as home-relative paths, in the finder's order, files in group order.
QList<QStringList> relativeGroups(const DuplicateFinder::Summary &s, const QString &root)
{
    QList<QStringList> out;
    for (const DuplicateGroup &g : s.groups) {
        QStringList files;
        for (const LargeFile &f : g.files)
            files << f.url.mid(root.size() + 1);
        out << files;
    }
    return out;
}

// English is set for each test because progress lines are compared as literal text; one test
// switches the language itself.
class Duplicates : public ::testing::Test
{
protected:
    void SetUp() override { Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en")); }
    void TearDown() override { Defaults::useMemoryBackend(); }

    void plant(const QList<Planted> &files)
    {
        for (const Planted &p : files) {
            const QString abs = home.filePath(p.path);
            QDir().mkpath(abs.left(abs.lastIndexOf('/')));
            QFile f(abs);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(p.data);
            // Closed before the times are set, since data still buffered would be written on
            // closing and move the modification time to now.
            f.close();
            const qint64 t = QDateTime::currentSecsSinceEpoch() - qint64(p.ageDays) * 86400;
            // The nanoseconds stay zero, so files given the same second have exactly the same date
            // and the order between them falls to the copy marks.
            struct timespec times[2]{};
            times[0].tv_sec = times[1].tv_sec = time_t(t);
            ::utimensat(AT_FDCWD, QFile::encodeName(abs).constData(), times, 0);
        }
    }

    TempHome home;
};

} // namespace

TEST_F(Duplicates, Groups)
{
    const QByteArray big = bytes(100000, 3);
    // Same length as `big` and equal up to the final byte, so only a comparison of the whole
    // content tells them apart. `early` already differs at byte 10.
    QByteArray lastByte = big;
    lastByte[lastByte.size() - 1] = char(lastByte.back() + 1);
    QByteArray early = big;
    early[10] = char(early[10] + 1);
    const QByteArray mb = bytes(1000000, 5);
    const QByteArray hundredK = bytes(100000, 9);
    struct Case
    {
        const char *name;
        QList<Planted> files;
        QStringList roots; // home-relative; "" is the home itself
        qint64 minBytes;
        QList<QStringList> groups;
        // Counts the candidates looked at, grouped or not: three files that all differ give 3 with
        // no group, and the last case gives 2 out of ten planted files.
        int scanned;
    };
    // Groups are ordered by what they free, not by their number of files: the pair of 1,000,000
    // bytes frees 1,000,000 and comes before the three of 100,000, which free 200,000. Within a
    // group the date decides first and a copy mark only between equal dates. In the last case
    // "Documents/Library" still counts, because just the Library directly in the home is left out.
    const QList<Case> cases{
        {"10-byte twins after the prefix pass alone",
         {{"r/a.txt", "0123456789", 1}, {"r/b.txt", "0123456789", 2}, {"r/c.txt", "0123456780"}},
         {"r"},
         1,
         {{"r/a.txt", "r/b.txt"}},
         3},
        {"100,000-byte files differing in the last byte stay apart",
         {{"r/a.bin", big}, {"r/b.bin", lastByte}, {"r/c.bin", early}},
         {"r"},
         1,
         {},
         3},
        {"overlapping roots index a file once",
         {{"r/sub/a.bin", big, 1}, {"r/b.bin", big, 2}},
         {"r", "r/sub", "r/./sub/"},
         1,
         {{"r/sub/a.bin", "r/b.bin"}},
         2},
        {"newest copy first, the others selected",
         {{"r/old.bin", big, 30}, {"r/new.bin", big, 1}, {"r/mid.bin", big, 10}},
         {"r"},
         1,
         {{"r/new.bin", "r/mid.bin", "r/old.bin"}},
         3},
        // Copies of the same date: the one without a copy mark is kept,
        // whatever order the folder lists them in.
        {"same date: no copy mark before \" (1)\"",
         {{"r/holiday (1).mp4", big, 5}, {"r/holiday.mp4", big, 5}},
         {"r"},
         1,
         {{"r/holiday.mp4", "r/holiday (1).mp4"}},
         2},
        {"same date: no copy mark before \" copy\"",
         {{"r/annual copy.pdf", big, 5}, {"r/annual.pdf", big, 5}},
         {"r"},
         1,
         {{"r/annual.pdf", "r/annual copy.pdf"}},
         2},
        {"same date: no copy mark before \"副本\"",
         {{"r/照片 副本.jpg", big, 5}, {"r/照片.jpg", big, 5}},
         {"r"},
         1,
         {{"r/照片.jpg", "r/照片 副本.jpg"}},
         2},
        {"same date: a year in brackets is no copy mark",
         {{"r/report (2019) (2).pdf", big, 5}, {"r/report (2019).pdf", big, 5}},
         {"r"},
         1,
         {{"r/report (2019).pdf", "r/report (2019) (2).pdf"}},
         2},
        {"a newer copy with a copy mark is still the newest",
         {{"r/holiday (1).mp4", big, 1}, {"r/holiday.mp4", big, 5}},
         {"r"},
         1,
         {{"r/holiday (1).mp4", "r/holiday.mp4"}},
         2},
        {"the most reclaimable group first",
         {{"r/k1", hundredK, 1}, {"r/k2", hundredK, 2}, {"r/k3", hundredK, 3}, {"r/m1", mb, 1}, {"r/m2", mb, 2}},
         {"r"},
         1,
         {{"r/m1", "r/m2"}, {"r/k1", "r/k2", "r/k3"}},
         5},
        {"below the minimum, hidden, in packages or the home's Library: not candidates",
         {{"small1", "abc"},
          {"small2", "abc"},
          {".h1", big},
          {"Documents/.h2", big},
          {"Tool.app/x", big},
          {"Tool.app/y", big},
          {"Library/l1", big},
          {"Library/l2", big},
          {"Documents/Library/d1", big, 1},
          {"Downloads/d2", big, 2}},
         {""},
         1000,
         {{"Documents/Library/d1", "Downloads/d2"}},
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Everything goes, hidden entries included, because one case searches the home itself and
        // would pick up what earlier cases left there.
        for (const QFileInfo &e :
             QDir(home.path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (e.isDir())
                QDir(e.filePath()).removeRecursively();
            else
                QFile::remove(e.filePath());
        }
        plant(c.files);
        QStringList roots;
        for (const QString &r : c.roots)
            roots << (r.isEmpty() ? home.path() : home.filePath(r));
        const auto s = DuplicateFinder::find(roots, c.minBytes);
        EXPECT_EQ(relativeGroups(s, home.path()), c.groups);
        EXPECT_EQ(s.scanned, c.scanned);
        // The large-files page's one walk: the large-file walk hands over the
        // candidates, and the comparison alone groups them alike.
        QList<LargeFile> candidates;
        // All roots add to one list and the walk's own return value is not used. With overlapping
        // roots the same file can be handed over more than once, and compare() must still count it
        // once.
        for (const QString &root : std::as_const(roots))
            LargeFileFinder::find(root, std::numeric_limits<qint64>::max(), std::nullopt, {}, c.minBytes, candidates);
        const auto oneWalk = DuplicateFinder::compare(candidates);
        EXPECT_EQ(relativeGroups(oneWalk, home.path()), c.groups);
        EXPECT_EQ(oneWalk.scanned, c.scanned);
        EXPECT_TRUE(s.coverage.isEmpty());
        for (const DuplicateGroup &g : s.groups) {
            EXPECT_EQ(g.size, QFileInfo(g.files.first().url).size());
            for (qsizetype i = 0; i < g.files.size(); ++i) {
                // The first file is the copy to keep and starts unselected; the rest start
                // selected. No hard links are planted here, so the position alone decides.
                EXPECT_EQ(g.files[i].selected, i > 0);
                EXPECT_FALSE(g.files[i].accessed.has_value());
                EXPECT_EQ(g.files[i].snapshot, FileSnapshot::capture(g.files[i].url));
            }
        }
    }
}

// Hard links of one file are one file: they never make a group by
// themselves, and what a group frees counts each file on disk once.
TEST_F(Duplicates, HardLinksAreOneFile)
{
    const QByteArray data = bytes(100000, 4);
    struct Case
    {
        const char *name;
        QList<Planted> files;
        QList<std::pair<const char *, const char *>> links; // new name, existing file
        QList<QStringList> groups;
        QList<QList<bool>> selected;
        int reclaimableFiles; // of the first group, in files of `data`'s size
    };
    // In the last case five names stand for three files on disk. "r/a" is kept and "r/a2" is the
    // same file, so both start unselected and free nothing. "r/b" frees one size, and "r/c" with
    // its link frees one more, which makes 2.
    const QList<Case> cases{
        {"links alone are no group", {{"r/a", data}}, {{"r/a2", "r/a"}, {"r/a3", "r/a"}}, {}, {}, 0},
        {"a link of the kept copy frees nothing and starts unselected",
         {{"r/a", data, 1}, {"r/b", data, 5}},
         {{"r/a2", "r/a"}},
         {{"r/a", "r/a2", "r/b"}},
         {{false, false, true}},
         1},
        {"a linked copy counts once",
         {{"r/a", data, 1}, {"r/b", data, 5}},
         {{"r/b2", "r/b"}, {"r/b3", "r/b"}},
         {{"r/a", "r/b", "r/b2", "r/b3"}},
         {{false, true, true, true}},
         1},
        {"two linked copies and a plain one",
         {{"r/a", data, 1}, {"r/b", data, 5}, {"r/c", data, 9}},
         {{"r/a2", "r/a"}, {"r/c2", "r/c"}},
         {{"r/a", "r/a2", "r/b", "r/c", "r/c2"}},
         {{false, false, true, true, true}},
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(home.filePath("r")).removeRecursively();
        plant(c.files);
        // Links are made after planting because the existing file has to be there. link() takes
        // the existing name first, the reverse of the order in the pair.
        for (const auto &[name, target] : c.links)
            ASSERT_EQ(::link(QFile::encodeName(home.filePath(target)).constData(),
                             QFile::encodeName(home.filePath(name)).constData()),
                      0);
        const QString root = home.filePath("r");
        QList<LargeFile> candidates;
        LargeFileFinder::find(root, std::numeric_limits<qint64>::max(), std::nullopt, {}, 1, candidates);
        for (const DuplicateFinder::Summary &s :
             {DuplicateFinder::find({root}, 1), DuplicateFinder::compare(candidates)}) {
            EXPECT_EQ(relativeGroups(s, home.path()), c.groups);
            QList<QList<bool>> selected;
            for (const DuplicateGroup &g : s.groups) {
                QList<bool> flags;
                for (const LargeFile &f : g.files)
                    flags << f.selected;
                selected << flags;
            }
            EXPECT_EQ(selected, c.selected);
            // The links-only case gives no groups, and first() must not be called on an empty
            // list.
            if (!s.groups.isEmpty()) {
                EXPECT_EQ(s.groups.first().reclaimable(), c.reclaimableFiles * s.groups.first().files.first().size);
            }
        }
    }
}

// What a group frees, with and without identities: rows without a snapshot
// count each, rows of one file on disk once, the kept one's links not at all.
TEST(DuplicateGroupBytes, ReclaimableCountsEachFileOnce)
{
    // The device is the same for all rows, so the inode alone tells whether two rows are one file.
    // Inode 0 leaves the snapshot unset.
    const auto row = [](qint64 size, quint64 inode) {
        LargeFile f;
        f.size = size;
        if (inode != 0) {
            FileSnapshot s;
            s.device = 7;
            s.inode = inode;
            f.snapshot = s;
        }
        return f;
    };
    struct Case
    {
        const char *name;
        QList<std::pair<qint64, quint64>> rows; // size, inode (0: no snapshot)
        qint64 reclaimable;
    };
    // The result is one size for each distinct file other than the kept first one: inodes 1, 2, 2,
    // 2 are two files, so 10 is freed. Two rows without a snapshot count as two files, so 10 is
    // freed again.
    QList<Case> cases{
        {"plain copies", {{10, 1}, {10, 2}, {10, 3}}, 20},
        {"no identities", {{10, 0}, {10, 0}}, 10},
        {"links of the kept copy", {{10, 1}, {10, 1}, {10, 2}}, 10},
        {"links of another copy", {{10, 1}, {10, 2}, {10, 2}, {10, 2}}, 10},
    };
    // More rows than the short path takes, links spread among them.
    Case many{"many rows", {}, 0};
    // Inodes run from 1 to 6, five rows each. Six files less the kept one leave five, times 10
    // bytes is 50.
    for (int i = 0; i < 30; ++i)
        many.rows.append({10, quint64(1 + i % 6)});
    many.reclaimable = 50;
    cases << many;
    for (const Case &c : cases) {
        DuplicateGroup g;
        for (const auto &[size, inode] : c.rows)
            g.files << row(size, inode);
        EXPECT_EQ(g.reclaimable(), c.reclaimable) << c.name;
    }
}

TEST_F(Duplicates, ProgressLines)
{
    QList<Planted> files;
    // The content is the number modulo 200, padded to four characters, so all 401 files have one
    // size and must be compared. Content "0000" occurs three times (files 0, 200 and 400) and the
    // other 199 twice, which gives 200 groups.
    for (int i = 0; i < 401; ++i)
        files.append({"", QByteArray::number(i % 200).rightJustified(4, '0')});
    // Owns the path texts that `files` points into, so it has to live until plant() has returned.
    QList<QByteArray> names;
    for (int i = 0; i < files.size(); ++i)
        names << "r/f" + QByteArray::number(i);
    for (int i = 0; i < files.size(); ++i)
        files[i].path = names[i].constData();
    plant(files);
    QList<DuplicateFinder::Line> made;
    const auto s =
        DuplicateFinder::find({home.filePath("r")}, 1, [&](const DuplicateFinder::Line &line) { made << line; });
    // Calls every stored line anew, so the text is made at the time of asking, after the search
    // has ended and in the language set by then.
    const auto texts = [&made] {
        QStringList out;
        for (const DuplicateFinder::Line &line : std::as_const(made))
            out << line();
        return out;
    };
    // A line comes at every 200 files, so file 401 brings none of its own and is counted only in
    // the comparing line.
    EXPECT_EQ(texts(), (QStringList{"200 files checked", "400 files checked", "Comparing 401 same-size files"}));
    EXPECT_EQ(s.groups.size(), 200);
    // Lines already handed over follow a switch of language when shown again.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    EXPECT_EQ(texts(), (QStringList{"已检查 200 个文件", "已检查 400 个文件", "正在比对 401 个大小相同的文件"}));
}

TEST_F(Duplicates, CancelledSearchHasNoGroups)
{
    // These two would form a group in a search that ran to its end, so the empty result below
    // comes from the cancellation.
    plant({{"r/a", "same"}, {"r/b", "same"}});
    Task::Token token;
    token.cancel();
    Task::Scope scope(token);
    const auto s = DuplicateFinder::find({home.filePath("r")}, 1);
    EXPECT_TRUE(s.groups.isEmpty());
    EXPECT_TRUE(s.coverage.cancelled);
}

TEST_F(Duplicates, MissingRootsAndTheFuture)
{
    plant({{"r/a", "same"}, {"r/b", "same"}});
    const QString file = home.filePath("r/a");
    // The two unusable roots come first, so finding the group also shows that they do not stop the
    // search of the third.
    const auto s = awaitResult(DuplicateFinder::scan({home.filePath("nowhere"), file, home.filePath("r")}, 1));
    EXPECT_EQ(s.groups.size(), 1);
    EXPECT_EQ(s.coverage.unchecked, QStringList{file}) << "a missing root is passed over, a file is not a folder";
}

TEST_F(Duplicates, UnreadableFilesMatchNothing)
{
    openUp(home.path());
    const QByteArray data = bytes(70000, 1);
    // All four files are alike, so a group of two shows that neither the locked file nor the one
    // in the closed folder was matched.
    plant({{"r/a", data}, {"r/b", data}, {"r/locked", data}, {"r/dir/x", data}});
    ::chmod(QFile::encodeName(home.filePath("r/locked")).constData(), 0600);
    ::chmod(QFile::encodeName(home.filePath("r/dir")).constData(), 0700);
    const QString root = home.filePath("r");
    // The search runs as another user, since modes 0600 and 0700 would not keep out the owner or
    // root. The answer comes back as bytes: the unchecked paths first, then the size of each
    // group.
    const auto out = runUnprivileged([root] {
        const auto s = DuplicateFinder::find({root}, 1);
        QStringList lines = s.coverage.unchecked;
        for (const DuplicateGroup &g : s.groups)
            lines << QString::number(g.files.size());
        return lines.join('\n').toUtf8();
    });
    if (!out)
        GTEST_SKIP() << "cannot run as another user here";
    QStringList lines = QString::fromUtf8(*out).split('\n');
    // The group size is the last line and is taken off first. What remains are the unchecked
    // paths, sorted because their order is not part of the check.
    EXPECT_EQ(lines.takeLast(), "2");
    lines.sort();
    EXPECT_EQ(lines, (QStringList{root + "/dir", root + "/locked"}));
}

TEST(CopyMarks, NamesOfCopies)
{
    // A mark counts only at the end of the name before the extension, with something in front of
    // it: "a (1) final.mp4" and "(1).txt" are no copies. Case does not matter, "a (1).tar.gz" is
    // still recognised before a double extension, and a mark on the folder is ignored.
    const struct
    {
        const char *path;
        bool copy;
    } rows[] = {
        {"/d/holiday (1).mp4", true},    {"/d/holiday (12).mp4", true},     {"/d/holiday copy.mp4", true},
        {"/d/holiday Copy 2.mp4", true}, {"/d/holiday copy (3).mp4", true}, {"/d/照片 副本.jpg", true},
        {"/d/照片副本 2.jpg", true},     {"/d/a (copy).txt", true},         {"/d/a (another copy).txt", true},
        {"/d/a (3rd copy).txt", true},   {"/d/a (1).tar.gz", true},         {"/d/a (1)", true},
        {"/d/holiday.mp4", false},       {"/d/report (2019).pdf", false},   {"/d/(1).txt", false},
        {"/d/copy.txt", false},          {"/d/copyright.txt", false},       {"/d/a (1) final.mp4", false},
        {"/d (1)/holiday.mp4", false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(DuplicateChoice::hasCopySuffix(QString::fromUtf8(row.path)), row.copy) << row.path;
}

TEST(ProjectPaths, MarkersAndFolderNames)
{
    TempHome home;
    // Only the two marker files are created. The paths in the table do not exist, so they are
    // judged by their folder names and by markers in the folders above them.
    home.makeFile("web/package.json");
    home.makeFile("rust/crate/Cargo.toml");
    struct Case
    {
        const char *path;
        bool project;
    };
    // Folder names match whole and in any case: "Build" and "BUILD" count, "Builds" does not. A
    // marker also covers files several levels below it, as in "web/deep/er".
    const QList<Case> cases{
        {"Documents/App/Build/out.bin", true},    {"Documents/App/BUILD/out.bin", true},
        {"Documents/site/public/logo.png", true}, {"Documents/node_modules/x/y.js", true},
        {"web/deep/er/file.mov", true},           {"rust/crate/data/file.bin", true},
        {"Documents/report.pdf", false},          {"movie.mov", false},
        {"Documents/Builds/out.bin", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DuplicateFinder::isProjectPath(home.filePath(c.path)), c.project) << c.path;

    LargeFile plain, inProject;
    plain.url = home.filePath("movie.mov");
    inProject.url = home.filePath("web/a.mov");
    EXPECT_FALSE(DuplicateFinder::isProjectGroup({plain, plain}));
    // One file inside a project is enough to make the whole group a project group.
    EXPECT_TRUE(DuplicateFinder::isProjectGroup({plain, inProject}));
}
