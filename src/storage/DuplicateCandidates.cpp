#include "storage/DuplicateCandidates.h"

#include "foundation/StorageWalk.h"

#include <QFile>
#include <QUuid>

#include <algorithm>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <sys/sysmacros.h>
#include <utility>

namespace {

constexpr size_t kBlockBytes = 256 * 1024;
constexpr quint32 kRecordsPerBlock = quint32(kBlockBytes / sizeof(DuplicateCandidates::Record));

} // namespace

DuplicateCandidates::Pages::Pages(size_t bytes)
    : m_data(::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))
    , m_bytes(bytes)
{
    if (m_data == MAP_FAILED) {
        m_data = nullptr;
        throw std::bad_alloc();
    }
}

DuplicateCandidates::Pages::~Pages()
{
    if (m_data)
        ::munmap(m_data, m_bytes);
}

DuplicateCandidates::Pages::Pages(Pages &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_bytes(std::exchange(other.m_bytes, 0))
{
}

DuplicateCandidates::Pages &DuplicateCandidates::Pages::operator=(Pages &&other) noexcept
{
    if (this != &other) {
        if (m_data)
            ::munmap(m_data, m_bytes);
        m_data = std::exchange(other.m_data, nullptr);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

void DuplicateCandidates::append(const Record &record)
{
    if (m_recordBlocks.empty() || m_recordBlocks.back().count == kRecordsPerBlock)
        m_recordBlocks.push_back({Pages(kBlockBytes), 0});
    RecordBlock &block = m_recordBlocks.back();
    block.records()[block.count++] = record;
    ++m_count;
}

const char *DuplicateCandidates::store(std::string_view a, std::string_view b, std::string_view c)
{
    const size_t length = a.size() + b.size() + c.size();
    if (m_blocks.empty() || m_blockSize - m_blockUsed < length) {
        // A path longer than a block gets a block of its own.
        m_blockSize = std::max(kBlockBytes, length);
        m_blocks.emplace_back(m_blockSize);
        m_blockUsed = 0;
    }
    char *at = m_blocks.back().data() + m_blockUsed;
    // std::copy, not memcpy: an empty part may have no data pointer at all.
    std::copy(a.begin(), a.end(), at);
    std::copy(b.begin(), b.end(), at + a.size());
    std::copy(c.begin(), c.end(), at + a.size() + b.size());
    m_blockUsed += length;
    return at;
}

void DuplicateCandidates::add(const WalkEntry &entry)
{
    Record r;
    r.size = entry.logicalSize();
    r.allocated = entry.allocatedBytes();
    r.device = quint64(makedev(entry.st.stx_dev_major, entry.st.stx_dev_minor));
    r.inode = quint64(entry.st.stx_ino);
    r.hasModified = true; // as the entry's snapshot takes it
    r.modifiedNs = qint64(entry.st.stx_mtime.tv_sec) * 1000000000 + entry.st.stx_mtime.tv_nsec;
    const std::string_view name(entry.name);
    r.path = store(*entry.folder, "/", name);
    r.pathLength = quint32(entry.folder->size() + 1 + name.size());
    append(r);
}

void DuplicateCandidates::add(const LargeFile &file)
{
    Record r;
    r.size = file.logicalSize.value_or(0);
    r.allocated = file.size;
    if (file.snapshot) {
        r.device = file.snapshot->device;
        r.inode = file.snapshot->inode;
    }
    if (file.modified) {
        r.hasModified = true;
        r.modifiedNs = file.modified->toMSecsSinceEpoch() * 1000000;
    }
    const QByteArray native = QFile::encodeName(file.url);
    r.path = store(std::string_view(native.constData(), size_t(native.size())));
    r.pathLength = quint32(native.size());
    append(r);
}

void DuplicateCandidates::add(const Record &record)
{
    Record r = record;
    r.path = store(record.pathBytes());
    append(r);
}

void DuplicateCandidates::take(DuplicateCandidates &&other)
{
    // A partly filled block of this list may now sit between full ones: the
    // iteration follows each block's own count. The last block taken over is
    // filled on by the next record added here.
    m_recordBlocks.insert(m_recordBlocks.end(), std::make_move_iterator(other.m_recordBlocks.begin()),
                          std::make_move_iterator(other.m_recordBlocks.end()));
    m_count += other.m_count;
    other.m_recordBlocks.clear();
    other.m_count = 0;
    // The other list's path blocks go in front, so that this list keeps
    // filling its own last one: the paths are then out of their records'
    // order when both lists had some.
    m_merged = m_merged || other.m_merged || (!m_blocks.empty() && !other.m_blocks.empty());
    m_blocks.insert(m_blocks.begin(), std::make_move_iterator(other.m_blocks.begin()),
                    std::make_move_iterator(other.m_blocks.end()));
    other.m_blocks.clear();
    other.m_blockUsed = other.m_blockSize = 0;
    other.m_merged = false;
}

QString DuplicateCandidates::path(const Record &record)
{
    return QFile::decodeName(QByteArray(record.path, qsizetype(record.pathLength)));
}

LargeFile DuplicateCandidates::row(const Record &record)
{
    FileSnapshot snapshot;
    snapshot.device = record.device;
    snapshot.inode = record.inode;
    snapshot.logicalSize = record.size;
    std::optional<QDateTime> modified;
    if (record.hasModified) {
        snapshot.modified = QDateTime::fromMSecsSinceEpoch(record.modifiedNs / 1000000, Qt::UTC);
        modified = snapshot.modified;
    }
    return LargeFile{QUuid::createUuid(), path(record), record.allocated, modified,
                     std::nullopt,        false,        record.size,      snapshot};
}
