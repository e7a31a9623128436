/*
 * Hashes a LargeFile by chaining its fields through one seed, mixing a flag in with each optional
 * so that an absent value differs in input from a present zero.
 */
#include "storage/LargeFile.h"

#include <QHashFunctions>

namespace {

template<typename T>
size_t hashOptional(const std::optional<T> &value, size_t seed)
{
    return value ? qHashMulti(seed, true, *value) : qHash(false, seed);
}

} // namespace

size_t qHash(const LargeFile &file, size_t seed) noexcept
{
    seed = qHashMulti(seed, file.id, file.url, file.size);
    seed = hashOptional(file.modified, seed);
    seed = hashOptional(file.accessed, seed);
    seed = qHash(file.selected, seed);
    seed = hashOptional(file.logicalSize, seed);
    return hashOptional(file.snapshot, seed);
}
