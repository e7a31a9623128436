/*
 * Gives each category its identifier, title and symbol name, and sorts a path into a category by
 * its extension. The lookup from an identifier runs through rawValue(), so the two directions
 * cannot drift apart. Sorting by extension yields video, installer or archive; the other three
 * categories need more than a path to decide.
 */
#include "storage/BigFileKind.h"

#include "foundation/Lang.h"

#include <QSet>

namespace BigFileKind {

QString rawValue(Kind kind)
{
    switch (kind) {
    case all:
        return QStringLiteral("all");
    case video:
        return QStringLiteral("video");
    case installer:
        return QStringLiteral("installer");
    case archive:
        return QStringLiteral("archive");
    case old:
        return QStringLiteral("old");
    case duplicates:
        return QStringLiteral("duplicates");
    }
    // Reached only by a value outside the enumerators; fromRawValue() never passes one.
    return QString();
}

std::optional<Kind> fromRawValue(const QString &raw)
{
    for (Kind kind : allCases) {
        if (rawValue(kind) == raw)
            return kind;
    }
    return std::nullopt;
}

QString title(Kind kind)
{
    switch (kind) {
    case all:
        return Lang::pick("全部大文件", "All Large Files");
    case video:
        return Lang::pick("视频", "Videos");
    case installer:
        return Lang::pick("安装包与镜像", "Installers & Images");
    case archive:
        return Lang::pick("压缩包", "Archives");
    case old:
        return Lang::pick("一年没打开", "Unused for a Year");
    case duplicates:
        return Lang::pick("重复文件", "Duplicates");
    }
    return QString();
}

QString symbol(Kind kind)
{
    switch (kind) {
    case all:
        return QStringLiteral("square.grid.2x2");
    case video:
        return QStringLiteral("film");
    case installer:
        return QStringLiteral("shippingbox");
    case archive:
        return QStringLiteral("doc.zipper");
    case old:
        return QStringLiteral("clock.arrow.circlepath");
    case duplicates:
        return QStringLiteral("square.on.square");
    }
    return QString();
}

std::optional<Kind> forFile(const QString &path)
{
    // Entries must be in lower case, because the extension is lowered before the lookup.
    static const QSet<QString> videos{"mov", "mp4", "m4v", "mkv", "avi", "wmv", "flv", "webm", "mts"};
    static const QSet<QString> installers{"dmg", "pkg", "mpkg", "xip", "iso", "img", "app"};
    static const QSet<QString> archives{"zip", "rar", "7z", "tar", "gz", "tgz", "bz2", "xz"};
    QStringView name(path);
    // A folder path may end in a slash: "/Apps/Tool.app/" must still yield "Tool.app", not an
    // empty name.
    while (name.endsWith(u'/'))
        name.chop(1);
    name = name.mid(name.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // No dot gives -1 and a leading dot gives 0, so a hidden file named ".zip" has no extension
    // and no kind.
    if (dot <= 0)
        return std::nullopt;
    // Only the part after the last dot counts: "backup.tar.GZ" becomes "gz", an archive.
    const QString ext = name.mid(dot + 1).toString().toLower();
    if (videos.contains(ext))
        return video;
    if (installers.contains(ext))
        return installer;
    if (archives.contains(ext))
        return archive;
    return std::nullopt;
}

} // namespace BigFileKind
