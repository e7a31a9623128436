#include "capture/CaptureImage.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <libheif/heif.h>
#include <memory>

namespace {

struct HeifContextFree
{
    void operator()(heif_context *context) const { heif_context_free(context); }
};
struct HeifHandleFree
{
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
};
struct HeifImageFree
{
    void operator()(heif_image *image) const { heif_image_release(image); }
};

using HeifContext = std::unique_ptr<heif_context, HeifContextFree>;
using HeifHandle = std::unique_ptr<heif_image_handle, HeifHandleFree>;

HeifHandle openHeif(const QString &path, HeifContext &context)
{
    context.reset(heif_context_alloc());
    if (!context
        || heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr).code
               != heif_error_Ok)
        return {};
    heif_image_handle *handle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &handle).code != heif_error_Ok)
        return {};
    return HeifHandle(handle);
}

QImage decodeHeif(const QString &path)
{
    HeifContext context;
    const HeifHandle handle = openHeif(path, context);
    if (!handle)
        return {};
    heif_image *raw = nullptr;
    if (heif_decode_image(handle.get(), &raw, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code
        != heif_error_Ok)
        return {};
    const std::unique_ptr<heif_image, HeifImageFree> image(raw);
    int stride = 0;
    const uint8_t *data = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!data || width < 1 || height < 1)
        return {};
    return QImage(data, width, height, stride, QImage::Format_RGBA8888).copy();
}

} // namespace

namespace CaptureImage {

Kind kindOf(const QByteArray &head)
{
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return Kind::png;
    if (head.startsWith("\xff\xd8\xff"))
        return Kind::jpeg;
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
    return width >= 1 && height >= 1 && width <= maxPixels / height;
}

std::optional<QSize> pixelSize(const QString &path)
{
    if (kindOfFile(path) == Kind::heic) {
        HeifContext context;
        const HeifHandle handle = openHeif(path, context);
        if (!handle)
            return std::nullopt;
        return QSize(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get()));
    }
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
        return decodeHeif(path);
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(1024);
    return reader.read();
}

QImage thumbnail(const QString &path, int maxSide)
{
    if (kindOfFile(path) == Kind::heic) {
        const QImage image = decodeHeif(path);
        return image.isNull() ? image : image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid())
        return {};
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
