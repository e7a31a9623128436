#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One Time Machine local snapshot, named by the stamp tmutil lists it under
// (yyyy-MM-dd-HHmmss).
struct LocalSnapshot
{
    QString stamp;

    bool operator==(const LocalSnapshot &other) const = default;

    // The lines of a tmutil listing that are, once trimmed, exactly a stamp of
    // ASCII digits in that shape; everything else falls away. Only these
    // stamps ever reach a command line.
    static QList<LocalSnapshot> list(const QString &output);

    // Runs "/usr/bin/tmutil listlocalsnapshotdates /" (15 s) and reads its
    // output whatever its status. Blocking: never on the GUI thread.
    static QList<LocalSnapshot> listLocal();
    // Deletes each snapshot as the user ("tmutil deletelocalsnapshots
    // <stamp>", 60 s each); the ones that failed, in order. Blocking.
    static QList<LocalSnapshot> deleteAsUser(const QList<LocalSnapshot> &snapshots);
    // The one administrator line that retries `failed`: the deletions joined
    // by "; ". Stamps stand unquoted: the listing admits nothing but digits
    // and dashes, and a snapshot of any other shape is left out here too.
    static QString deletionCommand(const QList<LocalSnapshot> &failed);
    static bool isStamp(const QString &text);
};
