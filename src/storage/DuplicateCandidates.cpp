#include "storage/DuplicateCandidates.h"

#include "foundation/StorageWalk.h"

#include <QFile>
#include <QUuid>

#include <algorithm>
#include <cstring>
#include <sys/sysmacros.h>

namespace {

constexpr size_t kBlockBytes = 64 * 1024;

} // namespace

const char *DuplicateCandidates::store(std::string_view a, std::string_view b, std::string_view c)
{
    const size_t length = a.size() + b.size() + c.size();
    if (m_blocks.empty() || m_blockSize - m_blockUsed < length) {
        // A path longer than a block gets a block of its own.
        m_blockSize = std::max(kBlockBytes, length);
        m_blocks.push_back(std::make_unique<char[]>(m_blockSize));
        m_blockUsed = 0;
    }
    char *at = m_blocks.back().get() + m_blockUsed;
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
    m_records.push_back(r);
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
    m_records.push_back(r);
}

void DuplicateCandidates::take(DuplicateCandidates &&other)
{
    if (m_records.empty() && m_records.capacity() < other.m_records.size()) {
        *this = std::move(other);
        return;
    }
    m_records.insert(m_records.end(), other.m_records.begin(), other.m_records.end());
    std::vector<Record>().swap(other.m_records);
    // The other list's blocks go in front, so that this list keeps filling its own last block.
    m_blocks.insert(m_blocks.begin(), std::make_move_iterator(other.m_blocks.begin()),
                    std::make_move_iterator(other.m_blocks.end()));
    other.m_blocks.clear();
    other.m_blockUsed = other.m_blockSize = 0;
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
