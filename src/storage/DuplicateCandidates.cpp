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

// Appends `bytes` to the last of `blocks`, or to a new block when they do not
// fit (bytes longer than a block get a block of their own); answers where
// they now lie. `used` and `size` are the last block's.
template<typename Block>
const char *appendBytes(std::vector<Block> &blocks, size_t &used, size_t &size, std::string_view bytes)
{
    if (blocks.empty() || size - used < bytes.size()) {
        size = std::max(kBlockBytes, bytes.size());
        blocks.emplace_back(size);
        used = 0;
    }
    char *at = blocks.back().data() + used;
    // std::copy, not memcpy: an empty view may have no data pointer at all.
    std::copy(bytes.begin(), bytes.end(), at);
    used += bytes.size();
    return at;
}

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

const char *DuplicateCandidates::store(std::string_view name)
{
    return appendBytes(m_blocks, m_blockUsed, m_blockSize, name);
}

quint32 DuplicateCandidates::Folders::add(std::string_view path)
{
    paths.emplace_back(appendBytes(blocks, used, size, path), path.size());
    return quint32(paths.size() - 1);
}

quint32 DuplicateCandidates::folderOf(std::string_view path)
{
    if (!m_folders)
        m_folders = std::make_shared<Folders>();
    if (!m_folders->paths.empty() && m_folders->paths.back() == path)
        return quint32(m_folders->paths.size() - 1);
    return m_folders->add(path);
}

void DuplicateCandidates::add(const WalkEntry &entry)
{
    Record r;
    r.size = entry.logicalSize();
    r.allocated = entry.allocatedBytes();
    r.device = quint64(makedev(entry.st.stx_dev_major, entry.st.stx_dev_minor));
    r.inode = quint64(entry.st.stx_ino);
    r.modifiedNs = qint64(entry.st.stx_mtime.tv_sec) * 1000000000 + entry.st.stx_mtime.tv_nsec;
    const std::string_view name(entry.name);
    r.folder = folderOf(*entry.folder);
    r.name = store(name);
    r.nameLength = quint32(name.size());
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
    if (file.modified)
        r.modifiedNs = file.modified->toMSecsSinceEpoch() * 1000000;
    const QByteArray native = QFile::encodeName(file.url);
    const std::string_view path(native.constData(), size_t(native.size()));
    // The folder is all before the last "/" ("" for a file right below "/"),
    // so that the folder, "/" and the name give the path back.
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    r.folder = slash == std::string_view::npos ? kNoFolder : folderOf(path.substr(0, slash));
    r.name = store(name);
    r.nameLength = quint32(name.size());
    append(r);
}

DuplicateCandidates DuplicateCandidates::chosenFrom(const DuplicateCandidates &from)
{
    DuplicateCandidates chosen;
    chosen.m_folders = from.m_folders;
    return chosen;
}

void DuplicateCandidates::add(const Record &record)
{
    Record r = record;
    r.name = store({record.name, record.nameLength});
    append(r);
}

void DuplicateCandidates::take(DuplicateCandidates &&other)
{
    // The other list's folders join this list's, its records pointing at
    // their new places.
    if (other.m_folders && other.m_folders != m_folders && other.m_count > 0) {
        if (!m_folders)
            m_folders = std::make_shared<Folders>();
        const auto offset = quint32(m_folders->paths.size());
        if (offset > 0) {
            for (RecordBlock &block : other.m_recordBlocks)
                for (quint32 i = 0; i < block.count; ++i)
                    if (block.records()[i].folder != kNoFolder)
                        block.records()[i].folder += offset;
        }
        Folders &mine = *m_folders;
        Folders &theirs = *other.m_folders;
        mine.paths.insert(mine.paths.end(), theirs.paths.begin(), theirs.paths.end());
        // Their blocks go in front, so that this list keeps filling its own
        // last one.
        mine.blocks.insert(mine.blocks.begin(), std::make_move_iterator(theirs.blocks.begin()),
                           std::make_move_iterator(theirs.blocks.end()));
        theirs.blocks.clear();
        theirs.paths.clear();
        theirs.used = theirs.size = 0;
    }
    other.m_folders.reset();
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

std::string DuplicateCandidates::pathBytes(const Record &record) const
{
    if (record.folder == kNoFolder)
        return std::string(record.name, record.nameLength);
    const std::string_view folder = m_folders->paths[record.folder];
    std::string path;
    path.reserve(folder.size() + 1 + record.nameLength);
    path.append(folder).append(1, '/').append(record.name, record.nameLength);
    return path;
}

QString DuplicateCandidates::path(const Record &record) const
{
    const std::string bytes = pathBytes(record);
    return QFile::decodeName(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

LargeFile DuplicateCandidates::row(const Record &record) const
{
    FileSnapshot snapshot;
    snapshot.device = record.device;
    snapshot.inode = record.inode;
    snapshot.logicalSize = record.size;
    std::optional<QDateTime> modified;
    if (record.hasModified()) {
        snapshot.modified = QDateTime::fromMSecsSinceEpoch(record.modifiedNs / 1000000, Qt::UTC);
        modified = snapshot.modified;
    }
    return LargeFile{QUuid::createUuid(), path(record), record.allocated, modified,
                     std::nullopt,        false,        record.size,      snapshot};
}
