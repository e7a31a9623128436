#include "storage/DuplicateContent.h"

#include "foundation/FileDigest.h"
#include "foundation/Task.h"
#include "platform/files/FileAccess.h"
#include "platform/system/SystemLocations.h"

#include <QFile>

#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace DuplicateContent {

namespace {

constexpr qint64 kFirstChunk = 4096;
constexpr qint64 kMinChunk = 4096;
constexpr qint64 kMaxChunk = 128 * 1024;
// Per thread, for all files compared side by side: two files read 32 KiB at
// a time, four 16 KiB, and the widest comparison (kSideBySide files) takes
// 128 KiB. Reads from the page cache are no faster in larger pieces, and
// the buffers are lent by the search (Scratch) and go when it has compared.
constexpr qint64 kBufferBudget = 64 * 1024;
// The hash's reads: the first 64 KiB in one, the rest in pieces of the same
// size.
constexpr qint64 kHashRead = FileDigest::kPrefixBytes;
constexpr size_t kWidest = size_t(std::max(kBufferBudget, kSideBySide *kMinChunk));

QString text(std::string_view path)
{
    return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())));
}

// The bytes to open for a path, ended by a zero byte: the path itself unless
// it is a "/private" key (only those can differ from what exists).
const char *openable(std::string_view path)
{
    thread_local std::string bytes;
    if (path.substr(0, 9) == "/private/") {
        const QByteArray native = QFile::encodeName(platform::openablePath(text(path)));
        bytes.assign(native.constData(), size_t(native.size()));
    } else {
        bytes.assign(path);
    }
    return bytes.c_str();
}

// Reads `want` bytes at `offset`; the count read (short at the end of the
// file), or -1 with errno set.
qint64 readAt(int fd, char *buffer, qint64 want, qint64 offset)
{
    qint64 got = 0;
    while (got < want) {
        const ssize_t n = ::pread(fd, buffer + got, size_t(want - got), off_t(offset + got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

struct Open
{
    int file; // index into the caller's paths
    int fd;
    int slot; // its buffer
};

// Splits `members` (indices into `paths`) by their bytes from `offset` to
// `size`, reading them side by side. Only classes of two or more come back;
// the files read to the end of the part compared that match no other go to
// `alone` when it is given.
std::vector<std::vector<int>> sideBySide(const std::vector<int> &members, const std::vector<std::string_view> &paths,
                                         qint64 size, qint64 offset, QStringList &unreadable, Scratch &scratch,
                                         std::vector<int> *alone = nullptr)
{
    std::vector<std::vector<Open>> classes(1);
    for (int file : members) {
        const int fd =
            platform::openForReadingQuietly(openable(paths[size_t(file)]), O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
        if (fd < 0) {
            unreadable << text(paths[size_t(file)]);
            continue;
        }
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        classes[0].push_back(Open{file, fd, int(classes[0].size())});
    }
    const auto closeAll = [](const std::vector<Open> &files) {
        for (const Open &o : files)
            FileDigest::closeFileHandle(o.fd);
    };
    const auto leaveAlone = [&](const std::vector<Open> &files) {
        if (alone) {
            for (const Open &o : files)
                alone->push_back(o.file);
        }
        closeAll(files);
    };
    if (classes[0].size() < 2) {
        leaveAlone(classes[0]);
        return {};
    }
    const qint64 lanes = qint64(classes[0].size());
    // No read is longer than what is left to compare: small files take
    // lanes of their own size, not of a whole chunk.
    const qint64 maxChunk = std::min(std::clamp(kBufferBudget / lanes / 4096 * 4096, kMinChunk, kMaxChunk),
                                     std::max<qint64>(64, (size - offset + 63) / 64 * 64));
    char *const buffer = scratch.lanes(size_t(lanes * maxChunk));
    qint64 chunk = offset == 0 ? std::min(kFirstChunk, maxChunk) : maxChunk;

    while (offset < size && !classes.empty()) {
        if (Task::isCancelled()) {
            for (const auto &c : classes)
                closeAll(c);
            return {};
        }
        const qint64 want = std::min(chunk, size - offset);
        std::vector<std::vector<Open>> next;
        for (const std::vector<Open> &members : classes) {
            std::vector<std::vector<Open>> split;
            for (const Open &o : members) {
                char *mine = buffer + qint64(o.slot) * maxChunk;
                const qint64 got = readAt(o.fd, mine, want, offset);
                if (got != want) {
                    if (got < 0)
                        unreadable << text(paths[size_t(o.file)]);
                    FileDigest::closeFileHandle(o.fd); // unreadable, or shorter than when found
                    continue;
                }
                auto same = std::find_if(split.begin(), split.end(), [&](const std::vector<Open> &c) {
                    return std::memcmp(buffer + qint64(c.front().slot) * maxChunk, mine, size_t(want)) == 0;
                });
                if (same == split.end())
                    split.push_back({o});
                else
                    same->push_back(o);
            }
            for (std::vector<Open> &c : split) {
                if (c.size() < 2)
                    leaveAlone(c);
                else
                    next.push_back(std::move(c));
            }
        }
        classes = std::move(next);
        offset += want;
        chunk = std::min(chunk * 4, maxChunk);
    }
    std::vector<std::vector<int>> out;
    for (const std::vector<Open> &c : classes) {
        closeAll(c);
        std::vector<int> files;
        for (const Open &o : c)
            files.push_back(o.file);
        std::sort(files.begin(), files.end());
        out.push_back(std::move(files));
    }
    return out;
}

// A 128-bit XXH3 hash of a file's bytes: it only sorts files into
// candidates, which are then compared byte by byte.
struct ContentHash
{
    quint64 low = 0;
    quint64 high = 0;
    auto operator<=>(const ContentHash &) const = default;
};

// The hash of the bytes of the file at `path` from `offset` (to the end, or
// `limit` bytes); none when it cannot be opened or read, or the task is
// cancelled while reading.
std::optional<ContentHash> hashOf(const char *path, qint64 offset, qint64 limit, Scratch &scratch)
{
    const int fd = platform::openForReadingQuietly(path, O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    char *const buffer = scratch.hashBuffer();
    thread_local const std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t *)> state(XXH3_createState(),
                                                                                              XXH3_freeState);
    bool ok = state && XXH3_128bits_reset(state.get()) == XXH_OK;
    qint64 fed = 0;
    while (ok && (limit < 0 || fed < limit)) {
        if (Task::isCancelled()) {
            ok = false;
            break;
        }
        const qint64 want = limit < 0 ? kHashRead : std::min(kHashRead, limit - fed);
        const ssize_t got = ::pread(fd, buffer, size_t(want), off_t(offset + fed));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (got == 0)
            break; // the end of the file
        ok = XXH3_128bits_update(state.get(), buffer, size_t(got)) == XXH_OK;
        fed += got;
    }
    FileDigest::closeFileHandle(fd);
    if (!ok)
        return std::nullopt;
    const XXH128_hash_t hash = XXH3_128bits_digest(state.get());
    return ContentHash{hash.low64, hash.high64};
}

// Splits `members` by the hash of their bytes from `offset` (to the end, or
// `limit` bytes). Only groups of two or more come back, each in its files'
// order: candidates, not yet proven alike.
std::vector<std::vector<int>> byHash(const std::vector<int> &members, const std::vector<std::string_view> &paths,
                                     qint64 offset, qint64 limit, QStringList &unreadable, Scratch &scratch)
{
    std::vector<std::pair<ContentHash, int>> hashes;
    hashes.reserve(members.size());
    for (int file : members) {
        const std::optional<ContentHash> hash = hashOf(openable(paths[size_t(file)]), offset, limit, scratch);
        if (!hash) {
            if (!Task::isCancelled())
                unreadable << text(paths[size_t(file)]);
            continue;
        }
        hashes.emplace_back(*hash, file);
    }
    std::sort(hashes.begin(), hashes.end());
    std::vector<std::vector<int>> groups;
    for (size_t i = 0; i < hashes.size();) {
        size_t end = i + 1;
        while (end < hashes.size() && hashes[end].first == hashes[i].first)
            ++end;
        if (end - i >= 2) {
            std::vector<int> &group = groups.emplace_back();
            for (size_t k = i; k < end; ++k)
                group.push_back(hashes[k].second);
        }
        i = end;
    }
    return groups;
}

// Splits `members` by the SHA-256 of their bytes from `offset` (to the end,
// or `limit` bytes). Only groups of two or more come back, each in its files'
// order.
std::vector<std::vector<int>> byDigest(const std::vector<int> &members, const std::vector<std::string_view> &paths,
                                       qint64 offset, qint64 limit, QStringList &unreadable)
{
    std::vector<std::pair<FileDigest::Sha256, int>> digests;
    digests.reserve(members.size());
    for (int file : members) {
        const std::optional<FileDigest::Sha256> digest =
            FileDigest::sha256Bytes(openable(paths[size_t(file)]), limit, offset);
        if (!digest) {
            if (!Task::isCancelled())
                unreadable << text(paths[size_t(file)]);
            continue;
        }
        digests.emplace_back(*digest, file);
    }
    std::sort(digests.begin(), digests.end());
    std::vector<std::vector<int>> groups;
    for (size_t i = 0; i < digests.size();) {
        size_t end = i + 1;
        while (end < digests.size() && digests[end].first == digests[i].first)
            ++end;
        if (end - i >= 2) {
            std::vector<int> &group = groups.emplace_back();
            for (size_t k = i; k < end; ++k)
                group.push_back(digests[k].second);
        }
        i = end;
    }
    return groups;
}

} // namespace

namespace {

// Side by side when few; else each against the first file, a few dozen at a
// time, and the files that differ from it (which a shared hash makes rare)
// the same way afterwards. Should candidates keep falling apart, the rest are
// told apart by the SHA-256 of their whole content, so that made-up
// collisions cannot make the work grow with the square of their number.
std::vector<std::vector<int>> proveWith(std::vector<int> candidates, const std::vector<std::string_view> &paths,
                                        qint64 size, QStringList &unreadable, Scratch &scratch)
{
    if (candidates.size() <= size_t(kSideBySide))
        return sideBySide(candidates, paths, size, 0, unreadable, scratch);
    std::vector<std::vector<int>> out;
    for (int round = 0; candidates.size() >= 2 && !Task::isCancelled(); ++round) {
        if (round == kSideBySide) {
            const auto rest = byDigest(candidates, paths, 0, -1, unreadable);
            out.insert(out.end(), rest.begin(), rest.end());
            break;
        }
        const int first = candidates.front();
        std::vector<int> same{first};
        std::vector<int> other;
        for (size_t at = 1; at < candidates.size(); at += kSideBySide - 1) {
            const size_t end = std::min(candidates.size(), at + kSideBySide - 1);
            std::vector<int> batch{first};
            batch.insert(batch.end(), candidates.begin() + qsizetype(at), candidates.begin() + qsizetype(end));
            std::vector<int> alone;
            bool firstRead = false;
            for (const std::vector<int> &c : sideBySide(batch, paths, size, 0, unreadable, scratch, &alone)) {
                if (c.front() == first) { // classes are in file order: the first file leads its own
                    firstRead = true;
                    same.insert(same.end(), c.begin() + 1, c.end());
                } else {
                    other.insert(other.end(), c.begin(), c.end());
                }
            }
            for (int file : alone) {
                if (file == first)
                    firstRead = true;
                else
                    other.push_back(file);
            }
            if (!firstRead) {
                // The first file could not be read this time: the files found
                // alike with it and those not yet compared wait for the next
                // round.
                other.insert(other.end(), same.begin() + 1, same.end());
                other.insert(other.end(), candidates.begin() + qsizetype(end), candidates.end());
                same = {};
                break;
            }
        }
        if (same.size() >= 2)
            out.push_back(std::move(same));
        std::sort(other.begin(), other.end());
        candidates = std::move(other);
    }
    return out;
}

} // namespace

std::vector<std::vector<int>> proveAlike(std::vector<int> candidates, const std::vector<std::string_view> &paths,
                                         qint64 size, QStringList &unreadable)
{
    Scratch scratch;
    return proveWith(std::move(candidates), paths, size, unreadable, scratch);
}

std::vector<int> classify(const std::vector<std::string_view> &paths, qint64 size, QStringList &unreadable)
{
    Scratch scratch;
    return classify(paths, size, unreadable, scratch);
}

std::vector<int> classify(const std::vector<std::string_view> &paths, qint64 size, QStringList &unreadable,
                          Scratch &scratch)
{
    std::vector<int> classOf(paths.size(), -1);
    if (paths.size() < 2)
        return classOf;
    std::vector<int> all(paths.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = int(i);

    std::vector<std::vector<int>> classes;
    if (size == 0) {
        classes.push_back(all); // nothing to read: all empty files are alike
    } else if (all.size() <= size_t(kSideBySide)) {
        classes = sideBySide(all, paths, size, 0, unreadable, scratch);
    } else {
        // Hashes of the first 64 KiB, then of the rest where many files share
        // them, narrow the candidates; every class is then proven byte by byte.
        for (const std::vector<int> &group : byHash(all, paths, 0, FileDigest::kPrefixBytes, unreadable, scratch)) {
            if (size <= FileDigest::kPrefixBytes || group.size() <= size_t(kSideBySide)) {
                const auto proven = proveWith(group, paths, size, unreadable, scratch);
                classes.insert(classes.end(), proven.begin(), proven.end());
                continue;
            }
            for (const std::vector<int> &candidates :
                 byHash(group, paths, FileDigest::kPrefixBytes, -1, unreadable, scratch)) {
                const auto proven = proveWith(candidates, paths, size, unreadable, scratch);
                classes.insert(classes.end(), proven.begin(), proven.end());
            }
        }
    }
    if (Task::isCancelled())
        return std::vector<int>(paths.size(), -1);
    std::sort(classes.begin(), classes.end(),
              [](const std::vector<int> &a, const std::vector<int> &b) { return a.front() < b.front(); });
    for (size_t c = 0; c < classes.size(); ++c)
        for (int file : classes[c])
            classOf[size_t(file)] = int(c);
    return classOf;
}

Scratch::~Scratch()
{
    release(m_lanes);
    release(m_hash);
}

void Scratch::release(Region &region)
{
    if (region.data)
        ::munmap(region.data, region.bytes);
    region = Region();
}

namespace {

// Pages of `bytes` straight from the system (an unused tail costs nothing),
// in place of what `region` held.
char *take(void *&data, size_t &bytes, size_t wanted)
{
    if (data && bytes >= wanted)
        return static_cast<char *>(data);
    if (data)
        ::munmap(data, bytes);
    data = ::mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED) {
        data = nullptr;
        bytes = 0;
        throw std::bad_alloc();
    }
    bytes = wanted;
    return static_cast<char *>(data);
}

} // namespace

char *Scratch::lanes(size_t bytes)
{
    // Taken once at the widest a comparison asks for (kSideBySide lanes of
    // the smallest chunk, or the budget): only the pages written cost, and
    // the threads never wait on the system to map and unmap per comparison.
    return take(m_lanes.data, m_lanes.bytes, std::max<size_t>(bytes, kWidest));
}

char *Scratch::hashBuffer()
{
    return take(m_hash.data, m_hash.bytes, size_t(kHashRead));
}

} // namespace DuplicateContent
