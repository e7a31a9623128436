// Photo metadata through exiv2, built as the module "vesk_exiv2" that the
// privacy check loads with its first picture: exiv2 is not loaded at start.
#include "photos/PhotoPrivacy.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <exiv2/exiv2.hpp>
#include <memory>

using PhotoPrivacy::Report;

namespace {

std::optional<QString> text(const Exiv2::ExifData &exif, const char *key)
{
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    if (found == exif.end() || found->count() == 0)
        return std::nullopt;
    if (found->typeId() != Exiv2::asciiString)
        return std::nullopt;
    const QString value = QString::fromStdString(found->toString()).trimmed();
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

bool has(const Exiv2::ExifData &exif, const char *key)
{
    return exif.findKey(Exiv2::ExifKey(key)) != exif.end();
}

std::optional<Exiv2::ExifData> fileExif(const QString &path)
{
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        if (!image.get())
            return std::nullopt;
        image->readMetadata();
        return image->exifData();
    } catch (const Exiv2::AnyError &) {
        return std::nullopt;
    }
}

// The report of `exif`.
Report reportOf(const Exiv2::ExifData &exif)
{
    Report report;
    report.hasLocation = has(exif, "Exif.GPSInfo.GPSLatitude") || has(exif, "Exif.GPSInfo.GPSLongitude");
    QStringList camera;
    if (const auto make = text(exif, "Exif.Image.Make"))
        camera << *make;
    if (const auto model = text(exif, "Exif.Image.Model"))
        camera << *model;
    if (!camera.isEmpty())
        report.camera = camera.join(u' ');
    else
        report.camera = text(exif, "Exif.Photo.LensModel");
    report.taken = text(exif, "Exif.Photo.DateTimeOriginal");
    if (!report.taken)
        report.taken = text(exif, "Exif.Image.DateTime");
    report.software = text(exif, "Exif.Image.Software");
    report.author = text(exif, "Exif.Image.Artist");
    return report;
}

// The copy's bytes for JPEG, PNG and TIFF: the encoded picture unchanged,
// every metadata block dropped, the colour profile and the orientation put
// back. None when the source is not such a picture.
std::optional<QByteArray> strippedBytes(const QByteArray &source)
{
    try {
        Exiv2::Image::AutoPtr image =
            Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(source.constData()), long(source.size()));
        if (!image.get() || !image->good())
            return std::nullopt;
        image->readMetadata();
        long orientation = 1;
        const auto found = image->exifData().findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        if (found != image->exifData().end() && found->count() > 0)
            orientation = found->toLong();
        // The colour profile is part of how the picture looks, not of what it
        // tells: a Display P3 photo without it shows duller colours.
        Exiv2::DataBuf profile;
        if (image->iccProfileDefined())
            profile = Exiv2::DataBuf(image->iccProfile()->pData_, image->iccProfile()->size_);
        image->clearMetadata();
        if (profile.size_ > 0)
            image->setIccProfile(profile, false);
        if (orientation != 1)
            image->exifData()["Exif.Image.Orientation"] = uint16_t(orientation);
        image->writeMetadata();
        Exiv2::BasicIo &io = image->io();
        io.open();
        QByteArray out(qsizetype(io.size()), Qt::Uninitialized);
        io.seek(0, Exiv2::BasicIo::beg);
        const long read = io.read(reinterpret_cast<Exiv2::byte *>(out.data()), long(out.size()));
        io.close();
        if (read != long(out.size()))
            return std::nullopt;
        return out;
    } catch (const Exiv2::AnyError &) {
        return std::nullopt;
    }
}

} // namespace

// The report of the picture file at `path`; false when exiv2 cannot read it.
extern "C" Q_DECL_EXPORT bool vesk_exiv2_file_report(const QString &path, Report *report)
{
    const std::optional<Exiv2::ExifData> exif = fileExif(path);
    if (!exif)
        return false;
    *report = reportOf(*exif);
    return true;
}

// The report of a raw Exif block (from its TIFF header); an empty or
// undecodable block tells nothing.
extern "C" Q_DECL_EXPORT void vesk_exiv2_block_report(const QByteArray &block, Report *report)
{
    Exiv2::ExifData exif;
    if (!block.isEmpty()) {
        try {
            Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte *>(block.constData()),
                                      uint32_t(block.size()));
        } catch (const Exiv2::AnyError &) {
            exif.clear();
        }
    }
    *report = reportOf(exif);
}

// The copy's bytes of a JPEG, PNG or TIFF picture without its metadata;
// false when the source is not such a picture.
extern "C" Q_DECL_EXPORT bool vesk_exiv2_stripped(const QByteArray &source, QByteArray *out)
{
    const std::optional<QByteArray> bytes = strippedBytes(source);
    if (!bytes)
        return false;
    *out = *bytes;
    return true;
}
