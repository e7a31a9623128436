#pragma once

#include "foundation/FS.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <future>
#include <optional>

// The measurements of one junk scan, shared by its concurrent units. Some
// locations belong to two units (Xcode's cache folder is also a child of
// Caches, a leftover's cache folder is also a user cache): the first unit to
// ask walks it, a later one takes that result instead of walking it again.
class ScanMeasurements
{
public:
    // As FS::measureAll. Paths no unit has asked for yet are measured here;
    // the others come from the unit that asked first. A unit measures its own
    // share before it waits for another's, so units never wait in a circle.
    QHash<QString, FS::Measurement> measureAll(const QStringList &paths, int width);

private:
    using Result = std::shared_future<std::optional<FS::Measurement>>;
    QMutex m_lock;
    QHash<QString, Result> m_results;
};
