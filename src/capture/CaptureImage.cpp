/*
 * Recognises, measures and decodes picture files by their content, and encodes images as PNG. Both
 * size probing and decoding ask kindOfFile first: HEIC goes to HeifImage, other files to a
 * QImageReader told to ignore the file's extension. readImportImage chains the steps from cheap to
 * costly, so a file over a limit is turned away before its pixels are decoded.
 */
#include "capture/CaptureImage.h"

#include "platform/images/HeifImage.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace CaptureImage {

Kind kindOf(const QByteArray &head)
{
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return Kind::png;
    if (head.startsWith("\xff\xd8\xff"))
        return Kind::jpeg;
    // The brand sits in bytes 8 to 11, after the box size and "ftyp", so 12 bytes are needed; the
    // 16 that kindOfFile reads are enough.
    if (head.size() >= 12 && head.mid(4, 4) == "ftyp") {
        static const QByteArrayList brands = {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"};
        if (brands.contains(head.mid(8, 4)))
            return Kind::heic;
    }
    return Kind::other;
}

Kind kindOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Kind::other;
    return kindOf(file.read(16));
}

bool fitsFileLimit(qint64 bytes)
{
    return bytes >= 0 && bytes <= maxFileBytes;
}

bool fitsPixelLimit(qint64 width, qint64 height)
{
    // Dividing instead of multiplying cannot overflow, and height is tested first so it is never a
    // zero divisor. At height 5000 the quotient is 8000: a width of 8000 passes, 8001 does not.
    return width >= 1 && height >= 1 && width <= maxPixels / height;
}

std::optional<QSize> pixelSize(const QString &path)
{
    if (kindOfFile(path) == Kind::heic)
        return HeifImage::size(path);
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid())
        return std::nullopt;
    return size;
}

QImage decode(const QString &path)
{
    if (kindOfFile(path) == Kind::heic)
        return HeifImage::decode(path);
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // The limit is in megabytes and static in Qt, so it holds for the whole process. At 8 bytes a
    // pixel, 40 megapixels take 320 MB.
    reader.setAllocationLimit(1024);
    return reader.read();
}

QImage thumbnail(const QString &path, int maxSide)
{
    if (kindOfFile(path) == Kind::heic) {
        const QImage image = HeifImage::decode(path);
        return image.isNull() ? image : image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid())
        return {};
    // Scaling is set on the reader before the read, so the result arrives already small: 4000 ×
    // 3000 becomes 260 × 195.
    if (size.width() > maxSide || size.height() > maxSide)
        reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    return reader.read();
}

QImage readImportImage(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !fitsFileLimit(info.size()))
        return {};
    const std::optional<QSize> size = pixelSize(path);
    if (!size || !fitsPixelLimit(size->width(), size->height()))
        return {};
    return decode(path);
}

QByteArray pngData(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(1);
    if (!writer.write(image))
        return {};
    return data;
}

} // namespace CaptureImage
