/*
 * Judges a path by its text first and by the disk only when the text does not settle it.
 * isProjectPath compares the component names, then climbs from parent to parent and asks
 * holdsMarker about each. Answers, negative ones too, stay in m_folders for the life of the
 * object, so a marker added later goes unnoticed for a folder already asked about.
 */
#include "storage/ProjectMarkers.h"

#include "platform/system/SystemLocations.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <sys/stat.h>

bool ProjectMarkers::isProjectPath(const QString &path)
{
    static const QSet<QString> folderNames{
        QStringLiteral("src"),   QStringLiteral("public"), QStringLiteral("assets"),       QStringLiteral("dist"),
        QStringLiteral("build"), QStringLiteral(".build"), QStringLiteral("node_modules"), QStringLiteral(".git")};
    const QString standard =
        QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    const QStringList components = standard.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The last component counts too, so a file itself named "Build" matches.
    for (const QString &component : components)
        if (folderNames.contains(component.toLower()))
            return true;

    // For "/a/b/c.txt" this asks about "/a/b", then "/a", and stops when the only slash left is at
    // 0.
    QString folder = standard;
    for (;;) {
        const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return false; // reached "/", which is not examined
        folder.truncate(slash);
        if (holdsMarker(folder))
            return true;
    }
}

bool ProjectMarkers::holdsMarker(const QString &folder)
{
    const auto known = m_folders.constFind(folder);
    if (known != m_folders.cend())
        return *known;
    static const char *const markers[] = {"package.json",   "Package.swift",  "Cargo.toml",
                                          "pyproject.toml", "CMakeLists.txt", ".git"};
    const QByteArray base = QFile::encodeName(platform::openablePath(folder)) + '/';
    bool found = false;
    for (const char *marker : markers) {
        struct stat st;
        // lstat does not follow a link, so a marker that is a dangling link still counts.
        if (::lstat((base + marker).constData(), &st) == 0) {
            found = true;
            break;
        }
    }
    m_folders.insert(folder, found);
    return found;
}
