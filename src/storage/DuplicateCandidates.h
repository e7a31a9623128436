#pragma once

#include "storage/LargeFile.h"

#include <QList>
#include <QString>
#include <memory>
#include <string_view>
#include <vector>

struct WalkEntry;

// The files a duplicate search compares, kept small: per file a fixed record
// (sizes, device, inode, modification time) and its path in a shared arena of
// fixed blocks, so that hundreds of thousands of candidates cost little more
// than their paths. The rich row (LargeFile) is built only for the files that
// end up in a group. Blocks never move, so a record's path stays valid while
// candidate lists are merged.
class DuplicateCandidates
{
public:
    struct Record
    {
        qint64 size = 0;      // logical bytes
        qint64 allocated = 0; // bytes on disk
        quint64 device = 0;
        quint64 inode = 0;
        qint64 modifiedNs = 0;      // since the epoch
        const char *path = nullptr; // bytes as on disk, not terminated
        quint32 pathLength = 0;
        bool hasModified = false; // beside the length: the record stays 56 bytes

        std::string_view pathBytes() const { return {path, pathLength}; }
    };
    static_assert(sizeof(Record) == 56);

    DuplicateCandidates() = default;
    DuplicateCandidates(DuplicateCandidates &&) noexcept = default;
    DuplicateCandidates &operator=(DuplicateCandidates &&) noexcept = default;

    // The regular file a storage walk met (the walk's one statx).
    void add(const WalkEntry &entry);
    // A row found by other means (its snapshot gives the identity).
    void add(const LargeFile &file);
    // Takes over everything `other` holds; `other` is left empty and its
    // record list freed at once.
    void take(DuplicateCandidates &&other);
    // Room for this many records in all, so that taking several lists in
    // turn never holds a grown copy beside the old one.
    void reserve(qsizetype records) { m_records.reserve(size_t(records)); }

    const std::vector<Record> &records() const { return m_records; }
    qsizetype size() const { return qsizetype(m_records.size()); }
    bool isEmpty() const { return m_records.empty(); }

    static QString path(const Record &record);
    // The row a group shows: a new id, not selected, no access date.
    static LargeFile row(const Record &record);

private:
    const char *store(std::string_view a, std::string_view b = {}, std::string_view c = {});

    std::vector<Record> m_records;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_blockUsed = 0;
    size_t m_blockSize = 0;
};
