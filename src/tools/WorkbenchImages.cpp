// Images: each input decoded at the size asked for (never enlarged, its
// orientation applied), drawn into a fresh bitmap so no metadata of the
// source survives, and written as JPEG, PNG or HEIC.
#include "foundation/Lang.h"
#include "platform/images/HeifImage.h"
#include "tools/FileWorkbench.h"
#include "tools/WorkbenchSteps.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <cmath>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

constexpr qint64 kMaxImageBytes = 67108864;
constexpr qint64 kMaxPixels = 40000000;

WorkbenchFailure decodeFailure()
{
    return WorkbenchFailure(Lang::pick("图片解码失败", "Could not decode image"));
}

WorkbenchFailure unavailableFailure()
{
    return WorkbenchFailure(Lang::pick("当前系统不支持此输出格式", "Output format is unavailable on this Mac"));
}

WorkbenchFailure encodeFailure()
{
    return WorkbenchFailure(Lang::pick("图片编码失败，请尝试其他格式", "Image encoding failed; try another format"));
}

// A decoded source: its size as stored, and how to get its pixels at a size.
class ImageSource
{
public:
    explicit ImageSource(const QString &path)
        : m_reader(path)
        , m_path(path)
    {
        m_reader.setAutoTransform(true);
        if (m_reader.canRead()) {
            m_size = m_reader.size();
            m_frames = m_reader.imageCount();
            return;
        }
        // HEIF pictures come through libheif; Qt has no reader for them here.
        const std::optional<HeifImage::Contents> heif = HeifImage::contents(path);
        if (!heif)
            return;
        m_frames = heif->images;
        m_size = heif->size;
        m_heif = true;
    }

    bool opened() const { return m_size.isValid() && (m_heif || m_reader.canRead()); }
    int frames() const { return m_frames; }
    QSize size() const { return m_size; }

    // The pixels scaled to `size` (the stored orientation's width and height).
    QImage read(const QSize &size)
    {
        if (!m_heif) {
            // Qt shrinks a one-bit picture below half its size without its
            // colour table (a red and green logo comes out black and white),
            // so such a picture is read whole, widened to 32 bits and scaled
            // here.
            const QImage::Format stored = m_reader.imageFormat();
            const bool oneBit = stored == QImage::Format_Mono || stored == QImage::Format_MonoLSB;
            if (size != m_size && !oneBit)
                m_reader.setScaledSize(size);
            QImage image = m_reader.read();
            if (!oneBit || image.isNull() || size == m_size)
                return image;
            // The orientation is applied already: turn the asked size with it.
            const QSize target = image.size() == m_size ? size : size.transposed();
            return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32)
                .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        const QImage full = HeifImage::decode(m_path);
        if (full.isNull())
            return {};
        return full.size() == size ? full : full.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

private:
    QImageReader m_reader;
    QString m_path;
    bool m_heif = false;
    QSize m_size;
    int m_frames = 0;
};

// The first `count` user-perceived characters of `text`.
QString firstGraphemes(const QString &text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int taken = 0;
    qsizetype at = 0;
    while (taken < count) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return text;
        at = next;
        ++taken;
    }
    return text.left(at);
}

// "`prefix``base`.`extension`", `base` cut at a character boundary so that
// the name fits in the 255 bytes a file name may take: a name of many emoji
// fits in 80 characters but not always beside the number and a longer
// extension.
QString fittingName(const QString &prefix, const QString &base, const QString &extension)
{
    constexpr qsizetype kLongestName = 255;
    const qsizetype fixed = (prefix + u'.' + extension).toUtf8().size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, base);
    finder.toEnd();
    qsizetype at = base.size();
    while (at > 0 && fixed + base.left(at).toUtf8().size() > kLongestName)
        at = finder.toPreviousBoundary();
    return prefix + base.left(std::max<qsizetype>(at, 0)) + u'.' + extension;
}

// HEIC goes through the platform layer's encoder; a missing encoder is a
// format this system lacks, not a failed picture.
void writeHeic(const QImage &image, double quality, const QString &path)
{
    if (!HeifImage::canEncode())
        throw unavailableFailure();
    QByteArray data;
    if (!HeifImage::encode(image, quality, data))
        throw encodeFailure();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush())
        throw encodeFailure();
}

} // namespace

namespace WorkbenchSteps {

void convertImages(const Job &job)
{
    const WorkbenchOptions &options = job.options;
    const QString &format = options.format;
    if ((format != QLatin1String("jpeg") && format != QLatin1String("png") && format != QLatin1String("heic"))
        || !std::isfinite(options.quality) || options.quality < 0.1 || options.quality > 1.0 || options.maxEdge < 0
        || options.maxEdge > 10000)
        throw WorkbenchFailure(Lang::pick("图片参数无效", "Invalid image settings"));
    const bool png = format == QLatin1String("png");
    const QString extension = format == QLatin1String("jpeg") ? QStringLiteral("jpg") : format;
    for (qsizetype index = 0; index < job.inputs.size(); ++index) {
        honourCancel(job.cancel);
        const QString path = job.inputs[index].toLocalFile();
        const QString name = fileName(job.inputs[index]);
        struct stat st;
        if (lstat(QFile::encodeName(path).constData(), &st) != 0)
            throw systemFailure(errno);
        ImageSource source(path);
        const QSize size = source.size();
        if (!source.opened() || source.frames() > 1 || size.width() < 1 || size.height() < 1
            || size.width() > kMaxPixels / size.height() || st.st_size > kMaxImageBytes)
            throw WorkbenchFailure(
                Lang::pick("请使用64MB、4000万像素以内的单帧图片：", "Use single-frame images under 64 MB and 40 MP: ")
                + name);
        const int longest = std::max(size.width(), size.height());
        const int target = options.maxEdge == 0 ? longest : std::min(longest, options.maxEdge);
        QSize scaled = size;
        if (target < longest) {
            const double factor = double(target) / longest;
            scaled = QSize(std::max(1, int(std::lround(size.width() * factor))),
                           std::max(1, int(std::lround(size.height() * factor))));
        }
        const QImage decoded = source.read(scaled);
        if (decoded.isNull())
            throw decodeFailure();
        QImage bitmap(decoded.size(), png ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        if (bitmap.isNull())
            throw decodeFailure();
        bitmap.fill(png ? Qt::transparent : Qt::white);
        {
            QPainter painter(&bitmap);
            painter.drawImage(0, 0, decoded);
        }
        const QString output = job.folder + u'/'
                               + fittingName(QString::asprintf("%02d-", int(index + 1)),
                                             firstGraphemes(QFileInfo(path).completeBaseName(), 80), extension);
        if (format == QLatin1String("heic"))
            writeHeic(bitmap, options.quality, output);
        else {
            QImageWriter writer(output, png ? "png" : "jpeg");
            if (!writer.canWrite())
                throw unavailableFailure();
            if (!png) // Qt reads a PNG's quality as its compression level
                writer.setQuality(int(std::lround(options.quality * 100)));
            if (!writer.write(png ? bitmap.convertToFormat(QImage::Format_ARGB32) : bitmap))
                throw encodeFailure();
        }
        FileWorkbench::appendOutput(
            output, QString::number(bitmap.width()) + QStringLiteral(" × ") + QString::number(bitmap.height()),
            job.outputs);
    }
}

} // namespace WorkbenchSteps
