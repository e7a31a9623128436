#pragma once

#include "cleaning/ChatCleaner.h"

#include <QList>
#include <QtGlobal>
#include <string>
#include <string_view>
#include <vector>

// What a chat-files walk found, kept small: one 16-byte record per file, the
// names in one byte arena without separators, and the folders as a tree of
// their own names, so that a folder's path costs its own name once. Every
// worker of the walk fills a part of its own and orders it (largest first);
// the parts are moved in whole, never copied file by file, and the list's
// order (one 4-byte word per file) is the merge of the parts' orders. The
// rich `ChatFile` rows are built only when asked for.
class ChatFileList
{
public:
    // One file as the walk saw it.
    struct Seen
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 logicalSize = 0;
        qint64 allocated = 0;  // bytes on disk, none or more
        qint64 modifiedMs = 0; // milliseconds since the epoch, UTC
        ChatCleaner::FileType type = ChatCleaner::FileType::cache;
    };

    // The files one worker found.
    class Part
    {
    public:
        // A folder as the walker is in it: its name (the whole path for the
        // folder a walk starts in) and the one it lies in. Its entry in the
        // part is made with the first file below it, so folders without an
        // offered file cost nothing.
        struct Folder
        {
            Folder *parent = nullptr;
            std::string_view name; // raw bytes
            qint64 node = -1;      // its entry in the part, once made
        };

        // Appends one file named `name` (raw bytes) of `folder`.
        void add(Folder &folder, std::string_view name, const Seen &seen);
        qsizetype size() const { return qsizetype(m_records.size()); }
        // Once the part is complete: gives back the room the lists grew into
        // beyond what they hold, and orders the part largest first.
        void compact();

    private:
        friend class ChatFileList;
        // The stored form of a file. Where a file lies (its folder, device
        // and the upper half of its inode number) is kept once per run of
        // files that share it, with the names of the run. The bytes on disk
        // are kept apart only when they are not the logical size rounded up
        // to whole 4 KiB blocks, which is what nearly every file takes; sizes
        // of 4 GiB or more and dates before 1970 or after 2109 are kept apart
        // too.
        struct Record
        {
            quint32 inode;           // lower half of the inode number
            quint32 logicalSize;     // when not `outsized`
            quint64 modifiedMs : 42; // when not `outsized`
            quint64 name : 16;       // offset of the name in its run's names
            quint64 type : 2;        // a ChatCleaner::FileType
            quint64 usual : 1;       // allocated == logical size rounded up to 4 KiB
            quint64 outsized : 1;    // size and date are in m_outsized
            quint64 suffixed : 1;    // the name ends with its run's suffix, left out
            quint64 unused : 1;
        };
        static_assert(sizeof(Record) == 16);
        // Consecutive records (in walk order) of one folder, device and upper
        // half of the inode number. Its names follow each other from `names`
        // on in m_names: first one byte with the length of the run's suffix
        // (the extension of its first name, dot included) and the suffix,
        // then the names, each without the suffix when its record says so.
        struct Run
        {
            quint32 first; // index of its first record
            quint32 names;
            quint32 node; // index into m_nodes
            quint32 inodeHigh;
            quint32 device; // index into m_devices
        };
        // A folder: the one it lies in (none for a walk's starting folder,
        // whose name is its whole path) and its name, ended by a zero byte,
        // in m_paths.
        struct Node
        {
            quint32 parent;
            quint32 name;
        };
        struct Outsized
        {
            quint32 index;
            qint64 logicalSize;
            qint64 modifiedMs;
        };
        static constexpr quint32 noParent = ~quint32(0);
        // Files are ordered in groups of at most this many records, each
        // group's order holding 16-bit offsets into the group.
        static constexpr quint32 orderGroup = 1u << 16;

        quint32 nodeOf(Folder &folder);
        const Run &runOf(quint32 index) const;
        qint64 allocated(quint32 index) const
        {
            const Record &r = m_records[index];
            if (r.usual && !r.outsized)
                return (qint64(r.logicalSize) + 4095) / 4096 * 4096;
            return allocatedApart(index);
        }
        qint64 allocatedApart(quint32 index) const;
        // The side-table entry of a file whose record has `outsized` set.
        const Outsized &outsizedOf(quint32 index) const;
        qint64 logicalSize(quint32 index) const;
        qint64 modifiedMs(quint32 index) const;
        Seen seen(quint32 index) const;
        void appendFolder(quint32 node, std::string &out) const;
        void appendPath(quint32 index, std::string &out) const;
        void order();

        std::vector<Record> m_records;
        std::string m_names;
        std::vector<Run> m_runs;
        std::string m_paths;
        std::vector<Node> m_nodes;
        std::vector<quint64> m_devices;
        std::vector<std::pair<quint32, qint64>> m_unusual; // record index -> bytes on disk, ascending
        std::vector<Outsized> m_outsized;                  // ascending by index
        // Largest first, ties in walk order: per group of `orderGroup`
        // records, offsets into the group. Dropped once the list merged it.
        std::vector<quint16> m_sorted;
    };

    ChatFileList() = default;

    // Room for this many files in all, when known before the parts come.
    void reserve(qsizetype files);
    // Takes a worker's part over (its storage moves, no record is copied).
    void adopt(Part &&part);
    // Orders the files largest first (by bytes on disk); equal sizes keep
    // the order the parts were adopted in, and within a part the walk's.
    void sortLargestFirst();

    qsizetype size() const { return qsizetype(m_order.size()); }
    bool isEmpty() const { return m_order.empty(); }
    // The i-th file in order: what the walk saw of it, and its raw path.
    Seen seen(qsizetype i) const;
    std::string path(qsizetype i) const;
    qint64 totalAllocated() const;

    // The rows the page works with, each with a new identifier.
    QList<ChatCleaner::ChatFile> toFiles() const;

private:
    struct Ref
    {
        quint32 part;
        quint32 index;
    };
    // The file at `ordinal`: its place counted over the parts in the order
    // they were adopted.
    Ref at(quint32 ordinal) const;

    std::vector<Part> m_parts;
    std::vector<quint32> m_firstOrdinal; // per part, the ordinal of its first file
    // Per file, in order: its ordinal.
    std::vector<quint32> m_order;
};
