/*
 * Forwards requests about pictures to functions of the codec module, found by symbol name. Each
 * function pointer sits in a static local, so the lookup runs at the first call and its result,
 * null included, holds until the program ends. A null pointer gives the same result as a failed
 * read or write, so callers handle both cases alike.
 */
#include "platform/images/HeifImage.h"

#include "platform/loader/LoadableModule.h"

#include <QFileInfo>

// libheif and its codecs live in the module "vesk_heif", loaded at the first
// HEIC picture; without it no HEIC file can be read or written.
namespace HeifImage {

namespace {

// F must match the signature of the exported function exactly: the symbol is found by name alone
// and cast, so the compiler cannot notice a difference.
template<typename F>
F codec(const char *symbol)
{
    return platform::moduleFunction<F>("vesk_heif", symbol);
}

} // namespace

bool isHeifPath(const QString &path)
{
    // Only the part after the last dot counts: a.heic.jpg gives jpg and so false.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("heic") || suffix == QLatin1String("heif");
}

std::optional<QSize> size(const QString &path)
{
    const std::optional<Contents> found = contents(path);
    if (!found)
        return std::nullopt;
    return found->size;
}

std::optional<Contents> contents(const QString &path)
{
    static const auto read = codec<bool (*)(const QString &, QSize *, int *)>("vesk_heif_contents");
    Contents found;
    if (!read || !read(path, &found.size, &found.images))
        return std::nullopt;
    return found;
}

std::optional<QSize> storedSize(const QString &path)
{
    static const auto read = codec<bool (*)(const QString &, QSize *)>("vesk_heif_stored_size");
    QSize stored;
    if (!read || !read(path, &stored))
        return std::nullopt;
    return stored;
}

QImage decode(const QString &path, QSize bound)
{
    static const auto read = codec<QImage (*)(const QString &, QSize)>("vesk_heif_decode");
    return read ? read(path, bound) : QImage();
}

QByteArray exif(const QString &path)
{
    static const auto read = codec<QByteArray (*)(const QString &)>("vesk_heif_exif");
    return read ? read(path) : QByteArray();
}

bool canEncode()
{
    static const auto ask = codec<bool (*)()>("vesk_heif_can_encode");
    return ask && ask();
}

bool encode(const QImage &image, double quality, QByteArray &data, int orientation)
{
    // Tested before the lookup, so a null image does not load the module.
    if (image.isNull())
        return false;
    static const auto write = codec<bool (*)(const QImage &, double, QByteArray &, int)>("vesk_heif_encode");
    return write && write(image, quality, data, orientation);
}

} // namespace HeifImage
