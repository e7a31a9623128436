#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// One package as the host's package manager (dpkg) records it.
struct InstalledPackage
{
    QString name;                       // "bash", or "libc6:amd64" for a multi-arch one
    QString version;                    // "" when the status file has none
    std::optional<QDateTime> installed; // when its file list was last written
    QStringList files;                  // every path its list holds, as listed

    friend bool operator==(const InstalledPackage &, const InstalledPackage &) = default;
};

// The package manager's records in `infoFolder` (a logical path, dpkg's
// "/var/lib/dpkg/info", opened through the system locations table): one
// package per "<name>.list", its version from the "status" file beside the
// folder (a package that file does not call installed is left out), sorted
// by name. A folder that cannot be listed gives nothing.
// Reads files: call it off the GUI thread.
QList<InstalledPackage> readInstalledPackages(const QString &infoFolder);

// The package whose list holds `path` (a real path); empty when none does.
// Reads every list: off the GUI thread.
QString packageOwning(const QString &infoFolder, const QString &path);
// The same for many paths at once, each list read once: path → package, for
// the paths some package lists.
QHash<QString, QString> packagesOwning(const QString &infoFolder, const QSet<QString> &paths);
// What each installed package put on the disk, in bytes, as the status file
// beside `infoFolder` records it ("Installed-Size", under the name and under
// "name:arch"); packages the file gives no size for are left out.
QHash<QString, qint64> installedSizes(const QString &infoFolder);

} // namespace platform
