#pragma once

#include "cleaning/ChatCleaner.h"

#include <QList>
#include <QtGlobal>
#include <string>
#include <string_view>
#include <vector>

// What a chat-files walk found, kept small: one 32-byte record per file,
// names in one byte arena and each folder's path stored once. Every worker of
// the walk fills a part of its own; the parts are moved in whole, never copied
// file by file, and the order (largest first) is one 8-byte word per file
// holding its size key and its place among the parts, so that ordering sorts
// plain integers. The rich `ChatFile` rows are built only when asked for.
class ChatFileList
{
public:
    // One file as the walk saw it.
    struct Seen
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 logicalSize = 0;
        qint64 allocated = 0;  // bytes on disk
        qint64 modifiedMs = 0; // milliseconds since the epoch, UTC
        ChatCleaner::FileType type = ChatCleaner::FileType::cache;
    };

    // The files one worker found.
    class Part
    {
    public:
        // Appends one file of the folder at `folderPath` (raw bytes).
        // `folder` is the walker's note of that folder's entry, -1 before
        // its first file: the path is stored with the first file only.
        void add(qint64 &folder, std::string_view folderPath, std::string_view name, const Seen &seen);
        qsizetype size() const { return qsizetype(m_records.size()); }
        // Gives back the room the lists grew into beyond what they hold, once
        // the part is complete (parts wait for each other before merging).
        void compact();

    private:
        friend class ChatFileList;
        // The stored form of a file. The bytes on disk are kept apart only
        // when they are not the logical size rounded up to whole 4 KiB
        // blocks, which is what nearly every file takes.
        struct Record
        {
            quint64 inode;
            qint64 logicalSize;
            qint64 modifiedMs;
            quint32 folder : 29; // index into m_folders
            quint32 type : 2;    // a ChatCleaner::FileType
            quint32 usual : 1;   // allocated == logical size rounded up to 4 KiB
            quint32 name;        // offset of the name (ended by a zero byte) in m_names
        };
        static_assert(sizeof(Record) == 32);
        struct Folder
        {
            quint32 path; // offset of the path (ended by a zero byte) in m_paths
            quint32 device;
        };

        void useFolder(qint64 &folder, std::string_view folderPath, quint64 device);
        qint64 allocated(quint32 index) const;

        std::vector<Record> m_records;
        std::string m_names;
        std::string m_paths;
        std::vector<Folder> m_folders;
        std::vector<quint64> m_devices;
        std::vector<std::pair<quint32, qint64>> m_unusual; // record index -> bytes on disk, ascending
    };

    ChatFileList() = default;

    // Room for this many files in all, when known before the parts come.
    void reserve(qsizetype files);
    // Takes a worker's part over (its storage moves, no record is copied).
    void adopt(Part &&part);
    // Orders the files largest first (by bytes on disk); equal sizes keep
    // the order the parts were adopted in.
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
    Ref refAt(qsizetype i) const;
    // The size key of a file: its bytes on disk in 512-byte units, up to the
    // largest 32-bit value (larger files are told apart by their exact size).
    static quint32 sizeKey(qint64 allocated);
    static quint64 orderWord(qint64 allocated, quint32 ordinal);

    std::vector<Part> m_parts;
    std::vector<quint32> m_firstOrdinal; // per part, the ordinal of its first file
    // Per file, in order: the size key in the upper half, and in the lower
    // half the ordinal subtracted from the largest value, so that a descending
    // sort of the words puts larger files first and equal ones in adoption
    // order.
    std::vector<quint64> m_order;
};
