#include "storage/DuplicateContent.h"

#include "foundation/FileDigest.h"
#include "foundation/Task.h"
#include "support/TempHome.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>

namespace {

QByteArray pattern(qint64 n, int seed)
{
    QByteArray data(n, Qt::Uninitialized);
    for (qint64 i = 0; i < n; ++i)
        data[i] = char(seed + i * 13 + (i >> 11));
    return data;
}

// One file of a case: the shared pattern with the byte at `at` changed (none
// when negative); files with the same `mark` change it alike.
struct Variant
{
    qint64 at = -1;
    int mark = 0;
};

struct Files
{
    std::vector<std::string> paths;
    std::vector<std::string_view> views() const { return {paths.begin(), paths.end()}; }
};

Files plant(TempHome &home, const QString &folder, qint64 size, const QList<Variant> &variants)
{
    const QByteArray base = pattern(size, 3);
    Files files;
    for (qsizetype i = 0; i < variants.size(); ++i) {
        QByteArray data = base;
        if (variants[i].at >= 0)
            data[variants[i].at] = char(data[variants[i].at] ^ (0x5a + variants[i].mark));
        const QString path = home.filePath(QStringLiteral("%1/f%2").arg(folder).arg(i, 3, 10, QLatin1Char('0')));
        home.makeFile(path.mid(home.path().size() + 1));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
        files.paths.push_back(QFile::encodeName(path).toStdString());
    }
    return files;
}

} // namespace

// Files of one size split into classes of identical content, whichever way
// they are compared: side by side, or first sorted by hash when there are
// many.
TEST(DuplicateContent, ClassesOfIdenticalContent)
{
    const qint64 prefix = FileDigest::kPrefixBytes;
    struct Case
    {
        const char *name;
        qint64 size;
        QList<Variant> variants;
        std::vector<int> classes;
    };
    QList<Case> cases{
        {"all alike", 5000, {{}, {}, {}}, {0, 0, 0}},
        {"differ in the first byte", 5000, {{}, {0, 1}, {}}, {0, -1, 0}},
        {"equal prefixes, different tails",
         3 * prefix + 5,
         {{}, {prefix + 7, 1}, {3 * prefix + 4, 1}, {}},
         {0, -1, -1, 0}},
        {"two pairs told apart in the last byte",
         2 * prefix,
         {{2 * prefix - 1, 1}, {}, {2 * prefix - 1, 1}, {}},
         {0, 1, 0, 1}},
        {"one byte long", 1, {{}, {0, 1}, {0, 1}}, {-1, 0, 0}},
    };
    // Many files of one size: more than are read side by side.
    const int many = DuplicateContent::kSideBySide + 8;
    Case sharedPrefixes{"many files with one prefix, pairs that differ after it", 2 * prefix + 3, {}, {}};
    Case distinctPrefixes{"many files, pairs that differ early", 2 * prefix + 3, {}, {}};
    Case manyAlike{"many identical files", prefix + 1, {}, {}};
    for (int i = 0; i < many; ++i) {
        sharedPrefixes.variants.append(Variant{prefix + 1 + i / 2, 1});
        sharedPrefixes.classes.push_back(i / 2);
        distinctPrefixes.variants.append(Variant{10 + i / 2, 1});
        distinctPrefixes.classes.push_back(i / 2);
        manyAlike.variants.append(Variant{});
        manyAlike.classes.push_back(0);
    }
    cases << sharedPrefixes << distinctPrefixes << manyAlike;

    TempHome home;
    int folder = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Files files = plant(home, QStringLiteral("c%1").arg(folder++), c.size, c.variants);
        QStringList unreadable;
        EXPECT_EQ(DuplicateContent::classify(files.views(), c.size, unreadable), c.classes);
        EXPECT_TRUE(unreadable.isEmpty());
    }
}

// Candidates that share a hash are proven alike byte by byte: more of them
// than are read side by side, some of which differ after all (as files that
// share a hash by chance would), the first among them, or a first that cannot
// be read.
TEST(DuplicateContent, CandidatesAreProvenAlike)
{
    const int many = DuplicateContent::kSideBySide + 8;
    const qint64 size = FileDigest::kPrefixBytes + 9;
    struct Case
    {
        const char *name;
        std::map<int, Variant> differing; // the others are alike
        bool firstMissing;
        std::vector<std::vector<int>> classes;
    };
    const auto allBut = [many](std::set<int> left) {
        std::vector<int> files;
        for (int i = 0; i < many; ++i)
            if (!left.count(i))
                files.push_back(i);
        return files;
    };
    std::map<int, Variant> everyOneOwn;
    for (int i = 1; i < many; ++i)
        everyOneOwn[i] = Variant{8 + i, 1};
    const Case cases[] = {
        {"all alike", {}, false, {allBut({})}},
        {"a pair and a single apart, late and early",
         {{5, {size - 1, 1}}, {20, {size - 1, 1}}, {33, {0, 2}}},
         false,
         {allBut({5, 20, 33}), {5, 20}}},
        {"the first apart", {{0, {1, 1}}}, false, {allBut({0})}},
        {"a pair in the last batch", {{38, {3, 1}}, {39, {3, 1}}}, false, {allBut({38, 39}), {38, 39}}},
        {"a pair split between batches", {{3, {7, 1}}, {36, {7, 1}}}, false, {allBut({3, 36}), {3, 36}}},
        {"the first cannot be read", {}, true, {allBut({0})}},
        {"every one its own", everyOneOwn, false, {}},
    };
    TempHome home;
    int folder = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<Variant> variants;
        for (int i = 0; i < many; ++i)
            variants.append(c.differing.count(i) ? c.differing.at(i) : Variant{});
        const Files files = plant(home, QStringLiteral("p%1").arg(folder++), size, variants);
        if (c.firstMissing)
            QFile::remove(QFile::decodeName(QByteArray::fromStdString(files.paths[0])));
        QStringList unreadable;
        std::vector<std::vector<int>> classes =
            DuplicateContent::proveAlike(allBut({}), files.views(), size, unreadable);
        std::sort(classes.begin(), classes.end());
        EXPECT_EQ(classes, c.classes);
        EXPECT_EQ(unreadable.size(), c.firstMissing ? 1 : 0);
    }
}

TEST(DuplicateContent, MissingShortenedAndCancelled)
{
    TempHome home;
    const qint64 size = 3 * FileDigest::kPrefixBytes;
    Files files = plant(home, "r", size, {{}, {}, {}, {}});
    // One file gone, one cut short since it was found: neither matches.
    QFile::remove(QFile::decodeName(QByteArray::fromStdString(files.paths[1])));
    ASSERT_EQ(::truncate(files.paths[2].c_str(), size - 1), 0);
    QStringList unreadable;
    EXPECT_EQ(DuplicateContent::classify(files.views(), size, unreadable), (std::vector<int>{0, -1, -1, 0}));
    EXPECT_EQ(unreadable, QStringList{QFile::decodeName(QByteArray::fromStdString(files.paths[1]))});

    Task::Token token;
    token.cancel();
    Task::Scope scope(token);
    unreadable.clear();
    EXPECT_EQ(DuplicateContent::classify(files.views(), size, unreadable), (std::vector<int>{-1, -1, -1, -1}));
}
