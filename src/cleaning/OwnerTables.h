#pragma once

#include "foundation/ItemOwnerTable.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The applications whose folders the scans and the deletion engine know by
// name: the web browsers (a table here) and the AI tools (AISpace's
// catalogue). Together they make the owner table the foundation asks, which
// folders a running application keeps busy, and the browsers' rows drive the
// browser caches category and what the user caches category leaves to it.
namespace OwnerTables {

struct Browser
{
    QStringList bundleIDs;
    QString name;
    QStringList caches;  // under ~/Library: offered whole by the browser caches category
    QStringList folders; // under ~/Library: owned too, never offered
};

// Safari, Chrome, Edge, Firefox, Brave and Google's updater, in the order the
// browser caches category lists their caches.
const QList<Browser> &browsers();

// Every browser's caches, in table order; paths under ~/Library.
QStringList browserCaches();

// The names directly inside ~/Library/Caches that hold browser caches.
QSet<QString> browserCacheNames();

// The owner table: each AI tool's Application Support folders and
// Caches/<identifier> folders, in catalogue order, then each browser's caches
// and folders; the browsers' names.
ItemOwnerTable itemOwnerTable();

// Installs itemOwnerTable() for the process. Called once at start.
void install();

} // namespace OwnerTables
