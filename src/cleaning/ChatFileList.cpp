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

// Dates a record holds itself: from the epoch on, in 42 bits of milliseconds
// (until 2109).
constexpr qint64 recordDateLimit = qint64(1) << 42;
// Suffixes longer than this are not worth leaving out of the names.
constexpr size_t longestSuffix = 15;

// The extension of `name` with its dot, or nothing for a name without one
// (".hidden" has none).
std::string_view suffixOf(std::string_view name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size() || name.size() - dot > longestSuffix)
        return {};
    return name.substr(dot);
}

} // namespace

quint32 ChatFileList::Part::nodeOf(Folder &folder)
{
    if (folder.node < 0) {
        // The folders without an entry yet, from this one up to the first
        // one with an entry (or the top), get theirs from the top down: by a
        // loop, as the chain is as long as the tree is deep.
        std::vector<Folder *> chain;
        for (Folder *f = &folder; f && f->node < 0; f = f->parent)
            chain.push_back(f);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            Folder &f = **it;
            m_nodes.push_back({f.parent ? quint32(f.parent->node) : noParent, quint32(m_paths.size())});
            m_paths.append(f.name);
            m_paths.push_back('\0');
            f.node = qint64(m_nodes.size() - 1);
        }
    }
    return quint32(folder.node);
}

void ChatFileList::Part::add(Folder &folder, std::string_view name, const Seen &seen)
{
    const quint32 node = nodeOf(folder);
    const quint32 inodeHigh = quint32(seen.inode >> 32);
    // A new run for the folder's first file, for the files after a
    // sub-folder's, for a file on another device than the one before (a
    // mount inside the folder) or with another upper half of its inode
    // number, and when the run's names outgrow the 16-bit offsets.
    bool fresh = m_runs.empty();
    if (!fresh) {
        const Run &run = m_runs.back();
        const size_t area = run.names + 1 + quint8(m_names[run.names]);
        fresh = run.node != node || run.inodeHigh != inodeHigh || m_devices[run.device] != seen.device
                || m_names.size() - area > 0xffff;
    }
    if (fresh) {
        auto known = std::find(m_devices.begin(), m_devices.end(), seen.device);
        if (known == m_devices.end())
            known = m_devices.insert(m_devices.end(), seen.device);
        const std::string_view suffix = suffixOf(name);
        m_runs.push_back(
            {quint32(m_records.size()), quint32(m_names.size()), node, inodeHigh, quint32(known - m_devices.begin())});
        m_names.push_back(char(suffix.size()));
        m_names.append(suffix);
    }
    const Run &run = m_runs.back();
    const size_t suffixLength = quint8(m_names[run.names]);
    const std::string_view suffix(m_names.data() + run.names + 1, suffixLength);
    const bool suffixed =
        suffixLength > 0 && name.size() > suffixLength && name.substr(name.size() - suffixLength) == suffix;

    Record record{};
    record.inode = quint32(seen.inode);
    const bool outsized = seen.logicalSize < 0 || seen.logicalSize > qint64(std::numeric_limits<quint32>::max())
                          || seen.modifiedMs < 0 || seen.modifiedMs >= recordDateLimit;
    if (outsized) {
        record.outsized = 1;
        m_outsized.push_back({quint32(m_records.size()), seen.logicalSize, seen.modifiedMs});
    } else {
        record.logicalSize = quint32(seen.logicalSize);
        record.modifiedMs = quint64(seen.modifiedMs);
    }
    record.name = m_names.size() - (run.names + 1 + suffixLength);
    record.type = quint64(seen.type);
    record.usual = seen.allocated == roundedToBlocks(seen.logicalSize) ? 1 : 0;
    record.suffixed = suffixed ? 1 : 0;
    if (!record.usual)
        m_unusual.emplace_back(quint32(m_records.size()), seen.allocated);
    m_names.append(suffixed ? name.substr(0, name.size() - suffixLength) : name);
    m_records.push_back(record);
}

const ChatFileList::Part::Run &ChatFileList::Part::runOf(quint32 index) const
{
    const auto next =
        std::upper_bound(m_runs.begin(), m_runs.end(), index, [](quint32 i, const Run &run) { return i < run.first; });
    return *(next - 1);
}

const ChatFileList::Part::Outsized &ChatFileList::Part::outsizedOf(quint32 index) const
{
    return *std::lower_bound(m_outsized.begin(), m_outsized.end(), index,
                             [](const Outsized &e, quint32 i) { return e.index < i; });
}

qint64 ChatFileList::Part::logicalSize(quint32 index) const
{
    const Record &r = m_records[index];
    return r.outsized ? outsizedOf(index).logicalSize : qint64(r.logicalSize);
}

qint64 ChatFileList::Part::modifiedMs(quint32 index) const
{
    const Record &r = m_records[index];
    return r.outsized ? outsizedOf(index).modifiedMs : qint64(r.modifiedMs);
}

qint64 ChatFileList::Part::allocatedApart(quint32 index) const
{
    if (m_records[index].usual)
        return roundedToBlocks(logicalSize(index));
    const auto it = std::lower_bound(m_unusual.begin(), m_unusual.end(), index,
                                     [](const std::pair<quint32, qint64> &e, quint32 i) { return e.first < i; });
    return it->second;
}

ChatFileList::Seen ChatFileList::Part::seen(quint32 index) const
{
    const Record &r = m_records[index];
    const Run &run = runOf(index);
    Seen out;
    out.device = m_devices[run.device];
    out.inode = (quint64(run.inodeHigh) << 32) | r.inode;
    out.logicalSize = logicalSize(index);
    out.allocated = allocated(index);
    out.modifiedMs = modifiedMs(index);
    out.type = FileType(r.type);
    return out;
}

void ChatFileList::Part::appendFolder(quint32 node, std::string &out) const
{
    // The names from the folder up to the top, each after a slash but the
    // top's, are written from the end of the path backwards: the chain is as
    // long as the tree is deep, and is walked twice rather than recursed.
    size_t length = 0;
    for (quint32 n = node;; n = m_nodes[n].parent) {
        length += std::strlen(m_paths.c_str() + m_nodes[n].name);
        if (m_nodes[n].parent == noParent)
            break;
        ++length;
    }
    const size_t start = out.size();
    out.resize(start + length);
    size_t end = out.size();
    for (quint32 n = node;; n = m_nodes[n].parent) {
        const char *name = m_paths.c_str() + m_nodes[n].name;
        const size_t size = std::strlen(name);
        end -= size;
        std::memcpy(out.data() + end, name, size);
        if (m_nodes[n].parent == noParent)
            break;
        out[--end] = '/';
    }
}

void ChatFileList::Part::appendPath(quint32 index, std::string &out) const
{
    const Run &run = runOf(index);
    appendFolder(run.node, out);
    out.push_back('/');

    const size_t suffixLength = quint8(m_names[run.names]);
    const size_t area = run.names + 1 + suffixLength;
    const Record &r = m_records[index];
    const size_t begin = area + r.name;
    size_t end = m_names.size();
    const Run *const runEnd = m_runs.data() + m_runs.size();
    if (index + 1 < m_records.size() && (&run + 1 == runEnd || (&run + 1)->first > index + 1))
        end = area + m_records[index + 1].name;
    else if (&run + 1 != runEnd)
        end = (&run + 1)->names;
    out.append(m_names, begin, end - begin);
    if (r.suffixed)
        out.append(m_names, run.names + 1, suffixLength);
}

void ChatFileList::Part::order()
{
    // Each group's offsets sorted by size, larger first, ties by offset
    // (walk order), as plain integers: the size (up to 256 TiB) above the
    // offset counted down. Sizes past that lead and sort by their exact
    // values after.
    constexpr qint64 keyLimit = (qint64(1) << 48) - 1;
    const quint32 count = quint32(m_records.size());
    m_sorted.resize(count);
    std::vector<quint64> words;
    for (quint32 group = 0; group < count; group += orderGroup) {
        const quint32 length = std::min(orderGroup, count - group);
        words.resize(length);
        for (quint32 i = 0; i < length; ++i)
            words[i] = (quint64(std::clamp<qint64>(allocated(group + i), 0, keyLimit)) << 16) | (0xffff - i);
        std::sort(words.begin(), words.end(), std::greater<quint64>());
        const auto largest =
            std::find_if(words.begin(), words.end(), [](quint64 w) { return (w >> 16) < quint64(keyLimit); });
        std::sort(words.begin(), largest, [this, group](quint64 a, quint64 b) {
            const qint64 l = allocated(group + (0xffff - quint16(a)));
            const qint64 r = allocated(group + (0xffff - quint16(b)));
            return l != r ? l > r : a > b;
        });
        for (quint32 i = 0; i < length; ++i)
            m_sorted[group + i] = quint16(0xffff - quint16(words[i]));
    }
}

void ChatFileList::Part::compact()
{
    m_records.shrink_to_fit();
    m_names.shrink_to_fit();
    m_runs.shrink_to_fit();
    m_paths.shrink_to_fit();
    m_nodes.shrink_to_fit();
    m_devices.shrink_to_fit();
    m_unusual.shrink_to_fit();
    m_outsized.shrink_to_fit();
    order();
}

ChatFileList::Ref ChatFileList::at(quint32 ordinal) const
{
    const auto next = std::upper_bound(m_firstOrdinal.begin(), m_firstOrdinal.end(), ordinal);
    const size_t part = size_t(next - m_firstOrdinal.begin()) - 1;
    return {quint32(part), ordinal - m_firstOrdinal[part]};
}

void ChatFileList::adopt(Part &&part)
{
    if (part.m_records.empty())
        return;
    const quint32 first = quint32(m_order.size());
    const quint32 count = quint32(part.m_records.size());
    for (quint32 i = 0; i < count; ++i)
        m_order.push_back(first + i);
    m_firstOrdinal.push_back(first);
    m_parts.push_back(std::move(part));
}

void ChatFileList::reserve(qsizetype files)
{
    m_order.reserve(size_t(files));
}

void ChatFileList::sortLargestFirst()
{
    // Every group of every part is in order already; the list's order is
    // their merge. The groups come in ordinal order, so among equal sizes
    // the smaller ordinal (the earlier part, then the earlier file) leads.
    struct Head
    {
        qint64 allocated;
        quint32 ordinal;
        quint32 group; // index into `groups`
    };
    struct Group
    {
        quint32 part;
        quint32 first; // index of the group's first record in the part
        quint32 next;  // position in the group's order
        quint32 length;
    };
    std::vector<Group> groups;
    for (quint32 p = 0; p < quint32(m_parts.size()); ++p) {
        Part &part = m_parts[p];
        if (part.m_sorted.size() != part.m_records.size())
            part.order();
        const quint32 count = quint32(part.m_records.size());
        for (quint32 first = 0; first < count; first += Part::orderGroup)
            groups.push_back({p, first, 0, std::min(Part::orderGroup, count - first)});
    }
    const auto first = [](const Head &a, const Head &b) {
        return a.allocated != b.allocated ? a.allocated > b.allocated : a.ordinal < b.ordinal;
    };
    const auto headOf = [this, &groups](quint32 g) {
        const Group &group = groups[g];
        const Part &part = m_parts[group.part];
        const quint32 index = group.first + part.m_sorted[group.first + group.next];
        return Head{part.allocated(index), m_firstOrdinal[group.part] + index, g};
    };
    // A binary heap with the head that goes first on top.
    std::vector<Head> heap;
    heap.reserve(groups.size());
    for (quint32 g = 0; g < quint32(groups.size()); ++g)
        heap.push_back(headOf(g));
    const auto siftDown = [&heap, &first](size_t i) {
        const size_t count = heap.size();
        const Head moving = heap[i];
        for (size_t child = 2 * i + 1; child < count; child = 2 * i + 1) {
            if (child + 1 < count && first(heap[child + 1], heap[child]))
                ++child;
            if (!first(heap[child], moving))
                break;
            heap[i] = heap[child];
            i = child;
        }
        heap[i] = moving;
    };
    for (size_t i = heap.size() / 2; i-- > 0;)
        siftDown(i);
    size_t out = 0;
    while (!heap.empty()) {
        Head &top = heap.front();
        m_order[out++] = top.ordinal;
        Group &group = groups[top.group];
        if (++group.next < group.length) {
            top = headOf(top.group);
        } else {
            top = heap.back();
            heap.pop_back();
            if (heap.empty())
                break;
        }
        // The group's next file often goes next again (equal sizes go by
        // ordinal): then this stops at once.
        siftDown(0);
    }
    for (Part &part : m_parts)
        std::vector<quint16>().swap(part.m_sorted);
}

ChatFileList::Seen ChatFileList::seen(qsizetype i) const
{
    const Ref ref = at(m_order[size_t(i)]);
    const Part &part = m_parts[ref.part];
    return part.seen(ref.index);
}

std::string ChatFileList::path(qsizetype i) const
{
    const Ref ref = at(m_order[size_t(i)]);
    std::string out;
    m_parts[ref.part].appendPath(ref.index, out);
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
    std::string native;
    for (qsizetype i = 0; i < size(); ++i) {
        const Ref ref = at(m_order[size_t(i)]);
        const Part &part = m_parts[ref.part];
        const Seen s = part.seen(ref.index);
        // The counter stays clear of the bytes that carry the version and
        // the variant, so no two files share an identifier.
        quint64 words[2] = {base[0], base[1] ^ (quint64(i + 1) << 8)};
        QByteArray id(reinterpret_cast<const char *>(words), sizeof words);
        // A random (version 4) UUID.
        id[6] = char((id[6] & 0x0f) | 0x40);
        id[8] = char((id[8] & 0x3f) | 0x80);
        native.clear();
        part.appendPath(ref.index, native);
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
