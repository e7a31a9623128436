/*
 * Sorts files into categories by name alone and holds the texts for each category. One table links
 * a category to its raw value, which the journal stores, and to its titles in two languages.
 * classify compares the extension with fixed sets, the first match winning, and uses the start of
 * the name just to tell screenshots from other images.
 */
#include "organizer/OrganizeCategory.h"

#include "foundation/Lang.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

namespace OrganizeCategory {

namespace {

struct Row
{
    Category category;
    const char *raw;
    const char *english;
    const char *chinese;
};

// rawValue and title use the category as the index, so the rows must stay in the order of the
// enum. Raw values are stored in journals: renaming one makes runs that contain it unreadable.
constexpr Row rows[] = {
    {screenshots, "screenshots", "Screenshots", "截图"},
    {images, "images", "Images", "图片"},
    {documents, "documents", "Documents", "文档"},
    {pdf, "pdf", "PDF", "PDF"},
    {video, "video", "Videos", "视频"},
    {audio, "audio", "Audio", "音频"},
    {archives, "archives", "Archives", "压缩包"},
    {installers, "installers", "Installers", "安装包"},
    {other, "other", "Other Files", "其他文件"},
};

QSet<QString> set(std::initializer_list<const char *> items)
{
    QSet<QString> out;
    for (const char *item : items)
        out.insert(QString::fromLatin1(item));
    return out;
}

} // namespace

QString rawValue(Category category)
{
    return QString::fromLatin1(rows[category].raw);
}

std::optional<Category> fromRawValue(const QString &raw)
{
    // The comparison is exact, case included: "pdf" is found, "PDF" is not.
    for (const Row &row : rows) {
        if (raw == QLatin1String(row.raw))
            return row.category;
    }
    return std::nullopt;
}

QString title(Category category)
{
    return Lang::pick(rows[category].chinese, rows[category].english);
}

Category classify(const QString &name, const QStringList &installerPackages)
{
    static const QSet<QString> imageExtensions =
        set({"png", "jpg", "jpeg", "heic", "webp", "gif", "tif", "tiff", "bmp", "avif"});
    static const QSet<QString> documentExtensions = set(
        {"txt", "md", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "pages", "numbers", "key", "csv", "rtf", "epub"});
    static const QSet<QString> videoExtensions = set({"mp4", "mov", "mkv", "avi", "m4v", "webm"});
    static const QSet<QString> audioExtensions = set({"mp3", "m4a", "wav", "flac", "aac", "aiff", "ogg"});
    static const QSet<QString> archiveExtensions = set({"zip", "rar", "7z", "tar", "gz", "bz2", "xz"});
    static const QSet<QString> installerExtensions = set({"dmg", "pkg", "iso"});
    // Compared with the lowercased name, so each prefix must itself be lowercase.
    static const QStringList screenshotPrefixes = {QString::fromUtf8("截屏"), QString::fromUtf8("截图"),
                                                   QString::fromUtf8("屏幕快照"), QStringLiteral("screenshot"),
                                                   QStringLiteral("screen shot")};
    // Just the part after the last dot counts: "a.tar.gz" gives "gz" and is an archive. A name
    // without a dot has an empty extension, which is in none of the fixed sets.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    // The name is looked at for image extensions only: "Screenshot 1.PNG" is a screenshot, while
    // "Screenshot 1.pdf" goes on to the PDF test.
    if (imageExtensions.contains(extension)) {
        const QString lower = name.toLower();
        const bool screenshot = std::any_of(screenshotPrefixes.cbegin(), screenshotPrefixes.cend(),
                                            [&lower](const QString &prefix) { return lower.startsWith(prefix); });
        return screenshot ? screenshots : images;
    }
    if (extension == QLatin1String("pdf"))
        return pdf;
    if (documentExtensions.contains(extension))
        return documents;
    if (videoExtensions.contains(extension))
        return video;
    if (audioExtensions.contains(extension))
        return audio;
    if (archiveExtensions.contains(extension))
        return archives;
    // Host packages are tested last, so an extension already in an earlier set keeps that
    // category.
    if (installerExtensions.contains(extension) || installerPackages.contains(extension))
        return installers;
    return other;
}

} // namespace OrganizeCategory
