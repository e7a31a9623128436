#pragma once

#include <QStringList>
#include <QtGlobal>
#include <string_view>
#include <vector>

// Tells which files of one byte size have identical content. A few files
// are read side by side, chunk by chunk (small chunks first: most files that
// differ do so near their start), and split wherever their bytes differ; a
// file stops being read as soon as it matches no other. Many files of one
// size are first sorted into candidates by a fast 128-bit hash (XXH3) of
// their first 64 KiB, and where many share it, of the rest (the hash of the
// rest does not read the first 64 KiB again); the candidates are then proven
// alike byte by byte, side by side, or where dozens share one content by the
// SHA-256 of their whole content. A hash alone never makes a group. Memory
// stays within 128 KiB per thread for the side-by-side reads (64 KiB for
// most comparisons) and 64 KiB for a hash's, whatever the sizes.
namespace DuplicateContent {

// The read buffers of one comparing thread, taken from the system as they
// are first needed and given back when the scratch goes: a search lends one
// to each call in turn and drops them once it has compared, so that threads
// that compared keep no buffers afterwards.
class Scratch
{
public:
    Scratch() = default;
    ~Scratch();
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;

    // At least `bytes` for the files read side by side; a larger request
    // replaces the buffer rather than growing it, so the old and the new are
    // never held together.
    char *lanes(size_t bytes);
    // The buffer a hash reads into.
    char *hashBuffer();

private:
    struct Region
    {
        void *data = nullptr;
        size_t bytes = 0;
    };
    static void release(Region &region);
    Region m_lanes;
    Region m_hash;
};

// `paths` holds one path per distinct file (bytes as on disk). Returns, per
// file, the number of its class of identical content (numbered in the order
// of the classes' first files), or -1 when it matches no other file. A file
// that cannot be opened or read matches nothing and is added to `unreadable`;
// one that turned shorter meanwhile matches nothing. Honours the current
// task's cancellation (then nothing matches).
std::vector<int> classify(const std::vector<std::string_view> &paths, qint64 size, QStringList &unreadable);
// The same, reading into the buffers of `scratch`.
std::vector<int> classify(const std::vector<std::string_view> &paths, qint64 size, QStringList &unreadable,
                          Scratch &scratch);

// How many files are compared side by side at most.
constexpr int kSideBySide = 32;

// The classes of identical content among `candidates` (indices into
// `paths`, ascending; files of `size` bytes that share a hash), proven from
// their first byte: only classes of two or more, each in file order. A file
// that cannot be read is added to `unreadable` and matches nothing.
std::vector<std::vector<int>> proveAlike(std::vector<int> candidates, const std::vector<std::string_view> &paths,
                                         qint64 size, QStringList &unreadable);

} // namespace DuplicateContent
