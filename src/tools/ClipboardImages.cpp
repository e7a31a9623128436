/*
 * Checks copied image data, stores it under a name taken from its content with a PNG thumbnail
 * beside it, and tidies the folder that holds both. storeImage does the main work;
 * restoreThumbnail feeds a stored file back through it, and removeOrphans maps each thumbnail to
 * its image by the shared suffix. No state is kept between calls: the folder and the names passed
 * in are all they work from.
 */
#include "tools/ClipboardImages.h"

#include "foundation/AtomicFile.h"
#include "tools/ClipItem.h"
#include "tools/ClipboardRules.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <sys/stat.h>

namespace ClipboardImages {

namespace {

// Goes after the whole file name, extension included, so "a.png" and "a.tiff" get different
// thumbnails.
const QString thumbSuffix = QStringLiteral(".thumb.png");

// Covers packed 10-bit, 16-bit and floating-point layouts. A format not listed, Format_Invalid
// included, counts as not deeper.
bool deeperThan8Bits(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_Grayscale16:
    case QImage::Format_BGR30:
    case QImage::Format_A2BGR30_Premultiplied:
    case QImage::Format_RGB30:
    case QImage::Format_A2RGB30_Premultiplied:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return true;
    default:
        return false;
    }
}

} // namespace

// The result of mkpath is not needed, since lstat decides. It does not follow links, so a symbolic
// link at `path` is refused even when it points to a folder. The mask 07777 includes the setuid,
// setgid and sticky bits, so a mode of 01700 is also reset to 0700.
bool makePrivateFolder(const QString &path)
{
    QDir().mkpath(path);
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if ((st.st_mode & 07777) != 0700)
        ::chmod(native.constData(), 0700);
    return true;
}

std::optional<Stored> storeImage(const QByteArray &data, const QString &folder)
{
    if (data.size() >= ClipboardRules::imageByteLimit)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    constexpr qint64 maxPixels = 16'000'000;
    // Dividing avoids multiplying two large sides. At a width of 4000 the greatest height is
    // 16,000,000 / 4000 = 4000. The checks run from left to right, so a width of 0 is refused
    // before the division.
    if (size.width() < 1 || size.width() > maxPixels || size.height() < 1 || size.height() > maxPixels / size.width())
        return std::nullopt;
    if (deeperThan8Bits(reader.imageFormat()))
        return std::nullopt;
    const bool isPng = reader.format() == "png";

    constexpr int thumbSide = 512;
    // Scaling while reading spares a full-size copy where the format's reader supports it. 4000 x
    // 3000 becomes 512 x 384; 10000 x 5 would become 512 x 0, which expandedTo raises to 512 x 1.
    // Smaller pictures are not enlarged.
    if (std::max(size.width(), size.height()) > thumbSide)
        reader.setScaledSize(size.scaled(thumbSide, thumbSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage thumbnail = reader.read();
    // Data that cannot be decoded is refused here, before anything is written to the folder.
    if (thumbnail.isNull())
        return std::nullopt;
    // An orientation that turns the picture may leave the scaled side long.
    if (std::max(thumbnail.width(), thumbnail.height()) > thumbSide)
        thumbnail = thumbnail.scaled(thumbSide, thumbSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    Stored stored;
    stored.digest = ClipItem::digestOf(data);
    // The name follows from the content, so copying the same picture again leads to the same two
    // files.
    stored.name = stored.digest.left(24) + (isPng ? QStringLiteral(".png") : QStringLiteral(".tiff"));
    if (!makePrivateFolder(folder))
        return std::nullopt;
    const QString imagePath = folder + QLatin1Char('/') + stored.name;
    AtomicFile::write(imagePath, data);
    QByteArray thumbBytes;
    QBuffer thumbBuffer(&thumbBytes);
    thumbBuffer.open(QIODevice::WriteOnly);
    if (!thumbnail.save(&thumbBuffer, "PNG") || !AtomicFile::write(imagePath + thumbSuffix, thumbBytes))
        return std::nullopt;
    stored.bytes = QFileInfo(imagePath + thumbSuffix).size() + data.size();
    return stored;
}

// False also covers a thumbnail that is already there, so it does not by itself mean failure. The
// size is checked before reading, to keep an oversized file out of memory.
bool restoreThumbnail(const QString &folder, const QString &name)
{
    const QString imagePath = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(imagePath + thumbSuffix))
        return false;
    const QFileInfo info(imagePath);
    if (!info.isFile() || info.size() <= 0 || info.size() >= ClipboardRules::imageByteLimit)
        return false;
    const AtomicFile::ReadResult read = AtomicFile::read(imagePath);
    if (read.state != AtomicFile::ReadState::Read)
        return false;
    const std::optional<Stored> stored = storeImage(read.bytes, folder);
    if (!stored)
        return false;
    // storeImage names its files by digest. When `name` differs from that, the thumbnail is copied
    // to where this image's own is looked for.
    if (stored->name != name)
        QFile::copy(folder + QLatin1Char('/') + stored->name + thumbSuffix, imagePath + thumbSuffix);
    return true;
}

// `names` holds image names only: "a.png" keeps both "a.png" and "a.png.thumb.png". An empty set
// makes every listed entry an orphan, so the caller must pass the full list.
void removeOrphans(const QString &folder, const QSet<QString> &names)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    for (const QString &entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QString base = entry;
        base.replace(thumbSuffix, QString());
        if (!names.contains(base))
            AtomicFile::remove(dir.filePath(entry));
    }
}

} // namespace ClipboardImages
