#pragma once

#include "foundation/FS.h"
#include "storage/LocalSnapshot.h"
#include "storage/PhoneBackup.h"
#include "storage/SystemDataPart.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One measurement of System Data: the explained parts, the phone backups, the
// local snapshots and the purgeable estimate.
struct SystemDataResult
{
    QList<SystemDataPart> parts;
    QList<PhoneBackup> backups;
    bool backupsReadable = true;
    QList<LocalSnapshot> snapshots;
    qint64 purgeable = 0;

    // The sum of the parts' bytes (absent counts 0) of one tier, and of all.
    qint64 tierBytes(SystemDataTier tier) const;
    qint64 totalBytes() const;

    // One row of the table of known places: the part it becomes, with the
    // places measured for it (as paths to open on this host), and folders
    // inside those places that are none of the part's (their size is taken
    // off the part's).
    struct Row
    {
        SystemDataPart part;
        QStringList locations;
        QStringList excluded;
    };
    // The eleven measured rows in table order, texts by the language rule.
    static QList<Row> rows();
    // The parts of the rows from their measurements: sizes and the unreadable
    // rule, tiers, the nested folders taken out of their outer parts, Docker
    // and downloaded updates dropped below 50,000,000 bytes, and the swap in
    // use appended last.
    static QList<SystemDataPart> partsFrom(const QList<Row> &rows, const QHash<QString, FS::Measurement> &measured,
                                           qint64 swapUsed);
    // The part of the swap in use (tier auto, no action).
    static SystemDataPart swapPart(qint64 used);
    // The whole measurement: the rows two at a time, the swap, the phone
    // backups, the local snapshots (listed on a worker, at most 15 s) and the
    // purgeable estimate, one after another. Blocking: never on the GUI thread.
    static SystemDataResult measure();

    // The start-up volume's available capacity for important usage minus its
    // available capacity, at least 0; 0 when either is not reported.
    static qint64 currentPurgeable();
};

// The free space below which the start-up volume counts as low: 12 % of its
// total capacity, between 20 GB and 40 GB (decimal); 20 GB for a total of 0
// or less.
qint64 lowSpaceThreshold(qint64 totalCapacity);
