#include "cleaning/ChatFileList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <string>
#include <vector>

// The compact list of a chat-files walk on its own, fed as a walker feeds it:
// whatever it packs, every file must come back with its own path and with
// what the walk saw, largest first with ties in the order they came.

using ChatCleaner::FileType;
using Seen = ChatFileList::Seen;
using Folder = ChatFileList::Part::Folder;

namespace {

constexpr qint64 GiB = qint64(1) << 30;
constexpr qint64 TiB = qint64(1) << 40;

qint64 blocks(qint64 logical)
{
    return (logical + 4095) / 4096 * 4096;
}

Seen file(qint64 logical, qint64 modifiedMs = 1'700'000'000'000, quint64 inode = 12, quint64 device = 2049,
          FileType type = FileType::image)
{
    Seen s;
    s.device = device;
    s.inode = inode;
    s.logicalSize = logical;
    s.allocated = blocks(logical);
    s.modifiedMs = modifiedMs;
    s.type = type;
    return s;
}

Seen onDisk(Seen s, qint64 allocated)
{
    s.allocated = allocated;
    return s;
}

struct Expected
{
    std::string path;
    Seen seen;
};

// Feeds parts as walkers do and keeps what each file must read back as.
class Feed
{
public:
    // A folder below `parent` (none: a folder a walk starts in, named by its path).
    Folder &folder(Folder *parent, const std::string &name)
    {
        m_names.push_back(name);
        m_folders.push_back({parent, m_names.back()});
        return m_folders.back();
    }
    void add(Folder &in, const std::string &name, const Seen &seen)
    {
        m_part.add(in, name, seen);
        m_expected.push_back({pathOf(in) + "/" + name, seen});
    }
    // Hands the part over to `list`, ordered as a walker's is.
    void adoptInto(ChatFileList &list)
    {
        m_part.compact();
        list.adopt(std::move(m_part));
        m_part = {};
    }
    const std::vector<Expected> &expected() const { return m_expected; }

private:
    static std::string pathOf(const Folder &f)
    {
        const std::string name(f.name);
        return f.parent ? pathOf(*f.parent) + "/" + name : name;
    }

    ChatFileList::Part m_part;
    std::deque<std::string> m_names;
    std::deque<Folder> m_folders;
    std::vector<Expected> m_expected;
};

void expectSame(const Seen &got, const Seen &want, const std::string &path)
{
    SCOPED_TRACE(path);
    EXPECT_EQ(got.device, want.device);
    EXPECT_EQ(got.inode, want.inode);
    EXPECT_EQ(got.logicalSize, want.logicalSize);
    EXPECT_EQ(got.allocated, want.allocated);
    EXPECT_EQ(got.modifiedMs, want.modifiedMs);
    EXPECT_EQ(got.type, want.type);
}

// The list read back against what was fed, in the order expected: by bytes
// on disk, larger first, equal ones in feeding order.
void expectLargestFirst(const ChatFileList &list, std::vector<Expected> expected)
{
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Expected &a, const Expected &b) { return a.seen.allocated > b.seen.allocated; });
    ASSERT_EQ(list.size(), qsizetype(expected.size()));
    qint64 total = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        ASSERT_EQ(list.path(i), expected[size_t(i)].path) << "at " << i;
        expectSame(list.seen(i), expected[size_t(i)].seen, expected[size_t(i)].path);
        total += expected[size_t(i)].seen.allocated;
    }
    EXPECT_EQ(list.totalAllocated(), total);
}

TEST(ChatFileListTest, EveryValueComesBackHoweverItIsStored)
{
    // In two folders, four files at a time; the names go with and without
    // the extension of the first name in a row of one folder, so both forms
    // of a stored name are read back.
    const struct
    {
        const char *name;
        Seen seen;
    } cases[] = {
        {"small.dat", file(1)},
        {"first.mp4", file(3000)},
        {".dat", file(5 * GiB)},                              // 4 GiB and more
        {"below4g.mp4", file(4 * GiB - 1)},                   // the largest kept in the record
        {"SPARSE.DAT", onDisk(file(3 << 20), 4096)},          // fewer bytes on disk than its length
        {"compressed", onDisk(file(100000), 512)},            // less than its blocks
        {"sparse-huge.dat.mp4", onDisk(file(6 * GiB), 8192)}, // both
        {"before-1970.dat", file(10, -86'400'000)},           // dated before the epoch
        {"epoch.mp4", file(10, 0)},                           // at it
        {"after-2109.", file(10, qint64(1) << 42)},           // beyond 42 bits of milliseconds
        {"far.mp4", file(10, std::numeric_limits<qint64>::max() / 2)},
        {"high inode.dat", file(10, 5, (quint64(7) << 32) | 99)}, // above 32 bits
        {"largest-inode.mp4", file(10, 5, std::numeric_limits<quint64>::max())},
        {"other-device.dat", file(10, 5, 12, 77)}, // a mount inside the folder
        {"other-device.mp4", file(10, 5, 13, 77)},
        {"back.dat", file(10, 5, 14)}, // on the folder's own device again
        {"video.mp4", file(10, 5, 15, 2049, FileType::video)},
        {"file.dat", file(10, 5, 16, 2049, FileType::file)},
        {"cache", file(10, 5, 17, 2049, FileType::cache)},
    };
    Feed feed;
    Folder &root = feed.folder(nullptr, "/home/u/Library/Containers/c/Data");
    Folder &videos = feed.folder(&root, "Video");
    for (size_t i = 0; i < std::size(cases); ++i)
        feed.add(i / 4 % 2 == 0 ? root : videos, cases[i].name, cases[i].seen);
    ChatFileList list;
    feed.adoptInto(list);
    list.sortLargestFirst();
    expectLargestFirst(list, feed.expected());
}

TEST(ChatFileListTest, PathsHoldAcrossFoldersRunsAndLongNames)
{
    Feed feed;
    Folder &root = feed.folder(nullptr, "/data/wx");
    Folder &month = feed.folder(&root, "2025-01");
    Folder &kind = feed.folder(&month, "Img");
    Folder &empty = feed.folder(&month, "Empty"); // never holds a file
    Folder &deep = feed.folder(&kind, "a b");
    (void)empty;
    qint64 size = 1;
    const auto next = [&size] { return file(size++ * 1000); };
    // Files of a folder before and after one of its sub-folders.
    feed.add(month, "before.mp4", next());
    feed.add(kind, "1.dat", next());
    feed.add(kind, "2.dat", next());
    feed.add(deep, "x.png", next());
    feed.add(kind, "3.dat", next());
    feed.add(month, "after.mp4", next());
    // Names long enough that one folder's names pass 64 KiB.
    for (int i = 0; i < 300; ++i)
        feed.add(kind, std::string(240, char('a' + i % 26)) + std::to_string(i) + ".dat", next());
    feed.add(root, "top.pdf", next());
    ChatFileList list;
    feed.adoptInto(list);
    list.sortLargestFirst();
    expectLargestFirst(list, feed.expected());
}

TEST(ChatFileListTest, OrdersLargestFirstWithTiesInTheOrderTheyCame)
{
    // Several parts, one of them larger than a group of the part's order,
    // sizes that repeat within and across parts, sizes past 2 TiB and past
    // 256 TiB that differ by less than a block, and none.
    const std::vector<qint64> pattern = {
        4096, 8192,      4096, 3 * TiB,    12288, 3 * TiB + 512, 8192, 5 * TiB, 300 * TiB + 512,
        0,    300 * TiB, 4096, 1024 * TiB, 512};
    const size_t counts[] = {5, 0, 70'000, 1, 37};
    Feed feeds[std::size(counts)];
    ChatFileList list;
    std::vector<Expected> expected;
    size_t k = 0;
    for (size_t p = 0; p < std::size(counts); ++p) {
        Folder &root = feeds[p].folder(nullptr, "/r" + std::to_string(p));
        for (size_t i = 0; i < counts[p]; ++i, ++k)
            feeds[p].add(root, std::to_string(i), onDisk(file(1), pattern[k % pattern.size()]));
        expected.insert(expected.end(), feeds[p].expected().begin(), feeds[p].expected().end());
        feeds[p].adoptInto(list);
    }
    // Before ordering, the files read in the order they came.
    ASSERT_EQ(list.size(), qsizetype(expected.size()));
    for (size_t i : {size_t(0), size_t(4), size_t(5), expected.size() - 1})
        EXPECT_EQ(list.path(qsizetype(i)), expected[i].path);
    list.sortLargestFirst();
    expectLargestFirst(list, expected);
}

TEST(ChatFileListTest, AnEmptyListStaysEmpty)
{
    ChatFileList list;
    list.adopt(ChatFileList::Part());
    list.sortLargestFirst();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.totalAllocated(), 0);
    EXPECT_TRUE(list.toFiles().isEmpty());
}

} // namespace
