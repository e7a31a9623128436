#pragma once

#include "storage/SpaceLedger.h"

#include <QList>
#include <QString>

// How one of the ledger's folders changed between two snapshots: its size on
// each side, the direct children that moved by 50 MiB or more, and whether
// both sides were measured in full.
struct SpaceChange
{
    struct Child
    {
        QString name;
        qint64 before = 0; // 0 when not listed in the earlier snapshot
        qint64 after = 0;  // 0 when not listed in the later one

        qint64 growth() const { return after - before; }
        bool operator==(const Child &other) const = default;
    };

    SpaceLedger::Root root;
    qint64 before = 0; // 0 when the earlier snapshot has no entry
    qint64 after = 0;
    QList<Child> children; // at most 8, largest growth first
    bool reliable = false; // both entries exist and are complete

    qint64 growth() const { return after - before; }
};
