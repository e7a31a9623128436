/*
 * Checks the life of a speed test file: create, write, finishWriting, openForReading, read,
 * remove. The first test follows that order with two blocks and compares what comes back. The
 * second checks that create refuses a name already in use, and that a file which has taken the
 * place of the created one is neither read nor removed.
 */
#include "platform/volumes/SpeedTestFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

constexpr qint64 kBlock = 1024 * 1024;

// Owns one block aligned to 4096 bytes. aligned_alloc wants a size that is a multiple of the
// alignment, and kBlock is 256 times 4096.
struct Aligned
{
    Aligned()
        : data(static_cast<char *>(std::aligned_alloc(4096, kBlock)))
    {
    }
    ~Aligned() { std::free(data); }
    char *data;
};

// The marker for a file that cannot be opened keeps it apart from an empty one.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

} // namespace

TEST(SpeedTestFile, WritesAPrivateNewFileAndReadsItBack)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral(".test"));
    Aligned out;
    Aligned in;
    // Neighbouring bytes differ: the first is 7, the second 38, and the pattern repeats every 256
    // bytes.
    for (qint64 i = 0; i < kBlock; ++i)
        out.data[i] = char(i * 31 + 7);

    platform::SpeedTestFile file;
    ASSERT_TRUE(file.create(path));
    struct stat info
    {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(file.write(out.data, kBlock), kBlock);
    EXPECT_EQ(file.write(out.data, kBlock), kBlock);
    ASSERT_TRUE(file.finishWriting());
    ASSERT_TRUE(file.openForReading());
    for (int block = 0; block < 2; ++block) {
        // Zeroed so that the second comparison cannot pass on bytes left from the first read.
        std::memset(in.data, 0, kBlock);
        ASSERT_EQ(file.read(in.data, kBlock), kBlock);
        EXPECT_EQ(std::memcmp(in.data, out.data, kBlock), 0) << block;
    }
    // Both blocks have been read, so the end of the file gives 0, not an error.
    EXPECT_EQ(file.read(in.data, kBlock), 0);
    file.remove();
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(SpeedTestFile, NeverTakesOrRemovesAnotherFile)
{
    QTemporaryDir folder;
    const QString taken = folder.filePath(QStringLiteral("taken"));
    const QString target = folder.filePath(QStringLiteral("target"));
    const QString link = folder.filePath(QStringLiteral("link"));
    for (const QString &path : {taken, target}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    ASSERT_TRUE(QFile::link(target, link));
    const QString dangling = folder.filePath(QStringLiteral("dangling"));
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("nowhere")), dangling));
    for (const QString &path : {taken, link, dangling}) {
        platform::SpeedTestFile file;
        EXPECT_FALSE(file.create(path)) << path.toStdString();
        // Removing after a refused create must leave the path alone, as the file there is not this
        // object's.
        file.remove();
    }
    EXPECT_EQ(contents(taken), "keep");
    EXPECT_EQ(contents(target), "keep");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // Creating through the dangling link would have made its target.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("nowhere"))));

    // Another file put at its place after the write is neither read nor removed.
    const QString path = folder.filePath(QStringLiteral(".test"));
    platform::SpeedTestFile file;
    ASSERT_TRUE(file.create(path));
    ASSERT_TRUE(file.finishWriting());
    const QString other = folder.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QFile::copy(taken, other));
    // The rename puts another file under the same name, so the path still exists but no longer
    // leads to the file that was created.
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    EXPECT_FALSE(file.openForReading());
    file.remove();
    EXPECT_EQ(contents(path), "keep");
}
