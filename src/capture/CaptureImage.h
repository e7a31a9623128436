#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

// The library's image files, read by content whatever their name says: PNG,
// JPEG and HEIC are kept byte for byte, everything else Qt reads (TIFF, GIF,
// BMP, WebP, ...) is stored as PNG. HEIC comes through libheif.
namespace CaptureImage {

// An imported file may hold at most 64 MiB and 40 megapixels.
constexpr qint64 maxFileBytes = 67'108'864;
constexpr qint64 maxPixels = 40'000'000;

enum class Kind { png, jpeg, heic, other };

// What the first bytes of a file say it is.
Kind kindOf(const QByteArray &head);
Kind kindOfFile(const QString &path);

bool fitsFileLimit(qint64 bytes);
// width ≤ 40,000,000 ÷ height, in integer division; both at least 1.
bool fitsPixelLimit(qint64 width, qint64 height);

// The pixel size of the first image, none when unreadable.
std::optional<QSize> pixelSize(const QString &path);
// The first image at full size; null when it cannot be decoded.
QImage decode(const QString &path);
// A preview whose longer side is at most `maxSide` pixels; null when the file
// cannot be read.
inline constexpr int thumbnailSide = 260;
QImage thumbnail(const QString &path, int maxSide = thumbnailSide);

// The checks of an import: a regular local file within both limits that
// decodes. The decoded image, or null.
QImage readImportImage(const QString &path);

// PNG data of `image`; empty when encoding fails.
QByteArray pngData(const QImage &image);

} // namespace CaptureImage
