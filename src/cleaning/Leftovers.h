#pragma once

#include "foundation/FileItem.h"
#include "foundation/ItemKind.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class ScanMeasurements;

// Leftovers of removed applications: entries of ten Library folders (on a
// Linux home, of its configuration, data, cache, Flatpak data and autostart
// folders) named like a bundle identifier that belongs to no installed
// application. The match rests on a name alone, so nothing found here is ever
// pre-selected.
namespace JunkScanner {

struct OrphanLocation
{
    QString folder; // under ~/Library
    ItemKind kind;
    bool needsFDA; // searched only with Full Disk Access
};

// The searched folders of a Mac home, in search order.
const QList<OrphanLocation> &orphanLocations();
// The folders this home's search goes through, in search order: the
// Library's above on a Mac-layout home, the home's own places on a Linux one.
struct OrphanFolder
{
    QString path;
    ItemKind kind;
    bool needsFDA;
};
QList<OrphanFolder> orphanFolders();
// Accepted first parts of an identifier.
const QSet<QString> &topLevelNames();
// Identifier prefixes that are never offered, in order.
const QStringList &systemPrefixes();

// The identifier a file or folder name stands for: lower-cased, without a
// ".plist", ".savedstate", ".binarycookies", ".lockfile" or ".desktop" suffix, at least
// three dot-separated parts of letters, digits, "-" and "_", the first one an
// accepted top-level name. None otherwise.
std::optional<QString> bundleIDLike(const QString &name);

// True when the identifier belongs to an installed application: itself, an
// identifier it extends or that extends it, or another application of the
// same vendor (the first two parts). `installed` holds lower-cased identifiers.
bool isInstalled(const QString &id, const QSet<QString> &installed);

// The leftovers, largest first. Never fails. Within a junk scan, measured
// through the measurements its units share.
QList<FileItem> scanOrphans(ScanMeasurements *measurements = nullptr);

// Where scanOrphans gets the installed identifiers from (lower-cased). The
// program sets the installed applications of whatever home this is (bundles
// or desktop entries); unset, the bundles of the application folders. Null
// restores that.
void setInstalledBundleIDsSource(std::function<QSet<QString>()> source);

} // namespace JunkScanner
