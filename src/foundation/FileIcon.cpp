/*
 * Serves icons from a locked cache and loads a missing one with the lock released, so a slow load
 * doesn't hold up other threads.
 */
#include "foundation/FileIcon.h"

#include "platform/files/FileIcons.h"

#include <QCache>
#include <QMutex>

namespace {

struct IconCache
{
    QMutex mutex;
    QCache<QString, QImage> images{FileIcon::kCacheLimit};
};

IconCache &cache()
{
    static IconCache c;
    return c;
}

} // namespace

QImage FileIcon::image(const QString &path)
{
    IconCache &c = cache();
    {
        QMutexLocker lock(&c.mutex);
        if (const QImage *hit = c.images.object(path))
            return *hit;
    }
    const QImage icon = platform::fileIcon(path, kSize);
    QMutexLocker lock(&c.mutex);
    // Another thread may have stored this path meanwhile; inserting again would replace its image.
    if (const QImage *raced = c.images.object(path))
        return *raced;
    c.images.insert(path, new QImage(icon));
    return icon;
}
