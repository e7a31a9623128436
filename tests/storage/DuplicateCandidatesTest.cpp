#include "storage/DuplicateCandidates.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

LargeFile file(const QString &path, qint64 size, quint64 inode)
{
    LargeFile f;
    f.url = path;
    f.size = size;
    f.logicalSize = size;
    FileSnapshot snapshot;
    snapshot.device = 7;
    snapshot.inode = inode;
    f.snapshot = snapshot;
    return f;
}

DuplicateCandidates list(const QStringList &paths, quint64 firstInode)
{
    DuplicateCandidates c;
    for (const QString &p : paths) {
        c.add(file(p, 100 + qint64(firstInode), firstInode));
        ++firstInode;
    }
    return c;
}

QStringList pathsOf(const DuplicateCandidates &c)
{
    QStringList out;
    for (const DuplicateCandidates::Record &r : c.records())
        out << c.path(r);
    return out;
}

// A record keeps its folder once for all files of that folder and its name
// apart: every path comes back as it was given, whatever its shape.
TEST(DuplicateCandidatesTest, PathsComeBackAsGiven)
{
    const QStringList paths = {
        "/h/a/one.txt",
        "/h/a/two.txt", // the folder of the one before
        "/h/b/one.txt",
        "/h/a/three.txt", // a folder met again after another
        "/at-root",
        "bare-name",
        "/h/a/",
        "",
        QStringLiteral("/h/a/") + QString(300 * 1024, u'x'),                      // a name longer than a block
        QStringLiteral("/h/") + QString(300 * 1024, u'y') + QStringLiteral("/z"), // a folder longer than a block
        "/h/a/four.txt",
    };
    const DuplicateCandidates c = list(paths, 1);
    EXPECT_EQ(pathsOf(c), paths);
    const DuplicateCandidates::Record &first = *c.records().begin();
    const DuplicateCandidates::Record &second = *std::next(c.records().begin());
    EXPECT_EQ(first.folder, second.folder);
}

// Merging the walkers' lists: into an empty list and after records of its
// own, with a list of more than one block of records among them. Paths stay
// valid while further files are added after the merge, and the merged lists
// are left empty.
TEST(DuplicateCandidatesTest, TakingListsKeepsEveryRecordAndPath)
{
    struct Case
    {
        const char *name;
        QStringList own;
        int many; // files of a third list taken last
    };
    const Case cases[] = {
        {"into an empty list", {}, 0},
        {"own records first", {"/h/own/one", "/h/own/two"}, 0},
        {"a list of several blocks", {"/h/own/one"}, 2500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DuplicateCandidates all = list(c.own, 1);
        DuplicateCandidates a = list({"/h/a/1", "/h/a/2", "/h/a/3"}, 10);
        DuplicateCandidates b = list({QStringLiteral("/h/b/") + QString(300, u'x')}, 20);
        all.take(std::move(a));
        all.take(std::move(b));
        QStringList many;
        for (int i = 0; i < c.many; ++i)
            many << QStringLiteral("/h/m/%1").arg(i);
        all.take(list(many, 100));
        all.add(file("/h/after", 5, 30));
        EXPECT_TRUE(a.isEmpty());
        EXPECT_TRUE(b.isEmpty());

        const QStringList expected =
            c.own + QStringList{"/h/a/1", "/h/a/2", "/h/a/3", QStringLiteral("/h/b/") + QString(300, u'x')} + many
            + QStringList{"/h/after"};
        EXPECT_EQ(pathsOf(all), expected);
        ASSERT_EQ(all.size(), expected.size());
        const DuplicateCandidates::Record &third = *std::next(all.records().begin(), c.own.size() + 2);
        EXPECT_EQ(third.inode, 12u);
        EXPECT_EQ(third.size, 112);
        EXPECT_EQ(third.device, 7u);
    }
}

// Draining a list hands over each record with its path readable at that
// moment (a block given back too early would fault), in the order of the
// records, and leaves the list empty: over many blocks of records and paths,
// past a path that takes a block of its own, and after lists were merged.
TEST(DuplicateCandidatesTest, DrainingHandsOverEveryRecordInOrder)
{
    struct Case
    {
        const char *name;
        int files;     // paths of a hundred characters
        bool longPath; // one of 300 KiB among them
        bool merged;   // the files come in two lists, the second taken
    };
    const Case cases[] = {
        {"several blocks of records and paths", 6000, false, false},
        {"a path longer than a block", 20, true, false},
        {"merged lists", 6000, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList paths;
        for (int i = 0; i < c.files; ++i)
            paths << QStringLiteral("/h/%1/").arg(i, 6, 10, QChar(u'0')) + QString(92, u'n');
        if (c.longPath)
            paths.insert(c.files / 2, QStringLiteral("/h/long/") + QString(300 * 1024, u'x'));
        DuplicateCandidates all = list(c.merged ? paths.mid(0, paths.size() / 3) : paths, 1);
        if (c.merged)
            all.take(list(paths.mid(paths.size() / 3), quint64(paths.size() / 3) + 1));

        QStringList handed;
        quint64 inode = 0;
        bool inOrder = true;
        all.drain([&](const DuplicateCandidates::Record &r) {
            handed << all.path(r);
            inOrder = inOrder && r.inode == ++inode;
        });
        EXPECT_EQ(handed, paths);
        EXPECT_TRUE(inOrder);
        EXPECT_TRUE(all.isEmpty());
        EXPECT_EQ(all.records().begin(), all.records().end());
    }
}

} // namespace
