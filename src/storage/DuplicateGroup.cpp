#include "storage/DuplicateGroup.h"

qint64 DuplicateGroup::reclaimable() const
{
    qint64 bytes = 0;
    for (qsizetype i = 1; i < files.size(); ++i)
        bytes += files[i].size;
    return bytes;
}
