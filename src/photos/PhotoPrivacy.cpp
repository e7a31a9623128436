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
