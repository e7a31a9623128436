#pragma once

#include "storage/LargeFile.h"

#include <QList>
#include <QString>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct WalkEntry;

// The files a duplicate search compares, kept small: per file a fixed record
// (sizes, device, inode, modification time) and its name in a shared arena,
// both in fixed blocks, and each folder's path once for all its files, so that hundreds of thousands of candidates cost
// little more than their records and paths: nothing is copied as a list grows
// or as the walkers' lists are merged, and no grown copy is ever held beside
// an old one. The rich row (LargeFile) is built only for the files that end
// up in a group. Blocks never move, so a record and its path stay where they
// are while lists are merged.
class DuplicateCandidates
{
public:
    struct Record
    {
        static constexpr qint64 kNoDate = std::numeric_limits<qint64>::min();

        qint64 size = 0;      // logical bytes
        qint64 allocated = 0; // bytes on disk
        quint64 device = 0;
        quint64 inode = 0;
        qint64 modifiedNs = kNoDate; // since the epoch
        const char *name = nullptr;  // the file's name as on disk, not terminated
        quint32 folder = 0;          // the folder's place in the list's folders (kNoFolder: the name is the path)
        quint32 nameLength = 0;

        bool hasModified() const { return modifiedNs != kNoDate; }
    };
    static_assert(sizeof(Record) == 56);
    static constexpr quint32 kNoFolder = 0xffffffff;

private:
    // Memory taken from the system in whole pages: a block's unwritten tail
    // costs nothing, and a freed block goes back to the system at once (the
    // walk's threads would otherwise keep it in their own heaps, out of reach
    // of the thread that builds the rows afterwards).
    class Pages
    {
    public:
        Pages() = default;
        explicit Pages(size_t bytes);
        ~Pages();
        Pages(Pages &&other) noexcept;
        Pages &operator=(Pages &&other) noexcept;
        char *data() const { return static_cast<char *>(m_data); }
        bool holds(const char *at) const { return at >= data() && at < data() + m_bytes; }

    private:
        void *m_data = nullptr;
        size_t m_bytes = 0;
    };
    // The folders' paths, each stored once; lists taken over add theirs, and
    // a list of chosen records shares the folders of the list it copies from.
    struct Folders
    {
        std::vector<std::string_view> paths;
        std::vector<Pages> blocks;
        size_t used = 0;
        size_t size = 0;
        quint32 add(std::string_view path);
    };
    struct RecordBlock
    {
        Pages pages;
        quint32 count = 0;
        const Record *records() const { return reinterpret_cast<const Record *>(pages.data()); }
        Record *records() { return reinterpret_cast<Record *>(pages.data()); }
    };

public:
    // The records in the order they were added (taken lists in their place).
    class Records
    {
    public:
        class const_iterator
        {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Record;
            using difference_type = std::ptrdiff_t;
            using pointer = const Record *;
            using reference = const Record &;

            const_iterator() = default;
            reference operator*() const { return m_block->records()[m_index]; }
            pointer operator->() const { return &m_block->records()[m_index]; }
            const_iterator &operator++()
            {
                if (++m_index == m_block->count) {
                    m_index = 0;
                    do
                        ++m_block;
                    while (m_block != m_end && m_block->count == 0);
                }
                return *this;
            }
            const_iterator operator++(int)
            {
                const_iterator before = *this;
                ++*this;
                return before;
            }
            bool operator==(const const_iterator &other) const
            {
                return m_block == other.m_block && m_index == other.m_index;
            }

        private:
            friend class Records;
            using BlockIt = std::vector<RecordBlock>::const_iterator;
            const_iterator(BlockIt block, BlockIt end)
                : m_block(block)
                , m_end(end)
            {
                while (m_block != m_end && m_block->count == 0)
                    ++m_block;
            }
            BlockIt m_block{};
            BlockIt m_end{};
            quint32 m_index = 0;
        };

        const_iterator begin() const { return {m_blocks->begin(), m_blocks->end()}; }
        const_iterator end() const { return {m_blocks->end(), m_blocks->end()}; }

    private:
        friend class DuplicateCandidates;
        explicit Records(const std::vector<RecordBlock> &blocks)
            : m_blocks(&blocks)
        {
        }
        const std::vector<RecordBlock> *m_blocks;
    };

    DuplicateCandidates() = default;
    DuplicateCandidates(DuplicateCandidates &&) noexcept = default;
    DuplicateCandidates &operator=(DuplicateCandidates &&) noexcept = default;

    // The regular file a storage walk met (the walk's one statx).
    void add(const WalkEntry &entry);
    // A row found by other means (its snapshot gives the identity).
    void add(const LargeFile &file);
    // An empty list for records chosen from `from` (add(const Record &)): it
    // shares that list's folders, which stay while either list holds them.
    static DuplicateCandidates chosenFrom(const DuplicateCandidates &from);
    // A copy of a record of the list this one was chosen from, its name
    // stored here.
    void add(const Record &record);
    // Takes over everything `other` holds, after this list's own records;
    // `other` is left empty. Only block pointers move.
    void take(DuplicateCandidates &&other);

    Records records() const { return Records(m_recordBlocks); }
    // Hands every record to `take(const Record &)`, in order, and empties the
    // list as it goes: each block of records goes back to the system once its
    // records are handed over, and each block of names once the record handed
    // over has its name in a later one. (A list that took another may hold
    // its names out of their records' order: it frees them at the end.) The
    // folders stay until the end, so path() works inside `take`.
    template<typename Take>
    void drain(Take &&take);
    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    // The record's path as text, and as its bytes on disk.
    QString path(const Record &record) const;
    std::string pathBytes(const Record &record) const;
    // The row a group shows: a new id, not selected, no access date.
    LargeFile row(const Record &record) const;

private:
    void append(const Record &record);
    const char *store(std::string_view name);
    // The folder of the file being added: the last one again when the path
    // is the same (a walker lists a folder's files one after the other).
    quint32 folderOf(std::string_view path);

    std::vector<RecordBlock> m_recordBlocks;
    qsizetype m_count = 0;
    std::vector<Pages> m_blocks;
    size_t m_blockUsed = 0;
    size_t m_blockSize = 0;
    bool m_merged = false; // took another list: names may be out of order
    std::shared_ptr<Folders> m_folders;
};

template<typename Take>
void DuplicateCandidates::drain(Take &&take)
{
    size_t oldest = 0; // the first path block still held
    for (RecordBlock &block : m_recordBlocks) {
        for (quint32 i = 0; i < block.count; ++i) {
            const Record &record = block.records()[i];
            if (!m_merged && record.nameLength > 0) {
                while (oldest + 1 < m_blocks.size() && !m_blocks[oldest].holds(record.name))
                    m_blocks[oldest++] = Pages();
            }
            take(record);
        }
        block = RecordBlock();
    }
    *this = DuplicateCandidates();
}
