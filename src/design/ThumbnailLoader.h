#pragma once

#include <QCache>
#include <QFuture>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>

// Makes the small picture of a file: images are read scaled down, PDF files
// show their first page. Runs off the GUI thread; finished pictures are kept
// in a small cache keyed by path, size and modification time.
class ThumbnailLoader
{
public:
    // Reads the file now, on the calling thread; a null image when the file
    // has no picture (not an image or PDF, unreadable, missing).
    static QImage render(const QString &path, const QSize &pixelSize);
    // Renders on the thread pool, answering from the cache when it can.
    static QFuture<QImage> request(const QString &path, const QSize &pixelSize);
    static void clearCache();

private:
    static QString cacheKey(const QString &path, const QSize &pixelSize);
};
