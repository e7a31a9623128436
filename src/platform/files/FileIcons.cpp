#include "platform/files/FileIcons.h"

#include "platform/apps/DesktopEntries.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QMutex>
#include <QPixmap>
#include <QStandardPaths>
#include <QStringList>

namespace platform {

namespace {

// Without a desktop session Qt knows no icon theme (or only the bare
// "hicolor", which has no file type icons). Then the first complete theme
// installed on the system stands in, so rows still show real file icons.
void ensureIconTheme()
{
    static QMutex mutex;
    static bool done = false;
    QMutexLocker lock(&mutex);
    if (done)
        return;
    done = true;
    const QString current = QIcon::themeName();
    if (!current.isEmpty() && current != QLatin1String("hicolor"))
        return;
    // Without a desktop platform theme Qt does not look in the system's icon
    // folders either.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString &dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                        QStandardPaths::LocateDirectory))
        if (!paths.contains(dir))
            paths << dir;
    QIcon::setThemeSearchPaths(paths);
    for (const QString &theme : {QStringLiteral("Adwaita"), QStringLiteral("breeze"), QStringLiteral("Tango")}) {
        for (const QString &root : QIcon::themeSearchPaths()) {
            if (QFileInfo::exists(QDir(root).filePath(theme + QStringLiteral("/index.theme")))) {
                QIcon::setThemeName(theme);
                return;
            }
        }
    }
}

// The icon names to try for a path, most specific first: the folder icon, or
// the file's type icon, its type family's generic icon, then plain text.
QStringList iconNames(const QFileInfo &info)
{
    if (info.isDir())
        return {QStringLiteral("folder")};
    static const QMimeDatabase mimes;
    // By name only: looking inside every listed file would read the disk on
    // each row.
    const QMimeType type = mimes.mimeTypeForFile(info.filePath(), QMimeDatabase::MatchExtension);
    QStringList names;
    if (type.isValid()) {
        names << type.iconName() << type.genericIconName();
        for (const QString &parent : type.parentMimeTypes())
            names << mimes.mimeTypeForName(parent).iconName();
    }
    names << QStringLiteral("text-x-generic");
    names.removeDuplicates();
    return names;
}

// The icon a desktop entry names (Icon=), as the desktop shows the
// application: a file, or a name in the icon theme or the pixmaps folder;
// none for any other file or an entry without one.
QIcon entryIcon(const QString &path)
{
    if (!path.endsWith(QLatin1String(".desktop")))
        return {};
    const std::optional<DesktopEntry> entry = DesktopEntries::read(path);
    if (!entry || entry->icon.isEmpty())
        return {};
    const QString &name = entry->icon;
    if (QDir::isAbsolutePath(name))
        return QFileInfo(name).isFile() ? QIcon(name) : QIcon();
    const QIcon themed = QIcon::fromTheme(name);
    if (!themed.isNull())
        return themed;
    for (const QString &dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("pixmaps"),
                                                        QStandardPaths::LocateDirectory)) {
        for (const char *suffix : {".png", ".svg", ".xpm"}) {
            const QString file = QDir(dir).filePath(name + QLatin1String(suffix));
            if (QFileInfo(file).isFile())
                return QIcon(file);
        }
    }
    return {};
}

} // namespace

QImage fileIcon(const QString &path, int size)
{
    ensureIconTheme();
    QIcon icon = entryIcon(path);
    for (const QString &name : iconNames(QFileInfo(path))) {
        if (!icon.isNull())
            break;
        icon = QIcon::fromTheme(name);
    }
    QImage image;
    if (!icon.isNull())
        image = icon.pixmap(size, size).toImage();
    if (image.isNull()) {
        image = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    if (image.width() != size || image.height() != size)
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace platform
