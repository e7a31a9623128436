/*
 * Produces an icon image for a path, falling back from the file's own icon to a generic theme icon
 * and then to a transparent square, so callers get an image for any positive size.
 */
#include "platform/FileIcons.h"

#include <QAbstractFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

namespace platform {

QImage fileIcon(const QString &path, int size)
{
    static const QAbstractFileIconProvider provider;
    const QFileInfo info(path);
    QIcon icon = info.exists() ? provider.icon(info) : QIcon();
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("text-x-generic"));
    QImage image;
    if (!icon.isNull())
        image = icon.pixmap(size, size).toImage();
    if (image.isNull()) {
        image = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    // QIcon may deliver a pixmap smaller than requested.
    if (image.width() != size || image.height() != size)
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace platform
