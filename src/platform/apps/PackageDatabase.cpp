/*
 * Reads dpkg's text records: the status file yields versions and sizes, the ".list" files yield
 * paths. readInstalledPackages() joins the two by package name, packagesOwning() scans only the
 * lists, and installedSizes() needs only the status file. Nothing is kept between calls, so each
 * one reads the disk again.
 */
#include "platform/apps/PackageDatabase.h"

#include "platform/system/SystemLocations.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace platform {

namespace {

const QLatin1String kListSuffix(".list");

struct Status
{
    // Tells a status file that could not be opened from one that names no installed package;
    // readInstalledPackages() filters only in the second case.
    bool readable = false;
    QHash<QString, QString> versions; // package → version, installed ones only
    QHash<QString, qint64> sizes;     // package → bytes it installed, where the file tells
};

// The packages the status file says are installed, with their versions.
Status installedVersions(const QString &statusFile)
{
    Status status;
    QHash<QString, QString> &versions = status.versions;
    QFile f(statusFile);
    if (!f.open(QIODevice::ReadOnly))
        return status;
    status.readable = true;
    QString name;
    QString arch;
    QString version;
    // -1 means no usable size, because 0 is a valid one.
    qint64 kibibytes = -1;
    bool installed = false;
    // Ends one record. Both "libc6" and "libc6:amd64" become keys, since a list file may be named
    // either way; with two architectures installed, the bare name keeps the later record's values.
    // Everything is then reset, so a record that lacks a field cannot inherit it from the one
    // before.
    const auto flush = [&] {
        if (!name.isEmpty() && installed) {
            versions.insert(name, version);
            if (!arch.isEmpty())
                versions.insert(name + QLatin1Char(':') + arch, version);
            if (kibibytes >= 0) {
                status.sizes.insert(name, kibibytes * 1024);
                if (!arch.isEmpty())
                    status.sizes.insert(name + QLatin1Char(':') + arch, kibibytes * 1024);
            }
        }
        name.clear();
        arch.clear();
        version.clear();
        kibibytes = -1;
        installed = false;
    };
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        if (line.isEmpty()) {
            flush();
            continue;
        }
        // "install ok installed" counts as installed. The space in the suffix test matters:
        // without it "not-installed" would match too.
        if (line.startsWith("Package:"))
            name = QString::fromUtf8(line.mid(8).trimmed());
        else if (line.startsWith("Architecture:"))
            arch = QString::fromUtf8(line.mid(13).trimmed());
        else if (line.startsWith("Version:"))
            version = QString::fromUtf8(line.mid(8).trimmed());
        else if (line.startsWith("Status:"))
            installed = line.endsWith(" installed");
        else if (line.startsWith("Installed-Size:")) {
            // In kibibytes, as dpkg estimates it from the package's files.
            bool ok = false;
            // A value of 12 ends up as 12288 bytes; text that is no number, or a negative one,
            // leaves the size unknown.
            const qint64 value = line.mid(15).trimmed().toLongLong(&ok);
            kibibytes = ok && value >= 0 ? value : -1;
        }
    }
    // The last record may have no blank line after it; if it had one, the name is empty and this
    // does nothing.
    flush();
    return status;
}

QStringList listedPaths(const QString &listFile)
{
    QStringList paths;
    QFile f(listFile);
    if (!f.open(QIODevice::ReadOnly))
        return paths;
    const QList<QByteArray> lines = f.readAll().split('\n');
    paths.reserve(lines.size());
    for (const QByteArray &line : lines) {
        // "/." stands for the root every package lists first.
        if (!line.isEmpty() && line != "/.")
            paths.append(QString::fromUtf8(line));
    }
    return paths;
}

QStringList listFiles(const QString &infoFolder)
{
    QStringList lists;
    for (const QString &entry : visibleEntries(infoFolder)) {
        if (entry.endsWith(kListSuffix))
            lists.append(entry);
    }
    return lists;
}

QString packageName(const QString &listEntry)
{
    // "/var/lib/dpkg/info/libc6:amd64.list" gives "libc6:amd64". The entry must end in the suffix,
    // which listFiles() ensures.
    return listEntry.section(QLatin1Char('/'), -1).chopped(kListSuffix.size());
}

// The "status" file beside the info folder.
QString statusFileOf(const QString &infoFolder)
{
    // "/var/lib/dpkg/info" gives "/var/lib/dpkg/status". The folder must come without a trailing
    // slash, or only the slash would be dropped and the file looked for inside the folder.
    return infoFolder.section(QLatin1Char('/'), 0, -2) + QStringLiteral("/status");
}

} // namespace

QList<InstalledPackage> readInstalledPackages(const QString &infoFolder)
{
    // When this file cannot be read, every listed package is still returned, with an empty
    // version.
    const Status status = installedVersions(systemLocation(statusFileOf(infoFolder)));
    QList<InstalledPackage> packages;
    for (const QString &entry : listFiles(infoFolder)) {
        const QString real = systemLocation(entry);
        InstalledPackage package;
        package.name = packageName(entry);
        // A removed package whose configuration files remain keeps its list;
        // it is no longer installed.
        if (status.readable && !status.versions.contains(package.name))
            continue;
        package.version = status.versions.value(package.name);
        const QDateTime written = QFileInfo(real).lastModified().toUTC();
        if (written.isValid())
            package.installed = written;
        package.files = listedPaths(real);
        packages.append(std::move(package));
    }
    std::sort(packages.begin(), packages.end(),
              [](const InstalledPackage &a, const InstalledPackage &b) { return a.name < b.name; });
    return packages;
}

QString packageOwning(const QString &infoFolder, const QString &path)
{
    return packagesOwning(infoFolder, {path}).value(path);
}

QHash<QString, QString> packagesOwning(const QString &infoFolder, const QSet<QString> &paths)
{
    QHash<QString, QString> owners;
    if (paths.isEmpty())
        return owners;
    // Kept as UTF-8 bytes so that the many lines that match nothing are compared without being
    // converted to QString.
    QSet<QByteArray> wanted;
    for (const QString &path : paths)
        wanted.insert(path.toUtf8());
    for (const QString &entry : listFiles(infoFolder)) {
        QFile f(systemLocation(entry));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = f.readAll().split('\n');
        for (const QByteArray &line : lines) {
            // The whole line must equal the path. Several packages can list the same folder, such
            // as "/usr"; the first list read keeps it.
            if (wanted.contains(line) && !owners.contains(QString::fromUtf8(line)))
                owners.insert(QString::fromUtf8(line), packageName(entry));
        }
    }
    return owners;
}

QHash<QString, qint64> installedSizes(const QString &infoFolder)
{
    return installedVersions(systemLocation(statusFileOf(infoFolder))).sizes;
}

} // namespace platform
