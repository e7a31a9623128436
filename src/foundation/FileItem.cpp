/*
 * Hashes the same fields that operator== compares, threading one seed through them in a fixed
 * order, so equal items get equal hashes. A field added to the comparison can be left out here,
 * but not the other way round.
 */
#include "foundation/FileItem.h"

#include <QHashFunctions>

namespace {

// Optionals feed a presence flag first, then the value when present.
template<typename T>
size_t hashOptional(const std::optional<T> &value, size_t seed)
{
    seed = qHash(value.has_value(), seed);
    return value ? qHash(*value, seed) : seed;
}

} // namespace

// Covers mutable state such as `selected`, so an item must not change while it is a hash key.
size_t qHash(const FileItem &item, size_t seed) noexcept
{
    seed = qHashMulti(seed, item.id, item.url, item.size, item.kind.rawValue(), item.selected);
    seed = hashOptional(item.note, seed);
    seed = qHashRange(item.stoppedOwnerIDs.cbegin(), item.stoppedOwnerIDs.cend(), seed);
    seed = hashOptional(item.snapshot, seed);
    seed = hashOptional(item.blockReason, seed);
    seed = hashOptional(item.scannedAt, seed);
    seed = qHash(item.suggested, seed);
    return qHash(item.heldForRunningOwner, seed);
}
