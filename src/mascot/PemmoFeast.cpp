/*
 * Decides what becomes of one dropped path and supplies the words and symbols that go with the
 * decision. verdict() tests the path against the reasons to leave it alone and asks taste() only
 * for what remains; the taste then selects the line, the symbol and whether the item counts as
 * personal. The plan at the end pairs items with tastes by index and sums up the whole drop.
 * Checks run from the specific to the general throughout, so their order is part of the result.
 */
#include "mascot/PemmoFeast.h"

#include "foundation/AppQuit.h"
#include "foundation/DeletionProtection.h"
#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "foundation/RemoveResult.h"
#include "foundation/RunningApps.h"
#include "foundation/UserTrash.h"
#include "platform/files/FileOps.h"
#include "platform/system/HostPlaces.h"

#include <QFileInfo>

namespace PemmoFeast {

namespace {

// The comparison is exact, so the caller passes a lower-case extension without its dot. An empty
// extension matches none of the lists used here.
bool oneOf(const QString &ext, std::initializer_list<const char *> list)
{
    for (const char *item : list) {
        if (ext == QLatin1String(item))
            return true;
    }
    return false;
}

} // namespace

bool isInTrash(const QString &path)
{
    return UserTrash::isInTrash(path);
}

Taste taste(const QString &name, bool folder)
{
    const QString lower = name.toLower();
    const int dot = lower.lastIndexOf(u'.');
    // A dot in first place marks a hidden name, not an extension: ".zip" has none, while
    // "a.tar.gz" yields "gz".
    const QString ext = dot > 0 ? lower.mid(dot + 1) : QString();
    // Comes before the folder test because an installer package can itself be a directory: a
    // folder named "Tool.pkg" is an installer, not a box of files.
    if (oneOf(ext, {"dmg", "pkg", "mpkg", "iso", "xip"}))
        return Taste::installer;
    // Folders with these extensions fall through to the document and photo lists below; every
    // other folder stops here, so "holiday.png" as a folder is not a photo.
    if (folder && !oneOf(ext, {"pages", "key", "numbers", "rtfd", "photoslibrary"}))
        return Taste::folder;
    if (oneOf(ext, {"png", "jpg", "jpeg"})) {
        // Must run before the general photo list, which also holds these three extensions. The
        // name is already lower case, so "Screenshot 1.png" matches, while "my screenshot.png"
        // does not, since only the start counts.
        for (const char *start : {"截屏", "屏幕快照", "screenshot", "screen shot", "cleanshot"}) {
            if (lower.startsWith(QString::fromUtf8(start)))
                return Taste::screenshot;
        }
    }
    if (oneOf(ext, {"png", "jpg", "jpeg", "heic", "heif", "gif", "webp", "tiff", "raw", "cr2", "nef", "dng",
                    "photoslibrary"}))
        return Taste::photo;
    if (oneOf(ext, {"mov", "mp4", "m4v", "mkv", "avi", "webm", "flv"}))
        return Taste::video;
    if (oneOf(ext, {"zip", "rar", "7z", "tar", "gz", "tgz", "bz2", "xz"}))
        return Taste::archive;
    if (oneOf(ext, {"pdf", "doc", "docx", "pages", "key", "numbers", "xls", "xlsx", "ppt", "pptx", "txt", "md", "rtf",
                    "rtfd", "csv"}))
        return Taste::document;
    return Taste::other;
}

Verdict verdict(const QString &path, bool isDirectory)
{
    // An application: a bundle, or on a Linux home a desktop entry, which
    // the uninstaller takes there.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Tested first, so an application is reported as one even when it lies in a protected place or
    // in the Trash. A desktop entry counts only where the home follows the XDG layout; elsewhere
    // it goes on as an ordinary file.
    if (suffix == QLatin1String("app")
        || (suffix == QLatin1String("desktop") && platform::HostPlaces::forHome(FS::home()).isXdg()))
        return {Verdict::Kind::app};
    // Protection outranks the Trash test: an item that meets both conditions is refused as
    // protected.
    if (DeletionEngine::isProtected(path, DeletionEngine::userExclusions()) || platform::isMountPoint(path))
        return {Verdict::Kind::protectedItem};
    if (isInTrash(path))
        return {Verdict::Kind::inTrash};
    return {Verdict::Kind::eat, taste(QFileInfo(path).fileName(), isDirectory)};
}

QString refusalLine(Verdict verdict)
{
    switch (verdict.kind) {
    case Verdict::Kind::app:
        return Lang::pick("整只 App 要连残留一起吃，带你去卸载",
                          "A whole app goes with its leftovers — off to Uninstall");
    case Verdict::Kind::protectedItem:
        return Lang::pick("这个可不能吃，Mac 自己要用的", "Can't eat that, your Mac needs it");
    case Verdict::Kind::inTrash:
        return Lang::pick("已经在废纸篓里啦，清空废纸篓我才算吃到",
                          "That's already in the Trash — empty it and I'll eat it");
    case Verdict::Kind::eat:
        break;
    }
    return {};
}

QString tasteLine(Taste taste, qint64 bytes, int count)
{
    // Size outranks number, and number outranks taste. Three items of 1,000,000,000 bytes together
    // get the huge bite, three small ones get the counted line, and so the taste lines are reached
    // only by a single item below the limit.
    if (bytes > 999'999'999)
        return Lang::pick("好大一口……嚼嚼嚼，好撑", "Huge bite… chew chew, so full");
    if (count >= 2)
        return Lang::pick(QStringLiteral("一口气 %1 样，嚼嚼嚼～"), QStringLiteral("%1 at once, chew chew~"))
            .arg(count);
    switch (taste) {
    case Taste::installer:
        return Lang::pick("嘎嘣脆！装完就没用的包装盒", "Crunchy! Empty boxes after install");
    case Taste::screenshot:
        return Lang::pick("咔嚓咔嚓，截图脆脆的", "Crunch crunch, screenshots are crispy");
    case Taste::photo:
        return Lang::pick("这张照片……我替你收好在废纸篓里", "This photo… I'll keep it in the Trash for you");
    case Taste::video:
        return Lang::pick("视频好有嚼劲", "Videos are chewy");
    case Taste::archive:
        return Lang::pick("压缩饼干，很顶饱", "Compressed biscuits, very filling");
    case Taste::document:
        return Lang::pick("纸做的，有点干，咽下去啦", "Papery and dry, but down it goes");
    case Taste::folder:
        return Lang::pick("一整盒！慢慢吃", "A whole box! Eating slowly");
    case Taste::other:
        break;
    }
    return Lang::pick("嚼嚼嚼～", "Chew chew~");
}

QString symbol(Taste taste)
{
    switch (taste) {
    case Taste::installer:
        return QStringLiteral("opticaldiscdrive.fill");
    case Taste::screenshot:
        return QStringLiteral("camera.viewfinder");
    case Taste::photo:
        return QStringLiteral("photo.fill");
    case Taste::video:
        return QStringLiteral("film.fill");
    case Taste::archive:
        return QStringLiteral("doc.zipper");
    case Taste::document:
        return QStringLiteral("doc.text.fill");
    case Taste::folder:
        return QStringLiteral("folder.fill");
    case Taste::other:
        break;
    }
    return QStringLiteral("doc.fill");
}

bool isPersonal(Taste taste)
{
    return taste == Taste::photo || taste == Taste::video || taste == Taste::document || taste == Taste::folder;
}

QString mealTitle(const QList<FileItem> &items)
{
    const QString name = items.isEmpty() ? QString() : QFileInfo(items.first().url).fileName();
    const qsizetype count = items.size();
    // An empty list also ends here and gives the bare prefix without a name.
    if (count <= 1)
        return Lang::pick(QStringLiteral("喂Pemmo：") + name, QStringLiteral("Fed Pemmo: ") + name);
    // The Chinese title counts the whole meal and the English one only the rest, hence count and
    // count - 1.
    return Lang::pick(QStringLiteral("喂Pemmo：%1 等 %2 项").arg(name).arg(count),
                      QStringLiteral("Fed Pemmo: %1 + %2 more").arg(name).arg(count - 1));
}

QString resultSummary(const RemoveResult &result)
{
    return result.summary();
}

bool isAppRunning(const QString &appPath)
{
    return !RunningApps::instancesOf(appPath).isEmpty();
}

QFuture<bool> quitRunningApps(const QString &appPath, QObject *context)
{
    // The lookup is passed as a function so that it can be repeated and see which instances are
    // left. It holds its own copy of the path, since it may run after this call has returned.
    return AppQuit::quit([appPath] { return RunningApps::instancesOf(appPath); }, AppQuit::Pace{20, 150}, context);
}

} // namespace PemmoFeast

PemmoFeast::Taste PemmoFeastPlan::mainTaste() const
{
    PemmoFeast::Taste taste = PemmoFeast::Taste::other;
    // Starting below zero lets an empty file win over the default: a single item of 0 bytes still
    // gives its own taste. The strict comparison keeps the earlier of two equal sizes.
    qint64 largest = -1;
    for (qsizetype i = 0; i < items.size() && i < tastes.size(); ++i) {
        if (items[i].size > largest) {
            largest = items[i].size;
            taste = tastes[i];
        }
    }
    return taste;
}

qint64 PemmoFeastPlan::totalBytes() const
{
    qint64 total = 0;
    for (const FileItem &item : items)
        total += item.size;
    return total;
}

bool PemmoFeastPlan::hasPersonalFiles() const
{
    // An empty plan gives false.
    return std::any_of(tastes.begin(), tastes.end(), PemmoFeast::isPersonal);
}
