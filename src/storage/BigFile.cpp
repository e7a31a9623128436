/*
 * Age test and hash of a listed file; the hash takes in every field that equality compares, so
 * equal values hash alike.
 */
#include "storage/BigFile.h"

#include "storage/BigFileKind.h"

#include <QHashFunctions>

bool BigFile::unusedForAYear(const QDateTime &now) const
{
    return !lastOpened || *lastOpened < now.addSecs(-BigFileKind::unusedSeconds);
}

namespace {

template<typename T>
size_t hashOptional(const std::optional<T> &value, size_t seed)
{
    // The flag keeps an empty optional distinct from one that holds a zero.
    return value ? qHashMulti(seed, true, *value) : qHash(false, seed);
}

} // namespace

size_t qHash(const BigFile &file, size_t seed) noexcept
{
    seed = qHashMulti(seed, file.id, file.url, file.size, file.selected);
    seed = hashOptional(file.lastOpened, seed);
    seed = hashOptional(file.modified, seed);
    seed = hashOptional(file.logicalSize, seed);
    return hashOptional(file.snapshot, seed);
}
