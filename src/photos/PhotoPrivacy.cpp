#include "photos/PhotoPrivacy.h"

#include "foundation/Lang.h"
#include "platform/files/OpenFolder.h"
#include "platform/images/HeifImage.h"

#include <QFile>
#include <QFileInfo>
#include <exiv2/exiv2.hpp>
#include <memory>

namespace PhotoPrivacy {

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

// The Exif of a HEIC or HEIF picture, decoded by exiv2 from libheif's block.
std::optional<Exiv2::ExifData> heifExif(const QString &path)
{
    if (!HeifImage::size(path))
        return std::nullopt;
    QByteArray block = HeifImage::exif(path);
    if (block.startsWith(QByteArray("Exif\0\0", 6)))
        block.remove(0, 6);
    Exiv2::ExifData exif;
    if (!block.isEmpty()) {
        try {
            Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte *>(block.constData()),
                                      uint32_t(block.size()));
        } catch (const Exiv2::AnyError &) {
            exif.clear();
        }
    }
    return exif;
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

// The copy's bytes for JPEG, PNG and TIFF: the encoded picture unchanged,
// every metadata block dropped, the orientation put back when it turns the
// picture. None when the source is not such a picture.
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
        image->clearMetadata();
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

bool isAcceptedPath(const QString &path)
{
    static const QStringList accepted = {QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("heic"),
                                         QStringLiteral("heif"), QStringLiteral("png"),  QStringLiteral("tif"),
                                         QStringLiteral("tiff")};
    return accepted.contains(QFileInfo(path).suffix().toLower());
}

std::optional<Report> readReport(const QString &path)
{
    const std::optional<Exiv2::ExifData> exif = HeifImage::isHeifPath(path) ? heifExif(path) : fileExif(path);
    if (!exif)
        return std::nullopt;
    Report report;
    report.hasLocation = has(*exif, "Exif.GPSInfo.GPSLatitude") || has(*exif, "Exif.GPSInfo.GPSLongitude");
    QStringList camera;
    if (const auto make = text(*exif, "Exif.Image.Make"))
        camera << *make;
    if (const auto model = text(*exif, "Exif.Image.Model"))
        camera << *model;
    if (!camera.isEmpty())
        report.camera = camera.join(u' ');
    else
        report.camera = text(*exif, "Exif.Photo.LensModel");
    report.taken = text(*exif, "Exif.Photo.DateTimeOriginal");
    if (!report.taken)
        report.taken = text(*exif, "Exif.Image.DateTime");
    report.software = text(*exif, "Exif.Image.Software");
    report.author = text(*exif, "Exif.Image.Artist");
    return report;
}

QString suffix()
{
    return Lang::pick("-已去隐私", "-clean");
}

QString copyName(const QString &source, const QString &suffix, int number)
{
    const QFileInfo info(source);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    return base + suffix + (number > 1 ? u' ' + QString::number(number) : QString()) + extension;
}

QString unreadableText()
{
    return Lang::pick("读不出这张图片", "Couldn't read this image");
}

QString unwritableText()
{
    return Lang::pick("无法写入新文件", "Couldn't write the new file");
}

std::optional<QString> writeCleanCopy(const QString &source, const QString &suffix, QString &error)
{
    QByteArray bytes;
    if (HeifImage::isHeifPath(source)) {
        // libheif cannot re-wrap the coded picture without its metadata, so
        // the picture is decoded upright and stored again without any tag.
        const QImage upright = HeifImage::decode(source);
        if (upright.isNull()) {
            error = unreadableText();
            return std::nullopt;
        }
        if (!HeifImage::encode(upright, 0.95, bytes)) {
            error = unwritableText();
            return std::nullopt;
        }
    } else {
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly)) {
            error = unreadableText();
            return std::nullopt;
        }
        const std::optional<QByteArray> stripped = strippedBytes(file.readAll());
        if (!stripped) {
            error = unreadableText();
            return std::nullopt;
        }
        bytes = *stripped;
    }
    const QFileInfo info(source);
    const platform::OpenFolder folder(info.absolutePath());
    if (!folder.isOpen()) {
        error = unwritableText();
        return std::nullopt;
    }
    // Exclusive creation: a name that is taken, even at the last moment,
    // moves on to the next number.
    for (int number = 1; number < 10000; ++number) {
        const QString name = copyName(source, suffix, number);
        if (folder.createNewFile(name, bytes))
            return info.absolutePath() + u'/' + name;
        if (!folder.contains(name))
            break;
    }
    error = unwritableText();
    return std::nullopt;
}

} // namespace PhotoPrivacy
