// Both finders over a tree large enough for their walk to be shared out
// between threads give exactly what a plain single-threaded reference walk
// with the same rules gives.
#include "storage/DuplicateFinder.h"
#include "storage/LargeFileFinder.h"

#include "foundation/Defaults.h"
#include "foundation/DirectoryIOBudget.h"
#include "support/Await.h"
#include "support/TempHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Content of file `i`: one of a few sizes; files with the same (i % 97)
// are identical, and some share size and first 64 KiB but not their tail.
QByteArray contentOf(int i)
{
    const int kind = i % 97;
    const qint64 size = kind % 5 == 0 ? 70000 + kind % 3 : 1500 + (kind % 7) * 1000;
    QByteArray data(size, char('a' + kind % 3));
    data[size - 1] = char(kind); // the tail tells kinds of one size and prefix apart
    return data;
}

void write(const QString &path, const QByteArray &data)
{
    QDir().mkpath(path.left(path.lastIndexOf('/')));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// The reference walk: every regular file below `root`, hidden entries and the
// root's own skipped folders left out, links not followed.
QStringList referenceFiles(const QString &root, const QStringList &skippedTopLevel)
{
    QStringList out;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            continue;
        if (info.isDir()) {
            const bool top = info.dir().absolutePath() == QDir(root).absolutePath();
            if (!(top && skippedTopLevel.contains(info.fileName())))
                out += referenceFiles(path, {});
        } else if (info.isFile()) {
            out << path;
        }
    }
    return out;
}

qint64 allocated(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

class SharedWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        // Folders of files three levels deep, with hidden entries, skipped
        // top-level folders, hard links and symbolic links among them.
        int n = 0;
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b < 6; ++b)
                for (int f = 0; f < 40; ++f, ++n)
                    write(home.filePath(QStringLiteral("Documents/d%1/e%2/f%3.bin").arg(a).arg(b).arg(f)),
                          contentOf(n));
        for (const char *skipped : {"Library/x.bin", ".Trash/x.bin", "node_modules/x.bin", ".git/x.bin",
                                    "Documents/.hidden/x.bin", "Documents/.x.bin"})
            write(home.filePath(skipped), contentOf(0));
        ASSERT_EQ(::link(QFile::encodeName(home.filePath("Documents/d0/e0/f0.bin")).constData(),
                         QFile::encodeName(home.filePath("Documents/d5/linked.bin")).constData()),
                  0);
        QFile::link(home.filePath("Documents/d0/e0/f1.bin"), home.filePath("Documents/d5/symlink.bin"));
    }
    void TearDown() override { Defaults::useMemoryBackend(); }

    TempHome home;
};

} // namespace

TEST_F(SharedWalk, LargeFilesAsTheReferenceWalk)
{
    const QStringList all = referenceFiles(home.path(), {"Library", "node_modules"});
    for (const qint64 minBytes : {qint64(1), qint64(4096), qint64(8192), qint64(65536)}) {
        SCOPED_TRACE(minBytes);
        QStringList expected;
        for (const QString &path : all)
            if (allocated(path) >= minBytes)
                expected << path;
        expected.sort();
        DirectoryIOBudget::shared().resetPeak();
        // Through the future, off the application's thread: the walk is shared out.
        const auto s = awaitResult(LargeFileFinder::scan(home.path(), minBytes, std::nullopt));
        QStringList found;
        for (const LargeFile &f : s.files) {
            found << f.url;
            EXPECT_EQ(f.size, allocated(f.url));
        }
        found.sort();
        EXPECT_EQ(found, expected);
        EXPECT_TRUE(s.coverage.isEmpty());
        EXPECT_GE(DirectoryIOBudget::shared().peak(), std::min(2, DirectoryIOBudget::shared().limit()))
            << "helpers took free slots of the budget";
        EXPECT_EQ(DirectoryIOBudget::shared().running(), 0) << "every slot given back";
    }
}

TEST_F(SharedWalk, DuplicatesAsTheReferenceGrouping)
{
    // Reference: files grouped by their whole content; a group needs two
    // distinct files on disk, and lists every path of them.
    std::map<QByteArray, QStringList> byContent;
    std::map<QByteArray, QSet<std::pair<quint64, quint64>>> identities;
    for (const QString &path : referenceFiles(home.path(), {"Library"})) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray key = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
        struct stat st;
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        byContent[key] << path;
        identities[key].insert({quint64(st.st_dev), quint64(st.st_ino)});
    }
    QList<QStringList> expected;
    for (auto &[key, paths] : byContent) {
        if (identities[key].size() < 2)
            continue;
        paths.sort();
        expected << paths;
    }
    std::sort(expected.begin(), expected.end());
    ASSERT_GT(expected.size(), 50);

    const auto s = awaitResult(DuplicateFinder::scan({home.path()}, 1));
    QList<QStringList> groups;
    for (const DuplicateGroup &g : s.groups) {
        QStringList paths;
        for (const LargeFile &f : g.files)
            paths << f.url;
        paths.sort();
        groups << paths;
    }
    std::sort(groups.begin(), groups.end());
    EXPECT_EQ(groups, expected);
    EXPECT_TRUE(s.coverage.isEmpty());
}
