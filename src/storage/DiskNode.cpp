/*
 * Hashes only fields that equality compares, so equal nodes hash alike.
 */
#include "storage/DiskNode.h"

#include <QHashFunctions>

size_t qHash(const DiskNode &node, size_t seed) noexcept
{
    return qHashMulti(seed, node.url, node.size, node.isDirectory, node.coverage);
}
