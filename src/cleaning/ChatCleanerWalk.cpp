// The walk over a chat application's folders and the rules that sort a file
// into a kind: the part of the chat cleaner that touches the disk. It stands
// apart from the application table and the texts, so that what only walks
// needs nothing more.
#include "cleaning/ChatCleaner.h"

#include "cleaning/ChatFileList.h"

#include "foundation/DirectoryIOBudget.h"
#include "foundation/FS.h"
#include "foundation/Task.h"
#include "platform/files/DirectoryAccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

namespace ChatCleaner {

namespace {

QSet<QString> makeSet(std::initializer_list<const char *> members)
{
    QSet<QString> set;
    for (const char *m : members)
        set.insert(QString::fromLatin1(m));
    return set;
}

// The extension sets again as one table of byte strings, for the walk's
// look-ups on raw names (built once, like the sets): the kind of each, or
// none for a skipped extension.
class ExtensionTable
{
public:
    ExtensionTable()
    {
        add(skippedExtensions(), std::nullopt);
        add(imageExtensions(), FileType::image);
        add(videoExtensions(), FileType::video);
        add(fileExtensions(), FileType::file);
    }

    // Found: whether the extension is in the table, and its kind.
    bool find(std::string_view ext, std::optional<FileType> &kind) const
    {
        const auto it = m_kinds.find(ext);
        if (it == m_kinds.end())
            return false;
        kind = it->second;
        return true;
    }

private:
    void add(const QSet<QString> &set, std::optional<FileType> kind)
    {
        for (const QString &e : set) {
            m_storage.push_back(e.toStdString());
            // The first set that names an extension decides, as when the
            // sets were asked one after another (the skipped ones first).
            m_kinds.try_emplace(m_storage.back(), kind);
        }
    }

    std::deque<std::string> m_storage; // stable addresses for the keys
    std::unordered_map<std::string_view, std::optional<FileType>> m_kinds;
};

const ExtensionTable &extensionTable()
{
    static const ExtensionTable table;
    return table;
}

void lowerAscii(char *bytes, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c >= 'A' && c <= 'Z')
            bytes[i] = char(c - 'A' + 'a');
    }
}

void lowerAscii(QByteArray &bytes)
{
    lowerAscii(bytes.data(), size_t(bytes.size()));
}

// The lower-cased path that the words below are looked for in: the path from
// the home folder on (with its leading slash), or the whole path outside the
// home. The home folder's own path is the same for every file of every chat
// folder and tells nothing of a file's kind: a home under /tmp, or a user
// named "cache" or "temp", would otherwise make every file a cache.
QByteArray wordPath(const QByteArray &native)
{
    QByteArray home = QFile::encodeName(FS::home());
    while (home.endsWith('/'))
        home.chop(1);
    QByteArray lower =
        !home.isEmpty() && native.startsWith(home) && native.size() > home.size() && native.at(home.size()) == '/'
            ? native.mid(home.size())
            : native;
    lowerAscii(lower);
    return lower;
}

// The words looked for in a file's lower-cased path when its extension alone
// does not decide its kind.
enum PathWord { imageWord, imgWord, picWord, thumbWord, cacheWord, tmpWord, tempWord };
constexpr std::string_view pathWords[] = {"/image", "/img", "/pic", "thumb", "/cache", "/tmp/", "/temp/"};
constexpr size_t longestPathWord = 6;

// The classification of a file given its lower-cased name. `contains` tells
// whether the file's lower-cased path (its wordPath) holds a PathWord, or, for
// cacheWord, whether the file lies in one of its application's cache folders;
// it is asked only when the extension alone does not decide.
template<typename Contains>
std::optional<FileType> classifyLower(std::string_view lowerName, Contains contains)
{
    std::string_view ext;
    const size_t dot = lowerName.rfind('.');
    // A name that starts with its only dot (".hidden") has no extension.
    if (dot != std::string_view::npos && dot > 0 && dot + 1 < lowerName.size())
        ext = lowerName.substr(dot + 1);
    if (!ext.empty()) {
        std::optional<FileType> kind;
        if (extensionTable().find(ext, kind))
            return kind;
    }
    if (ext == "dat" && (contains(imageWord) || contains(imgWord) || contains(picWord) || contains(thumbWord)))
        return FileType::image;
    if (contains(cacheWord) || contains(tmpWord) || contains(tempWord))
        return FileType::cache;
    return std::nullopt;
}

// One walker: fills one part of the list with what it finds.
class Walk
{
public:
    // `cacheFolders`: lower-cased names of folders whose files are all
    // caches, whatever their path holds.
    explicit Walk(const std::vector<std::string> &cacheFolders)
        : m_home(QFile::encodeName(FS::home()))
        , m_cacheFolders(cacheFolders)
    {
    }

    // A folder still to be walked: its path, the lower-cased path the words
    // are looked for in, and whether it lies in a cache folder.
    struct Job
    {
        QByteArray path;
        QByteArray lower;
        bool cache = false;
    };

    bool isCacheFolder(std::string_view lowerName) const
    {
        return std::find(m_cacheFolders.begin(), m_cacheFolders.end(), lowerName) != m_cacheFolders.end();
    }

    // Walks the folder at `job` and everything below it; with `collect`, only
    // its files are taken and its sub-folders are handed back there instead.
    void run(const Job &job, QList<Job> *collect = nullptr)
    {
        // No link anywhere between the home folder and the folder: a link
        // planted in a container's path is never walked.
        const int fd = platform::openDirectoryWithin(m_home.constData(), job.path.constData());
        if (fd < 0)
            return;
        m_lower.assign(job.lower.constData(), size_t(job.lower.size()));
        walk(fd, std::string_view(job.path.constData(), size_t(job.path.size())), job.cache, collect ? &job : nullptr,
             collect);
    }

    ChatFileList::Part take()
    {
        m_part.compact();
        return std::move(m_part);
    }

private:
    using Folder = ChatFileList::Part::Folder;

    // Room for one read of a folder's entries.
    static constexpr size_t listingBytes = 32 * 1024;

    // Folders down to this depth stay open, and keep their place in their
    // listing, while the walk is below them; a deeper folder is read whole
    // first and closed while the walk is below it, and opened again below the
    // last folder kept open when the walk comes back to it. A folder whose
    // path has grown this many bytes beyond that one stays open too. That
    // bounds the descriptors the walk holds and the paths it opens, however
    // deep the tree.
    static constexpr size_t heldDepth = 96;
    static constexpr size_t heldSpan = 2048;
    static constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

    // Which PathWords the lower-cased path of a folder holds, found out once
    // per folder as its files ask.
    struct FolderWords
    {
        unsigned known = 0; // one bit per PathWord
        unsigned held = 0;
        bool cache = false; // the folder lies in a cache folder
    };

    // A folder the walk is in: the walk keeps these on a stack of its own
    // rather than on the thread's, so a tree of any depth is walked to the
    // bottom in the same order as a recursive walk. The stack is a deque, as
    // each Folder is pointed to by those below it (and a level's entries by
    // the names of the folders below it).
    struct Level
    {
        Folder folder;
        FolderWords words;
        int fd = -1;                   // open while its entries are taken, and while below it when held
        bool held = true;              // kept open while the walk is below it
        bool listed = false;           // the whole listing is in `buffer`
        std::unique_ptr<char[]> chunk; // a held folder's room for one read
        std::vector<char> whole;       // a folder not held: its whole listing
        const char *buffer = nullptr;
        ssize_t got = 0; // bytes of listing in `buffer`
        ssize_t at = 0;  // the next entry's place in them
        size_t depth = 0;
        size_t span = 0;     // bytes of its path beyond the last held folder above
        size_t lowerEnd = 0; // m_lower's length at this folder
    };

    std::unique_ptr<char[]> takeChunk()
    {
        if (m_chunks.empty())
            return std::unique_ptr<char[]>(new char[listingBytes]);
        std::unique_ptr<char[]> chunk = std::move(m_chunks.back());
        m_chunks.pop_back();
        return chunk;
    }

    // Puts the folder open at `fd` (taken over) on the walk's stack; a folder
    // not held is read whole here. m_lower holds its lower-cased path.
    void push(std::deque<Level> &levels, int fd, Folder folder, bool cache, size_t depth, size_t span)
    {
        Level &level = levels.emplace_back();
        level.folder = folder;
        level.words.cache = cache;
        level.fd = fd;
        level.depth = depth;
        level.span = span;
        level.held = depth < heldDepth || span >= heldSpan;
        level.lowerEnd = m_lower.size();
        if (level.held) {
            level.chunk = takeChunk();
            level.buffer = level.chunk.get();
            return;
        }
        // Read directly rather than through a directory stream, which checks
        // the descriptor with two more calls per folder.
        std::unique_ptr<char[]> scratch = takeChunk();
        for (ssize_t got; (got = ::getdents64(fd, scratch.get(), listingBytes)) > 0;)
            level.whole.insert(level.whole.end(), scratch.get(), scratch.get() + got);
        m_chunks.push_back(std::move(scratch));
        level.buffer = level.whole.data();
        level.got = ssize_t(level.whole.size());
        level.listed = true;
    }

    void pop(std::deque<Level> &levels)
    {
        Level &level = levels.back();
        if (level.fd >= 0)
            ::close(level.fd);
        if (level.chunk)
            m_chunks.push_back(std::move(level.chunk));
        levels.pop_back();
        if (!levels.empty())
            m_lower.resize(levels.back().lowerEnd);
    }

    // Opens the folder of the last level again, below the last held one.
    bool reopen(std::deque<Level> &levels)
    {
        size_t anchor = levels.size() - 1;
        while (!levels[anchor].held)
            --anchor;
        m_relative.clear();
        for (size_t i = anchor + 1; i < levels.size(); ++i) {
            if (i > anchor + 1)
                m_relative.push_back('/');
            m_relative.append(levels[i].folder.name);
        }
        levels.back().fd = platform::openDirectoryBeneath(levels[anchor].fd, m_relative.c_str());
        return levels.back().fd >= 0;
    }

    // Walks the folder open at `fd` (taken over), named `name`, depth first,
    // entering each sub-folder where the listing reaches it. m_lower holds
    // its lower-cased path. With `collect`, its sub-folders are handed back
    // instead, as jobs below `job`.
    void walk(int fd, std::string_view name, bool cache, const Job *job, QList<Job> *collect)
    {
        std::deque<Level> levels;
        push(levels, fd, Folder{nullptr, name}, cache, 0, 0);
        while (!levels.empty()) {
            Level &level = levels.back();
            // Back from a sub-folder to a folder that was closed meanwhile;
            // gone or replaced since, the rest of it is left out.
            if (level.fd < 0 && !reopen(levels)) {
                pop(levels);
                continue;
            }
            if (level.at == level.got) {
                level.got = level.listed ? 0 : ::getdents64(level.fd, level.chunk.get(), listingBytes);
                level.at = 0;
                if (level.got <= 0) {
                    pop(levels);
                    continue;
                }
            }
            const auto *entry = reinterpret_cast<const dirent64 *>(level.buffer + level.at);
            level.at += entry->d_reclen;
            if (Task::isCancelled()) {
                while (!levels.empty())
                    pop(levels);
                break;
            }
            entered(levels, *entry, job, collect);
        }
    }

    // One entry of the last level's folder: a sub-folder is put on the stack
    // (or handed back), an offered file added to the part.
    void entered(std::deque<Level> &levels, const dirent64 &entry, const Job *job, QList<Job> *collect)
    {
        Level &level = levels.back();
        const int fd = level.fd;
        Folder &here = level.folder;
        FolderWords &words = level.words;
        // An entry without an inode number is a removed one (a directory
        // stream skips those too).
        if (entry.d_ino == 0)
            return;
        const char *name = entry.d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            return;
        unsigned char type = entry.d_type;
        if (type == DT_LNK || type == DT_FIFO || type == DT_SOCK || type == DT_CHR || type == DT_BLK)
            return;
        struct stat st;
        if (type == DT_UNKNOWN) {
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                return;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
            if (type == DT_LNK)
                return;
        }
        const std::string_view nameView(name);
        const size_t lowerLength = m_lower.size();
        if (type == DT_DIR) {
            m_lower.push_back('/');
            m_lower.append(nameView);
            lowerAscii(m_lower.data() + lowerLength + 1, nameView.size());
            const bool cache = words.cache || isCacheFolder(std::string_view(m_lower).substr(lowerLength + 1));
            if (collect) {
                collect->append({job->path + '/' + name, QByteArray(m_lower.data(), qsizetype(m_lower.size())), cache});
            } else {
                const int child = ::openat(fd, name, folderFlags);
                // Unreadable or replaced by a link meanwhile: left out.
                if (child >= 0) {
                    const size_t span = level.held ? nameView.size() : level.span + 1 + nameView.size();
                    const size_t depth = level.depth + 1;
                    if (!level.held) { // opened again when the walk comes back to it
                        ::close(level.fd);
                        level.fd = -1;
                    }
                    push(levels, child, Folder{&here, nameView}, cache, depth, span);
                    return; // m_lower stays the sub-folder's path while the walk is in it
                }
            }
            m_lower.resize(lowerLength);
            return;
        }
        m_lowerName.assign(nameView);
        lowerAscii(m_lowerName.data(), m_lowerName.size());
        // The file's path is the folder's, a slash and the name: a word lies
        // in the folder's path, or takes in the slash or the name and so lies
        // in the folder path's last few bytes, the slash and the name.
        m_tail.clear();
        const auto contains = [&](PathWord w) {
            if (w == cacheWord && words.cache)
                return true;
            const std::string_view word = pathWords[w];
            const unsigned bit = 1u << w;
            if (!(words.known & bit)) {
                words.known |= bit;
                if (std::string_view(m_lower).find(word) != std::string_view::npos)
                    words.held |= bit;
            }
            if (words.held & bit)
                return true;
            const size_t kept = std::min(m_lower.size(), longestPathWord - 1);
            if (m_tail.empty()) {
                m_tail.assign(m_lower, m_lower.size() - kept, kept);
                m_tail.push_back('/');
                m_tail.append(m_lowerName);
            }
            const size_t from = kept - std::min(kept, word.size() - 1);
            return std::string_view(m_tail).substr(from).find(word) != std::string_view::npos;
        };
        const std::optional<FileType> kind = classifyLower(m_lowerName, contains);
        if (!kind)
            return;
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            return;
        const qint64 allocated = qint64(st.st_blocks) * 512;
        if (allocated < 1)
            return;
        ChatFileList::Seen seen;
        seen.device = quint64(st.st_dev);
        seen.inode = quint64(st.st_ino);
        seen.logicalSize = qint64(st.st_size);
        seen.allocated = allocated;
        seen.modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        seen.type = *kind;
        m_part.add(here, nameView, seen);
    }

    QByteArray m_home; // the folder whose path is trusted as named
    const std::vector<std::string> &m_cacheFolders;
    ChatFileList::Part m_part;
    std::vector<std::unique_ptr<char[]>> m_chunks; // room for reads, kept for the next folders
    std::string m_lower;                           // the lower-cased path of the folder being listed
    std::string m_relative;                        // scratch: a folder's path below the last held one
    std::string m_lowerName;                       // scratch, kept between files to save allocations
    std::string m_tail;                            // the folder path's last bytes, a slash and the name
};

} // namespace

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
    const QByteArray lower = wordPath(QFile::encodeName(path));
    const std::string_view view(lower.constData(), size_t(lower.size()));
    const size_t slash = view.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? view : view.substr(slash + 1);
    return classifyLower(name, [view](PathWord w) { return view.find(pathWords[w]) != std::string_view::npos; });
}

ChatFileList walkRoots(const QStringList &roots, const QStringList &cacheFolders)
{
    // The walk takes a slot of the I/O budget, as every folder walk does (the
    // GUI thread walks alone, without one), and its helpers take only the
    // slots free at the start: more threads on one disk add processor time in
    // the kernel without ending the walk sooner.
    const QCoreApplication *app = QCoreApplication::instance();
    const bool holdsSlot = !app || QThread::currentThread() != app->thread();
    if (holdsSlot && !DirectoryIOBudget::shared().acquire())
        return {};
    struct GiveBack
    {
        int held;
        ~GiveBack()
        {
            for (int i = 0; i < held; ++i)
                DirectoryIOBudget::shared().release();
        }
    } giveBack{holdsSlot ? 1 : 0};

    // The upper levels are read here, one level at a time, until there are
    // enough folders to share out; those are then walked in parallel.
    std::vector<std::string> cacheNames;
    for (const QString &name : cacheFolders) {
        QByteArray lower = QFile::encodeName(name);
        lowerAscii(lower);
        cacheNames.push_back(lower.toStdString());
    }
    Walk top(cacheNames);
    QList<Walk::Job> frontier;
    for (const QString &root : roots) {
        const QByteArray native = QFile::encodeName(root);
        const QByteArray lower = wordPath(native);
        const qsizetype slash = lower.lastIndexOf('/');
        const bool cache = top.isCacheFolder(std::string_view(lower.constData() + slash + 1, lower.size() - slash - 1));
        frontier.append({native, lower, cache});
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
    ChatFileList list;
    list.adopt(top.take());

    // Every worker takes the next folder of the frontier until none is left;
    // each folder's files form a part of their own, moved into the list as
    // they are. Each helper follows this thread's task, so cancelling it
    // stops them all.
    std::mutex mutex;
    std::vector<std::pair<qsizetype, ChatFileList::Part>> parts;
    std::atomic<qsizetype> nextJob{0};
    const auto work = [&] {
        for (qsizetype index = nextJob++; index < frontier.size() && !Task::isCancelled(); index = nextJob++) {
            Walk walk(cacheNames);
            walk.run(frontier.at(index));
            ChatFileList::Part part = walk.take();
            const std::lock_guard<std::mutex> lock(mutex);
            parts.emplace_back(index, std::move(part));
        }
    };
    std::vector<std::thread> helpers;
    while (holdsSlot && qsizetype(helpers.size()) + 1 < frontier.size() && DirectoryIOBudget::shared().tryAcquire()) {
        ++giveBack.held;
        helpers.emplace_back(Task::inherit(work));
    }
    work();
    for (std::thread &helper : helpers)
        helper.join();
    // In the order of the folders, so equal sizes keep one order run to run.
    std::sort(parts.begin(), parts.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    qsizetype total = list.size();
    for (const auto &entry : parts)
        total += entry.second.size();
    list.reserve(total);
    for (auto &[index, part] : parts)
        list.adopt(std::move(part));
    list.sortLargestFirst();
    return list;
}

} // namespace ChatCleaner
