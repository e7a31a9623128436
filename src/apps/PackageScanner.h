#pragma once

#include "apps/AppOwnerIndex.h"
#include "foundation/FileSnapshot.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>

// One installer-package receipt as the package utility reports it.
struct PackageReceipt
{
    QString pkgID;
    QString version;                    // "" when the receipt has none
    std::optional<QDateTime> installed; // install time
    QStringList apps;                   // the roots that are applications in /Applications
    QStringList roots;                  // top-level paths it placed, absolute, ascending
    // The logical paths of its file list that lie in or below a root under
    // /usr/local or /opt. Those places are shared with other installers, so a
    // folder there counts as this product's only when everything in it is
    // listed here.
    QStringList sharedFiles;
    // A package manager's record: every path its file list holds. Such a
    // package is removed with its files by the package manager alone.
    QStringList files;

    friend bool operator==(const PackageReceipt &, const PackageReceipt &) = default;
};

// The receipts of one product, with what it left on disk.
struct PackageGroup
{
    enum class Status {
        leftover,  // applications were recorded and none is present any more
        noApp,     // no application recorded, and no installed one owns it
        installed, // a recorded application is present, or an installed one owns it
    };

    struct Leftover
    {
        QString path; // logical path, still on disk
        qint64 size = 0;
        std::optional<FileSnapshot> snapshot; // identity when the scan found it
        // When the scan began to measure it: a folder deleted for good must
        // hold nothing changed since. Not part of what the row shows, so a
        // rescan that finds the same figures leaves the group equal.
        std::optional<QDateTime> scannedAt;
        friend bool operator==(const Leftover &a, const Leftover &b)
        {
            return a.path == b.path && a.size == b.size && a.snapshot == b.snapshot;
        }
    };

    QString id; // the group key
    QString name;
    Status status = Status::noApp;
    QList<PackageReceipt> packages; // by pkgID
    QList<Leftover> leftovers;      // by path; empty for installed groups
    std::optional<QString> owner;   // the application that makes it installed

    qint64 totalSize() const;

    friend bool operator==(const PackageGroup &, const PackageGroup &) = default;
};

// Reads the system's package receipts through /usr/sbin/pkgutil, groups them
// per product, decides whether each product's application is still there and
// lists what the gone ones left behind. Reads only; synchronous and slow (one
// tool run per receipt and file list): run it off the GUI thread. Paths are
// the logical ones throughout; the disk is asked through the platform's
// system locations.
namespace PackageScanner {

// What one scan found. `failure` is set when the list of receipts could not
// be read at all (the tool did not start or ran out of time); `groups` is
// then empty and says nothing about the system.
// True where the host's own package manager keeps the install records (a
// Linux home): the scan then lists its packages, each installed, and the page
// explains that the package manager removes them (see hostNote).
bool managedByPackageManager();
// What the page says about such a host's packages, by the language rule.
QString hostNote();
// The package manager's records as installed groups, one per package, by name.
QList<PackageGroup> hostPackages();

struct Result
{
    QList<PackageGroup> groups;
    std::optional<QString> failure;
};

// The working record of one product while grouping.
struct Draft
{
    QString key;
    QList<PackageReceipt> pkgs; // reading order
    PackageGroup::Status status = PackageGroup::Status::noApp;
    std::optional<QString> owner;
};

constexpr double listTimeout = 20;
constexpr double infoTimeout = 15;
constexpr double filesTimeout = 60;
constexpr qint64 listLimit = 2097152;
constexpr qint64 filesLimit = 67108864;

// Relative paths that are the system's own; nothing at or below them is a root.
const QStringList &systemPrefixes();

// The whole scan: receipts, the owner index, grouping.
Result scan();
// The non-Apple receipts in the tool's order; `failure` is set (and the list
// empty) when the identifiers could not be listed.
QList<PackageReceipt> receipts(std::optional<QString> *failure = nullptr);
// One receipt; none when it cannot be read or lives on another volume.
std::optional<PackageReceipt> receipt(const QString &pkgID);

// The roots of a file list (one relative path per line, "\n"-separated,
// UTF-8) installed at `installLocation` ("/" or "/Applications"), ascending.
QStringList roots(std::string_view files, const QString &installLocation);
QStringList roots(const QStringList &files, const QString &installLocation);

// "com.vendor.product" of "com.vendor.product.core.pkg".
QString groupKey(const QString &pkgID);
// "Product" of "com.vendor.product".
QString displayName(const QString &key);
// Groups the receipts and sorts the groups: status, total size (largest
// first), name.
QList<PackageGroup> group(const QList<PackageReceipt> &receipts, const AppOwnerIndex &index);
// Every folder above one of `roots` ("/a" and "/a/b" for "/a/b/c"), the
// roots themselves left out unless one lies above another.
QSet<QString> foldersAbove(const QSet<QString> &roots);
// One group of a draft whose status is decided; `installedRoots` are the
// roots of every installed group, `aboveInstalled` foldersAbove of them, and
// `exclusions` the user's whitelist. Each root is judged by hash lookups of
// itself and of the folders above it, so the work grows with the number of
// roots, not with its square.
PackageGroup makeGroup(const Draft &draft, const QSet<QString> &installedRoots, const QSet<QString> &aboveInstalled,
                       const QStringList &exclusions);

// True when anything is at the logical path, a dangling link included.
bool pathExists(const QString &path);

} // namespace PackageScanner
