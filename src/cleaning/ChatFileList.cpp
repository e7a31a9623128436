#include "cleaning/ChatFileList.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QUuid>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

using ChatCleaner::ChatFile;
using ChatCleaner::FileType;

namespace {

qint64 roundedToBlocks(qint64 logicalSize)
{
    return (logicalSize + 4095) / 4096 * 4096;
}

} // namespace

void ChatFileList::Part::useFolder(qint64 &folder, std::string_view folderPath, quint64 device)
{
    if (folder >= 0 && m_devices[m_folders[size_t(folder)].device] == device)
        return;
    // The folder's first file, or a file on another device than the one
    // before (a mount inside the folder): a folder entry for this device.
    // Folders without an offered file cost nothing.
    quint32 path = 0;
    if (folder >= 0) {
        path = m_folders[size_t(folder)].path;
    } else {
        path = quint32(m_paths.size());
        m_paths.append(folderPath);
        m_paths.push_back('\0');
    }
    auto known = std::find(m_devices.begin(), m_devices.end(), device);
    if (known == m_devices.end())
        known = m_devices.insert(m_devices.end(), device);
    m_folders.push_back({path, quint32(known - m_devices.begin())});
    folder = qint64(m_folders.size() - 1);
}

void ChatFileList::Part::add(qint64 &folder, std::string_view folderPath, std::string_view name, const Seen &seen)
{
    useFolder(folder, folderPath, seen.device);
    Record record{};
    record.inode = seen.inode;
    record.logicalSize = seen.logicalSize;
    record.modifiedMs = seen.modifiedMs;
    record.folder = quint32(folder);
    record.type = quint32(seen.type);
    record.usual = seen.allocated == roundedToBlocks(seen.logicalSize) ? 1 : 0;
    record.name = quint32(m_names.size());
    if (!record.usual)
        m_unusual.emplace_back(quint32(m_records.size()), seen.allocated);
    m_names.append(name);
    m_names.push_back('\0');
    m_records.push_back(record);
}

qint64 ChatFileList::Part::allocated(quint32 index) const
{
    const Record &r = m_records[index];
    if (r.usual)
        return roundedToBlocks(r.logicalSize);
    const auto it = std::lower_bound(m_unusual.begin(), m_unusual.end(), index,
                                     [](const std::pair<quint32, qint64> &e, quint32 i) { return e.first < i; });
    return it->second;
}

quint32 ChatFileList::sizeKey(qint64 allocated)
{
    return quint32(std::min<qint64>(allocated / 512, std::numeric_limits<quint32>::max()));
}

quint64 ChatFileList::orderWord(qint64 allocated, quint32 ordinal)
{
    return (quint64(sizeKey(allocated)) << 32) | quint64(std::numeric_limits<quint32>::max() - ordinal);
}

ChatFileList::Ref ChatFileList::at(quint32 ordinal) const
{
    const auto next = std::upper_bound(m_firstOrdinal.begin(), m_firstOrdinal.end(), ordinal);
    const size_t part = size_t(next - m_firstOrdinal.begin()) - 1;
    return {quint32(part), ordinal - m_firstOrdinal[part]};
}

ChatFileList::Ref ChatFileList::refAt(qsizetype i) const
{
    return at(std::numeric_limits<quint32>::max() - quint32(m_order[size_t(i)]));
}

void ChatFileList::Part::compact()
{
    m_records.shrink_to_fit();
    m_names.shrink_to_fit();
    m_paths.shrink_to_fit();
    m_folders.shrink_to_fit();
    m_devices.shrink_to_fit();
    m_unusual.shrink_to_fit();
}

void ChatFileList::adopt(Part &&part)
{
    if (part.m_records.empty())
        return;
    const quint32 first = quint32(m_order.size());
    const quint32 count = quint32(part.m_records.size());
    for (quint32 i = 0; i < count; ++i)
        m_order.push_back(orderWord(part.allocated(i), first + i));
    m_firstOrdinal.push_back(first);
    m_parts.push_back(std::move(part));
}

void ChatFileList::reserve(qsizetype files)
{
    m_order.reserve(size_t(files));
}

void ChatFileList::sortLargestFirst()
{
    // Ties go by adoption order, which makes the order the same run to run
    // without the extra buffer a stable sort would take.
    std::sort(m_order.begin(), m_order.end(), std::greater<quint64>());
    // Files of 2 TiB or more share the largest key and lead the order: among
    // them the exact sizes decide.
    const quint64 largest = quint64(std::numeric_limits<quint32>::max()) << 32;
    const auto end = std::find_if(m_order.begin(), m_order.end(), [largest](quint64 w) { return w < largest; });
    std::sort(m_order.begin(), end, [this](quint64 a, quint64 b) {
        const Ref left = at(std::numeric_limits<quint32>::max() - quint32(a));
        const Ref right = at(std::numeric_limits<quint32>::max() - quint32(b));
        const qint64 l = m_parts[left.part].allocated(left.index);
        const qint64 r = m_parts[right.part].allocated(right.index);
        return l != r ? l > r : a > b;
    });
}

ChatFileList::Seen ChatFileList::seen(qsizetype i) const
{
    const Ref ref = refAt(i);
    const Part &part = m_parts[ref.part];
    const Part::Record &r = part.m_records[ref.index];
    Seen out;
    out.device = part.m_devices[part.m_folders[r.folder].device];
    out.inode = r.inode;
    out.logicalSize = r.logicalSize;
    out.allocated = part.allocated(ref.index);
    out.modifiedMs = r.modifiedMs;
    out.type = FileType(r.type);
    return out;
}

std::string ChatFileList::path(qsizetype i) const
{
    const Ref ref = refAt(i);
    const Part &part = m_parts[ref.part];
    const Part::Record &r = part.m_records[ref.index];
    std::string out(part.m_paths.c_str() + part.m_folders[r.folder].path);
    out.push_back('/');
    out.append(part.m_names.c_str() + r.name);
    return out;
}

qint64 ChatFileList::totalAllocated() const
{
    qint64 total = 0;
    for (const Part &part : m_parts) {
        for (quint32 i = 0; i < quint32(part.m_records.size()); ++i)
            total += part.allocated(i);
    }
    return total;
}

QList<ChatFile> ChatFileList::toFiles() const
{
    // Identifiers come from one random base and a counter, so a list of many
    // thousands of files asks the system for randomness once.
    quint64 base[2] = {0, 0};
    QRandomGenerator::system()->fillRange(base, 2);
    QList<ChatFile> out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i) {
        const Seen s = seen(i);
        // The counter stays clear of the bytes that carry the version and
        // the variant, so no two files share an identifier.
        quint64 words[2] = {base[0], base[1] ^ (quint64(i + 1) << 8)};
        QByteArray id(reinterpret_cast<const char *>(words), sizeof words);
        // A random (version 4) UUID.
        id[6] = char((id[6] & 0x0f) | 0x40);
        id[8] = char((id[8] & 0x3f) | 0x80);
        const std::string native = path(i);
        ChatFile file;
        file.id = QUuid::fromRfc4122(id);
        file.url = QFile::decodeName(QByteArray(native.data(), qsizetype(native.size())));
        file.size = s.allocated;
        file.date = QDateTime::fromMSecsSinceEpoch(s.modifiedMs, Qt::UTC);
        file.type = s.type;
        FileSnapshot snapshot;
        snapshot.device = s.device;
        snapshot.inode = s.inode;
        snapshot.logicalSize = s.logicalSize;
        snapshot.modified = file.date;
        file.snapshot = snapshot;
        out.append(std::move(file));
    }
    return out;
}
