/*
 * Holds the fixed table of chat applications and the texts of the file kinds, and joins them to
 * the walk. A caller gets an application from homeApps, which picks a table by the layout of the
 * home, or from app, which searches both tables by identifier. Its roots and cache folders then go
 * through scan and scanRoots to walkRoots, whose compact list becomes rows. Nothing is cached
 * here, so a changed language or home shows in the next call.
 */
#include "cleaning/ChatCleaner.h"

#include "cleaning/ChatFileList.h"

#include "foundation/FS.h"
#include "foundation/InstalledAppIndex.h"
#include "foundation/Lang.h"
#include "platform/system/HostPlaces.h"

#include <QFile>

#include <sys/stat.h>

// The walk and the file kinds live in ChatCleanerWalk.cpp.
namespace ChatCleaner {

// With no default case, a compiler that checks enum switches can point out a new kind that has no
// text yet. A value outside the enum falls through to an empty string.
QString rawValue(FileType type)
{
    switch (type) {
    case FileType::image:
        return QStringLiteral("image");
    case FileType::video:
        return QStringLiteral("video");
    case FileType::file:
        return QStringLiteral("file");
    case FileType::cache:
        return QStringLiteral("cache");
    }
    return {};
}

// Compares with what rawValue returns for each kind, so the two directions cannot drift apart. The
// match is exact: "image" gives a kind, "Image" gives none.
std::optional<FileType> fileTypeFromRaw(const QString &raw)
{
    for (FileType type : allFileTypes) {
        if (rawValue(type) == raw)
            return type;
    }
    return std::nullopt;
}

QString title(FileType type)
{
    switch (type) {
    case FileType::image:
        return Lang::pick("图片", "Images");
    case FileType::video:
        return Lang::pick("视频", "Videos");
    case FileType::file:
        return Lang::pick("文件", "Files");
    case FileType::cache:
        return Lang::pick("缓存", "Caches");
    }
    return {};
}

QString symbol(FileType type)
{
    switch (type) {
    case FileType::image:
        return QStringLiteral("photo.fill");
    case FileType::video:
        return QStringLiteral("video.fill");
    case FileType::file:
        return QStringLiteral("doc.fill");
    case FileType::cache:
        return QStringLiteral("archivebox.fill");
    }
    return {};
}

QDateTime distantPast()
{
    // A valid date rather than a null one, so ordinary date comparisons place it first; UTC makes
    // it the same instant in every time zone.
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

// The parts are joined as given, so `path` must not start with a slash: "com.tencent.qq" and
// "Library/Caches" give Containers/com.tencent.qq/Data/Library/Caches in the user's Library.
QString container(const QString &id, const QString &path)
{
    return FS::userLibrary(QStringLiteral("Containers/") + id + QStringLiteral("/Data/") + path);
}

namespace {

// The chat applications of a Linux home, each with its data folder there.
QList<ChatApp> hostApps(const platform::HostPlaces &places)
{
    QList<ChatApp> found;
    for (const platform::ChatPlaces &chat : places.chats()) {
        const QString name = chat.name == QLatin1String("WeChat") ? Lang::pick("微信", "WeChat") : chat.name;
        found.append(
            {chat.ownerIds.value(0), name, QStringList{chat.dataRoot} + chat.receivedFiles, chat.cacheFolders});
    }
    return found;
}

} // namespace

// An application's roots must not lie inside one another: walkRoots starts a job for each root
// without looking for overlap, and would walk a nested one twice.
QList<ChatApp> apps()
{
    // Lower-cased, this path holds the word "/cache", so a file here whose extension is in no set
    // counts as a cache; a .jpg is still an image, as the extension is asked first.
    const QString caches = QStringLiteral("Library/Caches");
    return {
        {QStringLiteral("com.tencent.xinWeChat"),
         Lang::pick("微信", "WeChat"),
         {container(QStringLiteral("com.tencent.xinWeChat"),
                    QStringLiteral("Library/Application Support/com.tencent.xinWeChat")),
          container(QStringLiteral("com.tencent.xinWeChat"), QStringLiteral("Documents/xwechat_files")),
          container(QStringLiteral("com.tencent.xinWeChat"), caches)}},
        {QStringLiteral("com.tencent.qq"),
         QStringLiteral("QQ"),
         {container(QStringLiteral("com.tencent.qq"), QStringLiteral("Library/Application Support/QQ")),
          container(QStringLiteral("com.tencent.qq"), caches)}},
        {QStringLiteral("com.tencent.WeWorkMac"),
         Lang::pick("企业微信", "WeCom"),
         {container(QStringLiteral("com.tencent.WeWorkMac"), QStringLiteral("Library/Application Support/WXWork")),
          container(QStringLiteral("com.tencent.WeWorkMac"), QStringLiteral("Documents")),
          container(QStringLiteral("com.tencent.WeWorkMac"), caches)}},
        {QStringLiteral("com.alibaba.DingTalkMac"),
         Lang::pick("钉钉", "DingTalk"),
         {container(QStringLiteral("com.alibaba.DingTalkMac"),
                    QStringLiteral("Library/Application Support/DingTalkMac")),
          container(QStringLiteral("com.alibaba.DingTalkMac"), caches)}},
        {QStringLiteral("com.bytedance.macos.feishu"),
         Lang::pick("飞书", "Feishu"),
         {container(QStringLiteral("com.bytedance.macos.feishu"),
                    QStringLiteral("Library/Application Support/LarkShell")),
          container(QStringLiteral("com.bytedance.macos.feishu"), caches)}},
        {QStringLiteral("com.bytedance.lark"),
         QStringLiteral("Lark"),
         {FS::userLibrary(QStringLiteral("Application Support/LarkShell")),
          FS::userLibrary(QStringLiteral("Caches/com.bytedance.lark"))}},
        {QStringLiteral("ru.keepcoder.Telegram"),
         QStringLiteral("Telegram"),
         {FS::userLibrary(QStringLiteral("Group Containers/6N38VWS5BX.ru.keepcoder.Telegram"))}},
    };
}

QList<ChatApp> homeApps()
{
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    return places.isXdg() ? hostApps(places) : apps();
}

std::optional<ChatApp> app(const QString &id)
{
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    // The fixed table comes first whatever the layout of the home, so an identifier found in both
    // gives the entry from apps().
    for (const QList<ChatApp> &table : {apps(), hostApps(places)}) {
        for (const ChatApp &candidate : table) {
            if (candidate.id == id)
                return candidate;
        }
    }
    return std::nullopt;
}

QList<ChatFile> scanRoots(const QStringList &roots, const QStringList &cacheFolders)
{
    return walkRoots(roots, cacheFolders).toFiles();
}

QList<ChatFile> scan(const ChatApp &app)
{
    return scanRoots(app.roots, app.cacheFolders);
}

bool isPresent(const ChatApp &app)
{
    if (!InstalledAppIndex::applicationPath(app.id).isEmpty())
        return true;
    // Data left behind by a removed application is enough. lstat does not follow a final link, so
    // a root that is a dangling link counts as present too.
    for (const QString &root : app.roots) {
        struct stat st;
        if (::lstat(QFile::encodeName(root).constData(), &st) == 0)
            return true;
    }
    return false;
}

} // namespace ChatCleaner
