#include "photos/PhotoPrivacy.h"

#include "foundation/Lang.h"
#include "platform/files/OpenFolder.h"
#include "platform/images/HeifImage.h"
#include "platform/loader/LoadableModule.h"

#include <QFile>
#include <QFileInfo>
#include <memory>

namespace PhotoPrivacy {

namespace {

// exiv2 reads and strips the metadata in the module "vesk_exiv2".
template<typename F>
F metadata(const char *symbol)
{
    return platform::moduleFunction<F>("vesk_exiv2", symbol);
}

// The copy's bytes for JPEG, PNG and TIFF: the encoded picture unchanged,
// every metadata block dropped, the orientation put back when it turns the
// picture. None when the source is not such a picture.
std::optional<QByteArray> strippedBytes(const QByteArray &source)
{
    static const auto strip = metadata<bool (*)(const QByteArray &, QByteArray *)>("vesk_exiv2_stripped");
    QByteArray out;
    if (!strip || !strip(source, &out))
        return std::nullopt;
    return out;
}

// Whether a JPEG's APPn or comment segment is one the picture needs: JFIF,
// the Exif block exiv2 wrote (the orientation alone), the colour profile
// and Adobe's colour transform. The others are metadata exiv2 leaves in
// place: extended XMP (where a large XMP packet, its location with it,
// continues), the MPF list of the pictures after this one, Photoshop's
// "Ducky" block with its copyright and comment, and any maker's own.
bool pictureSegment(quint8 marker, const QByteArray &body)
{
    switch (marker) {
    case 0xE0:
        return true;
    case 0xE1:
        return body.startsWith(QByteArrayLiteral("Exif\0\0"));
    case 0xE2:
        return body.startsWith(QByteArrayLiteral("ICC_PROFILE\0"));
    case 0xEE:
        return body.startsWith("Adobe");
    default:
        return false;
    }
}

// A JPEG's own picture, up to its end marker: phones and cameras append
// more pictures after it (previews, depth and gain maps, listed by an APP2
// "MPF" block), each with an Exif block of its own that holds the camera and
// the location again. The copy keeps the first picture only, with only the
// segments the picture needs (pictureSegment). Bytes that do not walk as a
// JPEG to an end marker are returned as they are.
QByteArray primaryJpeg(const QByteArray &bytes)
{
    const auto at = [&bytes](qsizetype i) { return quint8(bytes.at(i)); };
    const qsizetype size = bytes.size();
    if (size < 4 || at(0) != 0xFF || at(1) != 0xD8)
        return bytes;
    QByteArray out = bytes.left(2);
    qsizetype i = 2;
    while (i + 1 < size) {
        if (at(i) != 0xFF)
            return bytes;
        // Fill bytes before a marker.
        qsizetype m = i + 1;
        while (m < size && at(m) == 0xFF)
            ++m;
        if (m >= size)
            return bytes;
        const quint8 marker = at(m);
        if (marker == 0xD9) {
            out += bytes.mid(i, m + 1 - i);
            return out;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            out += bytes.mid(i, m + 1 - i);
            i = m + 1;
            continue;
        }
        if (m + 2 >= size)
            return bytes;
        const qsizetype length = (qsizetype(at(m + 1)) << 8) | at(m + 2);
        qsizetype end = m + 1 + length;
        if (length < 2 || end > size)
            return bytes;
        const bool metadata = ((marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE)
                              && !pictureSegment(marker, bytes.mid(m + 3, length - 2));
        if (marker == 0xDA) {
            // The coded data after a scan header runs to the next marker
            // that is neither a stuffed 0xFF nor a restart marker.
            while (end + 1 < size
                   && !(at(end) == 0xFF && at(end + 1) != 0x00 && !(at(end + 1) >= 0xD0 && at(end + 1) <= 0xD7)))
                ++end;
            if (end + 1 >= size)
                return bytes;
        }
        if (!metadata)
            out += bytes.mid(i, end - i);
        i = end;
    }
    return bytes;
}

// A PNG without its text and time chunks: editors and converters store the
// picture's Exif tags there again as plain text (exif:GPSLatitude,
// exif:Make, Author, Creation Time…), and tIME is when it was last changed.
// exiv2 only takes out the chunks it reads as Exif, XMP, IPTC or comment.
// The one text chunk kept is exiv2's own raw Exif profile, which holds
// nothing but the orientation by now. Bytes that do not walk as PNG chunks
// are returned as they are.
QByteArray withoutPngText(const QByteArray &bytes)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    static const QByteArray exifProfile = QByteArrayLiteral("Raw profile type exif\0");
    if (!bytes.startsWith(signature))
        return bytes;
    QByteArray out = signature;
    qsizetype i = signature.size();
    while (i + 12 <= bytes.size()) {
        const auto byte = [&bytes](qsizetype at) { return quint32(quint8(bytes.at(at))); };
        const qsizetype length = qsizetype(byte(i) << 24 | byte(i + 1) << 16 | byte(i + 2) << 8 | byte(i + 3));
        const qsizetype end = i + 12 + length;
        if (length < 0 || end > bytes.size())
            return bytes;
        const QByteArray type = bytes.mid(i + 4, 4);
        const bool text = type == "tEXt" || type == "zTXt" || type == "iTXt";
        const bool dropped =
            (text && !bytes.mid(i + 8, length).startsWith(exifProfile)) || type == "tIME" || type == "eXIf";
        if (!dropped)
            out += bytes.mid(i, end - i);
        if (type == "IEND")
            return out;
        i = end;
    }
    return bytes;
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
    Report report;
    if (HeifImage::isHeifPath(path)) {
        // The Exif of a HEIC or HEIF picture comes from libheif's block.
        static const auto fromBlock = metadata<void (*)(const QByteArray &, Report *)>("vesk_exiv2_block_report");
        if (!fromBlock || !HeifImage::size(path))
            return std::nullopt;
        QByteArray block = HeifImage::exif(path);
        if (block.startsWith(QByteArray("Exif\0\0", 6)))
            block.remove(0, 6);
        fromBlock(block, &report);
        return report;
    }
    static const auto fromFile = metadata<bool (*)(const QString &, Report *)>("vesk_exiv2_file_report");
    if (!fromFile || !fromFile(path, &report))
        return std::nullopt;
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
        bytes = withoutPngText(primaryJpeg(*stripped));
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
