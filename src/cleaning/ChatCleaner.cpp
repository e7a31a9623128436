#include "cleaning/ChatCleaner.h"

#include "foundation/FS.h"
#include "foundation/InstalledAppIndex.h"
#include "foundation/Lang.h"
#include "foundation/Task.h"
#include "platform/DirectoryAccess.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtConcurrent>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace ChatCleaner {

namespace {

QSet<QString> makeSet(std::initializer_list<const char *> members)
{
    QSet<QString> set;
    for (const char *m : members)
        set.insert(QString::fromLatin1(m));
    return set;
}

// The extension sets again as byte strings, for the walk's look-ups on raw
// names (built once, like the sets).
struct ByteSets
{
    QSet<QByteArray> skipped, image, video, file;
    ByteSets()
    {
        for (const QString &e : skippedExtensions())
            skipped.insert(e.toLatin1());
        for (const QString &e : imageExtensions())
            image.insert(e.toLatin1());
        for (const QString &e : videoExtensions())
            video.insert(e.toLatin1());
        for (const QString &e : fileExtensions())
            file.insert(e.toLatin1());
    }
};

const ByteSets &byteSets()
{
    static const ByteSets sets;
    return sets;
}

void lowerAscii(QByteArray &bytes)
{
    for (char &c : bytes) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
}

// The classification of a path given as bytes. `name` is the last component;
// `lowerPath` is called for the full lower-cased path only when the
// extension alone does not decide.
template<typename LowerPath>
std::optional<FileType> classifyBytes(std::string_view name, LowerPath lowerPath)
{
    QByteArray ext;
    const size_t dot = name.rfind('.');
    // A name that starts with its only dot (".hidden") has no extension.
    if (dot != std::string_view::npos && dot > 0 && dot + 1 < name.size()) {
        ext = QByteArray(name.data() + dot + 1, qsizetype(name.size() - dot - 1));
        lowerAscii(ext);
    }
    const ByteSets &sets = byteSets();
    if (!ext.isEmpty()) {
        if (sets.skipped.contains(ext))
            return std::nullopt;
        if (sets.image.contains(ext))
            return FileType::image;
        if (sets.video.contains(ext))
            return FileType::video;
        if (sets.file.contains(ext))
            return FileType::file;
    }
    const QByteArray path = lowerPath();
    if (ext == "dat"
        && (path.contains("/image") || path.contains("/img") || path.contains("/pic") || path.contains("thumb")))
        return FileType::image;
    if (path.contains("/cache") || path.contains("/tmp/") || path.contains("/temp/"))
        return FileType::cache;
    return std::nullopt;
}

QDateTime fromTimespec(const struct timespec &ts)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000, Qt::UTC);
}

// One walk: ids come from one random base and a counter, so a scan of many
// thousands of files asks the system for randomness once.
class Walk
{
public:
    Walk()
        : m_home(QFile::encodeName(FS::home()))
    {
        QRandomGenerator::system()->fillRange(m_base, 2);
    }

    // A folder still to be walked: its path and lower-cased path.
    struct Job
    {
        QByteArray path;
        QByteArray lower;
    };

    // Walks the folder at `job` and everything below it; with `collect`, only
    // its files are taken and its sub-folders are handed back there instead.
    void run(const Job &job, QList<Job> *collect = nullptr)
    {
        // No link anywhere between the home folder and the folder: a link
        // planted in a container's path is never walked.
        const int fd = platform::openDirectoryWithin(m_home.constData(), job.path.constData());
        if (fd < 0)
            return;
        folder(fd, job.path, job.lower, collect);
    }

    QList<ChatFile> take() { return std::move(m_files); }

private:
    // Lists the folder open at `fd` (and closes it), entering sub-folders
    // depth first. `path` and `lower` are its path and the lower-cased path.
    void folder(int fd, const QByteArray &path, const QByteArray &lower, QList<Job> *collect = nullptr)
    {
        DIR *dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return;
        }
        const int dfd = ::dirfd(dir);
        while (const dirent *entry = ::readdir(dir)) {
            if (Task::isCancelled())
                break;
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            unsigned char type = entry->d_type;
            if (type == DT_LNK || type == DT_FIFO || type == DT_SOCK || type == DT_CHR || type == DT_BLK)
                continue;
            struct stat st;
            if (type == DT_UNKNOWN) {
                if (::fstatat(dfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
                if (type == DT_LNK)
                    continue;
            }
            const std::string_view nameView(name);
            if (type == DT_DIR && collect) {
                QByteArray childLower(name, qsizetype(nameView.size()));
                lowerAscii(childLower);
                collect->append({path + '/' + name, lower + '/' + childLower});
                continue;
            }
            if (type == DT_DIR) {
                const int child = ::openat(dfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (child < 0)
                    continue; // unreadable or replaced by a link meanwhile
                QByteArray childLower(name, qsizetype(nameView.size()));
                lowerAscii(childLower);
                folder(child, path + '/' + name, lower + '/' + childLower);
                continue;
            }
            const std::optional<FileType> kind = classifyBytes(nameView, [&] {
                QByteArray lowerName(name, qsizetype(nameView.size()));
                lowerAscii(lowerName);
                return lower + '/' + lowerName;
            });
            if (!kind)
                continue;
            if (::fstatat(dfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
                continue;
            const qint64 allocated = qint64(st.st_blocks) * 512;
            if (allocated < 1)
                continue;
            ChatFile file;
            file.id = QUuid::fromRfc4122(idBytes(++m_counter));
            file.url = QFile::decodeName(path + '/' + name);
            file.size = allocated;
            file.date = fromTimespec(st.st_mtim);
            file.type = *kind;
            FileSnapshot snapshot;
            snapshot.device = quint64(st.st_dev);
            snapshot.inode = quint64(st.st_ino);
            snapshot.logicalSize = qint64(st.st_size);
            snapshot.modified = file.date;
            file.snapshot = snapshot;
            m_files.append(std::move(file));
        }
        ::closedir(dir);
    }

    QByteArray idBytes(quint64 counter) const
    {
        quint64 words[2] = {m_base[0], m_base[1] ^ counter};
        QByteArray bytes(reinterpret_cast<const char *>(words), sizeof words);
        // A random (version 4) UUID.
        bytes[6] = char((bytes[6] & 0x0f) | 0x40);
        bytes[8] = char((bytes[8] & 0x3f) | 0x80);
        return bytes;
    }

    quint64 m_base[2] = {0, 0};
    QByteArray m_home; // the folder whose path is trusted as named
    quint64 m_counter = 0;
    QList<ChatFile> m_files;
};

} // namespace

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
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

QString container(const QString &id, const QString &path)
{
    return FS::userLibrary(QStringLiteral("Containers/") + id + QStringLiteral("/Data/") + path);
}

QList<ChatApp> apps()
{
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

std::optional<ChatApp> app(const QString &id)
{
    for (const ChatApp &candidate : apps()) {
        if (candidate.id == id)
            return candidate;
    }
    return std::nullopt;
}

const QSet<QString> &skippedExtensions()
{
    static const QSet<QString> set =
        makeSet({"db", "sqlite", "sqlite3", "db-wal", "db-shm", "wal", "shm", "plist", "json", "dylib", "lock"});
    return set;
}

const QSet<QString> &imageExtensions()
{
    static const QSet<QString> set = makeSet({"jpg", "jpeg", "png", "gif", "heic", "webp", "bmp", "tiff", "pic"});
    return set;
}

const QSet<QString> &videoExtensions()
{
    static const QSet<QString> set = makeSet({"mp4", "mov", "m4v", "avi", "mkv", "3gp", "flv", "webm"});
    return set;
}

const QSet<QString> &fileExtensions()
{
    static const QSet<QString> set = makeSet({"pdf", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "zip",   "rar",
                                              "7z",  "dmg", "pkg",  "apk", "txt",  "csv", "key",  "pages", "numbers",
                                              "psd", "ai",  "mp3",  "wav", "m4a",  "exe", "iso",  "tar",   "gz"});
    return set;
}

std::optional<FileType> classify(const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    const qsizetype slash = bytes.lastIndexOf('/');
    const QByteArray name = bytes.mid(slash + 1);
    return classifyBytes(std::string_view(name.constData(), size_t(name.size())), [&] {
        QByteArray lower = bytes;
        lowerAscii(lower);
        return lower;
    });
}

QList<ChatFile> scanRoots(const QStringList &roots)
{
    // The upper levels are read here, one level at a time, until there are
    // enough folders to share out; those are then walked in parallel.
    Walk top;
    QList<Walk::Job> frontier;
    for (const QString &root : roots) {
        const QByteArray native = QFile::encodeName(root);
        QByteArray lower = native;
        lowerAscii(lower);
        frontier.append({native, lower});
    }
    bool first = true;
    for (int level = 0; level < 8 && !frontier.isEmpty() && (first || frontier.size() < 32); ++level) {
        first = false;
        QList<Walk::Job> next;
        for (const Walk::Job &job : std::as_const(frontier)) {
            if (!Task::isCancelled())
                top.run(job, &next);
        }
        frontier = std::move(next);
    }
    if (Task::isCancelled())
        frontier.clear();
    QList<ChatFile> files = top.take();
    // Each worker follows this thread's task, so cancelling it stops them all.
    const std::function<QList<ChatFile>(const Walk::Job &)> walkOne = Task::inherit([](const Walk::Job &job) {
        Walk walk;
        walk.run(job);
        return walk.take();
    });
    const QList<QList<ChatFile>> parts = QtConcurrent::blockingMapped<QList<QList<ChatFile>>>(frontier, walkOne);
    for (const QList<ChatFile> &part : parts)
        files += part;
    std::sort(files.begin(), files.end(), [](const ChatFile &a, const ChatFile &b) { return a.size > b.size; });
    return files;
}

QList<ChatFile> scan(const ChatApp &app)
{
    return scanRoots(app.roots);
}

bool isPresent(const ChatApp &app)
{
    if (!InstalledAppIndex::applicationPath(app.id).isEmpty())
        return true;
    for (const QString &root : app.roots) {
        struct stat st;
        if (::lstat(QFile::encodeName(root).constData(), &st) == 0)
            return true;
    }
    return false;
}

} // namespace ChatCleaner
