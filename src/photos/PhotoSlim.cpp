/*
 * Finds photo and video files worth offering for removal, working from names, sizes and dates
 * without opening them for their content. scanFolders() gives the places to look, scan() walks
 * each of them and passes every regular file it reaches to classify(), and those given a kind
 * become entries with a size, a date and a preset mark. Photos libraries take a separate path:
 * they are measured as a whole and never entered. Nothing is kept between calls except the
 * constant tables.
 */
#include "photos/PhotoSlim.h"

#include "foundation/FS.h"
#include "foundation/ScanCoverage.h"
#include "foundation/StorageWalk.h"
#include "platform/desktop/ForeignDefaults.h"
#include "platform/system/HostPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace PhotoSlim {

namespace {

constexpr qint64 kLargeVideo = 199'999'999; // bytes; larger is a large video
constexpr qint64 kPreselectAge = 2'592'000; // seconds: 30 days
constexpr int kDeepest = 6;                 // levels below a scanned folder

const QSet<QString> &videoExtensions()
{
    // Lower case and without the dot, the form extensionOf() returns; an entry such as "MOV" would
    // never match.
    static const QSet<QString> set = {QStringLiteral("mov"), QStringLiteral("mp4"), QStringLiteral("m4v"),
                                      QStringLiteral("mkv"), QStringLiteral("avi"), QStringLiteral("webm")};
    return set;
}

const QSet<QString> &imageExtensions()
{
    static const QSet<QString> set = {QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                      QStringLiteral("heic"), QStringLiteral("webp"), QStringLiteral("tiff"),
                                      QStringLiteral("tif")};
    return set;
}

// The Mac's names, then the one Linux desktops give their recordings
// ("Screencast from 2026-09-01 10-00-00.webm", "Screencast_20260901_100000.webm").
const QStringList &recordingPrefixes()
{
    // Prefixes are compared with a lower-cased name, so Latin ones have to be lower case here.
    static const QStringList list = {QString::fromUtf8("屏幕录制"), QString::fromUtf8("录屏"),
                                     QStringLiteral("screen recording"), QStringLiteral("screencast")};
    return list;
}

const QStringList &screenshotPrefixes()
{
    static const QStringList list = {QString::fromUtf8("截屏"),     QString::fromUtf8("截图"),
                                     QString::fromUtf8("屏幕快照"), QStringLiteral("screenshot"),
                                     QStringLiteral("screen shot"), QStringLiteral("cleanshot")};
    return list;
}

// Bundles whose contents are never walked.
const QSet<QString> &skippedBundles()
{
    static const QSet<QString> set = {QStringLiteral("app"),       QStringLiteral("bundle"),
                                      QStringLiteral("fcpbundle"), QStringLiteral("imovielibrary"),
                                      QStringLiteral("tvlibrary"), QStringLiteral("musiclibrary"),
                                      QStringLiteral("lrlibrary")};
    return set;
}

QString extensionOf(const QString &name)
{
    // Takes the text after the last dot: "Clip.MOV" gives "mov". A name without a dot, or with its
    // only dot in front as in ".mov", gives an empty string, which is in none of the tables.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot <= 0 ? QString() : name.mid(dot + 1).toLower();
}

bool startsWithAny(const QString &lower, const QStringList &prefixes)
{
    return std::any_of(prefixes.cbegin(), prefixes.cend(),
                       [&lower](const QString &prefix) { return lower.startsWith(prefix); });
}

} // namespace

std::optional<PhotoSlimKind::Kind> classify(const QString &name, qint64 size)
{
    const QString lower = name.toLower();
    const QString ext = extensionOf(name);
    if (videoExtensions().contains(ext)) {
        // Tested before the size, so a recording is one at any size: a 5 MB "Screencast.webm" is
        // listed although a plain video that small is not, and a 3 GB one does not move to the
        // large videos.
        if (startsWithAny(lower, recordingPrefixes()))
            return PhotoSlimKind::recordings;
        if (size > kLargeVideo)
            return PhotoSlimKind::videos;
        return std::nullopt;
    }
    // A GIF counts by extension alone, even when its name starts like a screenshot.
    if (ext == QLatin1String("gif"))
        return PhotoSlimKind::gifs;
    // Both conditions are needed: without the prefix, ordinary pictures would be offered for
    // removal.
    if (imageExtensions().contains(ext) && startsWithAny(lower, screenshotPrefixes()))
        return PhotoSlimKind::screenshots;
    return std::nullopt;
}

QStringList scanFolders()
{
    // Under the names the home gives them (~/Videos on a Linux home, ~/桌面
    // on a desktop set up in Chinese).
    using platform::UserFolder;
    const QString home = FS::home();
    const platform::HostPlaces places = platform::HostPlaces::forHome(home);
    QStringList folders;
    // The order here is the order of the walk, which decides how files of equal size are listed.
    for (const UserFolder role :
         {UserFolder::desktop, UserFolder::downloads, UserFolder::pictures, UserFolder::videos, UserFolder::documents})
        folders << places.userFolder(role);
    const std::optional<QString> location = platform::ForeignDefaults::shared().string(
        QStringLiteral("com.apple.screencapture"), QStringLiteral("location"));
    if (!location)
        return folders;
    // The setting may use the short form of the home: with /home/u as home, "~/Shots/" becomes
    // "/home/u/Shots/" and cleanPath() then drops the last slash. mid(1) removes only the tilde
    // and keeps the slash that joins the two parts.
    QString path = *location;
    if (path == QLatin1String("~"))
        path = home;
    else if (path.startsWith(QLatin1String("~/")))
        path = home + path.mid(1);
    path = QDir::cleanPath(path);
    // A plain prefix test, as the setting is a path typed by the system.
    for (const QString &folder : std::as_const(folders)) {
        if (path.startsWith(folder))
            return folders;
    }
    folders << path;
    return folders;
}

ScanResult scan(const QStringList &folders, const QDateTime &now)
{
    ScanResult result;
    // Shared by all folders, because the screenshot folder can contain the others: set to "~", it
    // makes the walk meet the Desktop a second time.
    QSet<QString> seen;
    for (const QString &folder : folders) {
        ScanCoverage coverage; // unreadable folders are passed over
        StorageWalk::run(folder, coverage, [&](const WalkEntry &entry) {
            const QString name = QString::fromUtf8(entry.name);
            const QString ext = extensionOf(name);
            // Has to come before the general directory case, which would descend into the library
            // and offer its inner files one by one.
            if (entry.isDirectory() && ext == QLatin1String("photoslibrary")) {
                const QString path = entry.path();
                result.libraries << LibraryInfo{path, FS::allocatedSize(path).bytes};
                return StorageWalk::Step::pass;
            }
            // Tested on the extension before the entry's type, and before the descent, so nothing
            // inside such a bundle reaches classify().
            if (skippedBundles().contains(ext) || entry.depth > kDeepest)
                return StorageWalk::Step::pass;
            // A directory that is a volume is not entered, which keeps the scan off other mounted
            // disks.
            if (entry.isDirectory())
                return entry.isVolume() ? StorageWalk::Step::pass : StorageWalk::Step::descend;
            // Links and special files are no candidates. Paths are kept as QString, so one that is
            // not text could not be carried on to a removal.
            if (!entry.isRegular() || !entry.pathIsText())
                return StorageWalk::Step::pass;
            const QString path = entry.path();
            if (seen.contains(path))
                return StorageWalk::Step::pass;
            seen.insert(path);
            const std::optional<PhotoSlimKind::Kind> kind = classify(name, entry.logicalSize());
            if (!kind)
                return StorageWalk::Step::pass;
            SlimFile file;
            file.url = path;
            file.kind = *kind;
            file.size = entry.logicalSize();
            // A file without a date counts as modified now. Its age is then 0, so it is never
            // marked in advance.
            file.date = entry.modified().value_or(now);
            // Only these two kinds are marked in advance, and only when strictly older: the limit
            // is 2,592,000 seconds times 1000, compared in milliseconds. The constant is a qint64
            // because the product exceeds a 32-bit int. Large videos and GIFs are left for the
            // user to mark.
            file.selected = (*kind == PhotoSlimKind::screenshots || *kind == PhotoSlimKind::recordings)
                            && file.date.msecsTo(now) > kPreselectAge * 1000;
            file.snapshot = entry.snapshot();
            result.files << file;
            return StorageWalk::Step::pass;
        });
    }
    // Sorted across all folders at once; stable, so files of equal size keep the order of the
    // walk.
    std::stable_sort(result.files.begin(), result.files.end(),
                     [](const SlimFile &a, const SlimFile &b) { return a.size > b.size; });
    return result;
}

} // namespace PhotoSlim
