/*
 * Checks the digests of a file read whole, as a prefix, from an offset, and after cancellation.
 * Each expected value is computed with QCryptographicHash over the same bytes held in memory.
 */
#include "foundation/FileDigest.h"
#include "foundation/Task.h"
#include "support/TempHome.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The i * 7 term alone would repeat after 256 bytes; i >> 9 shifts the pattern at each 512-byte
// step.
QByteArray bytes(qint64 n, char seed)
{
    QByteArray data(n, Qt::Uninitialized);
    for (qint64 i = 0; i < n; ++i)
        data[i] = char(seed + i * 7 + (i >> 9));
    return data;
}

TEST(FileDigest, PrefixAndWholeContent)
{
    TempHome home;
    const QByteArray data = bytes(3 * 1048576 + 17, 4);
    const QString path = home.makeFile("data.bin");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    const auto sha = [](const QByteArray &b) {
        return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
    };
    EXPECT_EQ(FileDigest::sha256(path, FileDigest::kPrefixBytes), sha(data.left(65536)));
    EXPECT_EQ(FileDigest::sha256(path, -1), sha(data));
    // From an offset: the rest of the file, or a slice of it.
    EXPECT_EQ(FileDigest::sha256(path, -1, FileDigest::kPrefixBytes), sha(data.mid(65536)));
    EXPECT_EQ(FileDigest::sha256(path, 100, 2 * 1048576), sha(data.mid(2 * 1048576, 100)));
    EXPECT_EQ(FileDigest::sha256(home.makeFile("short.bin", 10), FileDigest::kPrefixBytes), sha(QByteArray(10, 'x')));
    EXPECT_EQ(*FileDigest::sha256(path, -1), FileDigest::sha256(path, -1)->toLower());
    EXPECT_FALSE(FileDigest::sha256(home.filePath("missing"), -1).has_value());
    // The same call succeeded above, so the empty result comes from the cancelled token that Scope
    // puts in force.
    Task::Token token;
    token.cancel();
    Task::Scope scope(token);
    EXPECT_FALSE(FileDigest::sha256(path, -1).has_value());
}

} // namespace
