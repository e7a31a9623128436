#include "design/ThumbnailLoader.h"

#include "platform/files/FileAccess.h"
#include "platform/loader/LoadableModule.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QtConcurrent>

#include <fcntl.h>
#include <unistd.h>

namespace {
QMutex cacheMutex;
QCache<QString, QImage> &cache()
{
    static QCache<QString, QImage> images(64 * 1024 * 1024 / 4); // cost in pixels
    return images;
}

// PDF pages come from the module "vesk_qtpdf", loaded with the first one.
QImage renderPdf(const QString &path, const QSize &pixelSize)
{
    using FirstPage = QImage (*)(const QString &, QSize);
    static const auto firstPage = platform::moduleFunction<FirstPage>("vesk_qtpdf", "vesk_qtpdf_first_page");
    return firstPage ? firstPage(path, pixelSize) : QImage();
}

QImage renderImage(QFile &file, const QString &path, const QSize &pixelSize)
{
    // The suffix is a hint; the content decides when it is wrong.
    QImageReader reader(&file, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {};
    const QSize natural = reader.size();
    if (!natural.isValid() || (natural.width() <= pixelSize.width() && natural.height() <= pixelSize.height()))
        return reader.read();
    const QSize scaled = natural.scaled(pixelSize, Qt::KeepAspectRatioByExpanding);
    // Qt shrinks a one-bit picture below half its size without its colour
    // table (a green two-colour PNG comes out black): such a picture is read
    // whole, widened to 32 bits and scaled here.
    const QImage::Format stored = reader.imageFormat();
    if (stored != QImage::Format_Mono && stored != QImage::Format_MonoLSB) {
        reader.setScaledSize(scaled);
        return reader.read();
    }
    const QImage whole = reader.read();
    if (whole.isNull())
        return whole;
    // The orientation is applied already: turn the asked size with it.
    const QSize target = whole.size() == natural ? scaled : scaled.transposed();
    return whole.convertToFormat(whole.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32)
        .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
} // namespace

QImage ThumbnailLoader::render(const QString &path, const QSize &pixelSize)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable() || pixelSize.isEmpty())
        return {};
    // Read without moving the file's last-access time: a thumbnail shown is
    // no use of the file (the large-file list reads that time as its last
    // opening).
    const int fd = platform::openForReadingQuietly(QFile::encodeName(path).constData(), O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    const QString mime = QMimeDatabase().mimeTypeForFileNameAndData(info.fileName(), &file).name();
    if (mime == QLatin1String("application/pdf"))
        return renderPdf(path, pixelSize);
    file.seek(0);
    return renderImage(file, path, pixelSize);
}

QString ThumbnailLoader::cacheKey(const QString &path, const QSize &pixelSize)
{
    const QFileInfo info(path);
    return QStringLiteral("%1|%2x%3|%4|%5")
        .arg(path)
        .arg(pixelSize.width())
        .arg(pixelSize.height())
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(info.size());
}

QFuture<QImage> ThumbnailLoader::request(const QString &path, const QSize &pixelSize)
{
    return QtConcurrent::run([path, pixelSize] {
        const QString key = cacheKey(path, pixelSize);
        {
            QMutexLocker lock(&cacheMutex);
            if (const QImage *hit = cache().object(key))
                return *hit;
        }
        QImage image = render(path, pixelSize);
        if (!image.isNull()) {
            QMutexLocker lock(&cacheMutex);
            cache().insert(key, new QImage(image), std::max<qsizetype>(1, qsizetype(image.width()) * image.height()));
        }
        return image;
    });
}

void ThumbnailLoader::clearCache()
{
    QMutexLocker lock(&cacheMutex);
    cache().clear();
}
