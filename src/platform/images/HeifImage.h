#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

// HEIC and HEIF pictures, which Qt's image readers do not know, through
// libheif: the primary image's size, its pixels with the stored rotation and
// mirroring applied, its Exif block, and writing a picture out again. The
// photo, capture and workbench features all read HEIC through here.
namespace HeifImage {

// True for the extensions "heic" and "heif" (any case).
bool isHeifPath(const QString &path);

// The size of the primary image as displayed (rotation applied); none when
// the file cannot be read.
std::optional<QSize> size(const QString &path);

// The primary image's displayed size and how many top-level images the file
// holds, from one reading of the file; none when the file cannot be read.
struct Contents
{
    QSize size;
    int images = 0;
};
std::optional<Contents> contents(const QString &path);

// The primary image, upright, with the colour space it is stored in; when
// `bound` is valid the picture is scaled down to fit inside it. Null when it
// cannot be decoded.
QImage decode(const QString &path, QSize bound = QSize());

// The raw Exif block of the primary image (starting at the "Exif\0\0"
// header or the TIFF header, as stored, without libheif's offset prefix);
// empty when there is none.
QByteArray exif(const QString &path);

// The size of the primary image as coded, before any rotation (decodes the
// picture); none when the file cannot be read.
std::optional<QSize> storedSize(const QString &path);

// Whether HEIC pictures can be written here (an HEVC encoder is at hand).
bool canEncode();

// Encodes `image` as HEIC at `quality` (0…1) into `data`, with no metadata
// but its colour profile when it is not sRGB; an `orientation` other than 1
// (the Exif values 1…8) is stored as the file's rotation and mirroring.
bool encode(const QImage &image, double quality, QByteArray &data, int orientation = 1);

} // namespace HeifImage
