// The engine's frame: the walk check of the inputs, a preview's folder and
// its clean-up on failure, the measured outputs and the staged export.
#include "foundation/Lang.h"
#include "platform/files/DirectoryAccess.h"
#include "platform/files/FileOps.h"
#include "tools/FileWorkbench.h"
#include "tools/WorkbenchSteps.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using WalkCounters = FileWorkbench::WalkCounters;

WorkbenchFailure readFolderFailure()
{
    return WorkbenchFailure(Lang::pick("无法读取目录", "Could not read folder"));
}

// Counts one entry found by the walk: only regular files and folders pass,
// at most 20,000 entries and 2 GiB of file data in one walk. The name is
// decoded only for the failure that names it.
void countEntry(const char *name, const struct stat &st, WalkCounters &counters, const WorkbenchCancel &cancel)
{
    honourCancel(cancel);
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        throw WorkbenchFailure(Lang::pick("不处理符号链接或特殊文件：", "Links and special files are unsupported: ")
                               + QFile::decodeName(name));
    if (counters.entries >= FileWorkbench::kMaxEntries)
        throw WorkbenchFailure(
            Lang::pick("文件过多，请分批处理（最多20000项）", "Process smaller batches (up to 20,000 entries)"));
    ++counters.entries;
    if (S_ISREG(st.st_mode))
        counters.bytes += st.st_size;
    if (counters.bytes > FileWorkbench::kMaxBytes)
        throw WorkbenchFailure(Lang::pick("每批最多处理2GB，请分批操作", "Up to 2 GB per batch"));
}

// Folders down to this depth stay open while the walk is below them; deeper
// ones are closed while the walk is below them and opened again below the
// last folder kept open when it comes back, which is kept short: a folder
// whose path has grown this many bytes beyond it stays open too. That bounds
// the descriptors the walk holds and the paths it opens, however deep the tree.
constexpr size_t kHeldDepth = 96;
constexpr size_t kHeldSpan = 2048;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A folder the walk is in: its entries, read whole when it is entered, and the
// next one to count. The walk keeps these on a stack of its own rather than on
// the thread's, so a tree of any depth is walked to the bottom.
struct WalkedFolder
{
    std::vector<std::string> names;
    size_t next = 0;
    bool unreadable = false; // the listing broke off after `names`
    int fd = -1;             // open while its entries are counted, and while below it when held
    bool held = true;
    size_t depth = 0;
    size_t span = 0; // bytes of its path beyond the last held folder above
};

// The walk's stack; its folders are closed however the walk ends.
struct WalkStack
{
    std::vector<WalkedFolder> folders;
    WalkStack() = default;
    WalkStack(const WalkStack &) = delete;
    WalkStack &operator=(const WalkStack &) = delete;
    ~WalkStack()
    {
        for (const WalkedFolder &folder : folders) {
            if (folder.fd >= 0)
                close(folder.fd);
        }
    }
    void pop()
    {
        if (folders.back().fd >= 0)
            close(folders.back().fd);
        folders.pop_back();
    }
};

// Puts the folder open at `fd` (taken over) on the stack with its entries. At
// most `room` names are kept: the walk fails on the one after its last
// allowed entry, so no later name is ever counted.
void enterFolder(WalkStack &stack, int fd, size_t depth, size_t span, qint64 room)
{
    WalkedFolder &folder = stack.folders.emplace_back();
    folder.fd = fd;
    folder.depth = depth;
    folder.span = span;
    folder.held = depth < kHeldDepth || span >= kHeldSpan;
    const int listFd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    DIR *dir = listFd >= 0 ? fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            close(listFd);
        throw readFolderFailure();
    }
    for (;;) {
        errno = 0;
        const dirent *entry = readdir(dir);
        if (!entry) {
            folder.unreadable = errno != 0;
            break;
        }
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        if (qint64(folder.names.size()) >= room)
            break;
        folder.names.emplace_back(name);
    }
    closedir(dir);
}

// Opens the last folder on the stack again, below the last held one.
int reopenFolder(const WalkStack &stack)
{
    size_t anchor = stack.folders.size() - 1;
    while (!stack.folders[anchor].held)
        --anchor;
    std::string relative;
    for (size_t i = anchor + 1; i < stack.folders.size(); ++i) {
        const WalkedFolder &above = stack.folders[i - 1];
        if (i > anchor + 1)
            relative += '/';
        relative += above.names[above.next - 1];
    }
    return platform::openDirectoryBeneath(stack.folders[anchor].fd, relative.c_str());
}

// Walks the folder open at `fd` (taken over) depth first, each entry checked
// without following links and each subfolder opened relative to its parent,
// in the order of the folders' listings.
void walkFolder(int fd, WalkCounters &counters, const WorkbenchCancel &cancel)
{
    WalkStack stack;
    enterFolder(stack, fd, 0, 0, FileWorkbench::kMaxEntries - counters.entries + 1);
    while (!stack.folders.empty()) {
        WalkedFolder &folder = stack.folders.back();
        if (folder.next == folder.names.size()) {
            const bool unreadable = folder.unreadable;
            stack.pop();
            if (unreadable)
                throw readFolderFailure();
            continue;
        }
        // Back from a subfolder to a folder closed meanwhile.
        if (folder.fd < 0 && (folder.fd = reopenFolder(stack)) < 0)
            throw readFolderFailure();
        const std::string &name = folder.names[folder.next++];
        struct stat st;
        if (fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            throw WorkbenchSteps::systemFailure(errno);
        countEntry(name.c_str(), st, counters, cancel);
        if (!S_ISDIR(st.st_mode))
            continue;
        const int sub = openat(folder.fd, name.c_str(), kFolderFlags);
        if (sub < 0)
            throw readFolderFailure();
        const size_t span = folder.held ? name.size() : folder.span + 1 + name.size();
        const size_t depth = folder.depth + 1;
        if (!folder.held) { // opened again when the walk comes back to it
            close(folder.fd);
            folder.fd = -1;
        }
        enterFolder(stack, sub, depth, span, FileWorkbench::kMaxEntries - counters.entries + 1);
    }
}

void walkInput(const QUrl &url, WalkCounters &counters, const WorkbenchCancel &cancel)
{
    honourCancel(cancel);
    if (!url.isLocalFile())
        throw WorkbenchFailure(Lang::pick("仅支持本机文件", "Local files only"));
    const QByteArray path = QFile::encodeName(url.toLocalFile());
    struct stat st;
    if (lstat(path.constData(), &st) != 0)
        throw WorkbenchSteps::systemFailure(errno);
    countEntry(QFile::encodeName(WorkbenchSteps::fileName(url)).constData(), st, counters, cancel);
    if (!S_ISDIR(st.st_mode))
        return;
    const int fd = open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw readFolderFailure();
    walkFolder(fd, counters, cancel);
}

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// A new folder directly inside `parent`, 0700; a failure is the system's.
QString makePrivateFolder(const QString &parent, const QString &name)
{
    const QString path = parent + u'/' + name;
    if (mkdir(QFile::encodeName(path).constData(), 0700) != 0)
        throw WorkbenchSteps::systemFailure(errno);
    return path;
}

} // namespace

namespace WorkbenchSteps {

QString fileName(const QUrl &url)
{
    return QFileInfo(url.toLocalFile()).fileName();
}

WorkbenchFailure systemFailure(int errnum)
{
    // The common causes in the user's language; the system's own text (in
    // English) only for the rare rest, after a prefix that says what failed.
    switch (errnum) {
    case EACCES:
    case EPERM:
        return WorkbenchFailure(Lang::pick("没有权限读写这个位置", "No permission to read or write this location"));
    case EROFS:
        return WorkbenchFailure(
            Lang::pick("这个位置是只读的，请换一个文件夹", "This location is read-only; choose another folder"));
    case ENOSPC:
    case EDQUOT:
        return WorkbenchFailure(
            Lang::pick("磁盘空间不足，请清理后再试", "Not enough disk space; free some up and try again"));
    case ENOENT:
        return WorkbenchFailure(Lang::pick("文件或文件夹已不存在", "The file or folder no longer exists"));
    default:
        return WorkbenchFailure(Lang::pick("文件操作失败：", "File operation failed: ")
                                + platform::FileError{errnum}.text());
    }
}

} // namespace WorkbenchSteps

qint64 FileWorkbench::enumerateInputs(const QList<QUrl> &inputs, const WorkbenchCancel &cancel)
{
    WalkCounters counters;
    for (const QUrl &input : inputs)
        walkInput(input, counters, cancel);
    return counters.bytes;
}

void FileWorkbench::appendOutput(const QString &path, const QString &detail, QList<WorkbenchOutput> &outputs)
{
    const QUrl url = QUrl::fromLocalFile(path);
    const qint64 bytes = enumerateInputs({url});
    outputs.append({url, detail, bytes});
}

WorkbenchPreview FileWorkbench::buildPreview(const QList<QUrl> &inputs, const WorkbenchOptions &options,
                                             const QString &temporaryRoot, const WorkbenchCancel &cancel)
{
    if (inputs.isEmpty() || inputs.size() > kMaxInputs)
        throw WorkbenchFailure(Lang::pick("请添加1至50个文件或文件夹", "Add 1–50 files or folders"));
    WorkbenchPreview preview;
    preview.inputBytes = enumerateInputs(inputs, cancel);
    const QString folder = makePrivateFolder(temporaryRoot, QStringLiteral("Vantrel-Workbench-") + newUuid());
    preview.directory = QUrl::fromLocalFile(folder);
    try {
        const WorkbenchSteps::Job job{inputs, options, folder, preview.outputs, cancel};
        switch (options.operation) {
        case WorkbenchOperation::images:
            WorkbenchSteps::convertImages(job);
            break;
        case WorkbenchOperation::mergePDF:
            WorkbenchSteps::mergePDF(job);
            break;
        case WorkbenchOperation::splitPDF:
            WorkbenchSteps::splitPDF(job);
            break;
        case WorkbenchOperation::rename:
            WorkbenchSteps::renameCopies(job);
            break;
        case WorkbenchOperation::zip:
            WorkbenchSteps::zipInputs(job);
            break;
        }
        honourCancel(cancel);
    } catch (...) {
        platform::removeItem(folder);
        throw;
    }
    return preview;
}

QList<QUrl> FileWorkbench::exportTo(const WorkbenchPreview &preview, const QUrl &destination)
{
    if (!destination.isLocalFile() || !QFileInfo(destination.toLocalFile()).isDir())
        throw WorkbenchFailure(Lang::pick("请选择导出文件夹", "Choose an export folder"));
    const QString parent = QDir::cleanPath(destination.toLocalFile());
    const QString finalName = QStringLiteral("Pemmo-")
                              + QLocale(QStringLiteral("en_US_POSIX"))
                                    .toString(QDateTime::currentDateTime(), QStringLiteral("yyyyMMdd-HHmmss"))
                              + u'-' + newUuid().left(6);
    const QString staging = makePrivateFolder(parent, QStringLiteral(".Vantrel-export-") + newUuid());
    const QString final = parent + u'/' + finalName;
    QList<QUrl> exported;
    try {
        for (const WorkbenchOutput &output : preview.outputs) {
            const QString name = WorkbenchSteps::fileName(output.url);
            if (const platform::FileError error = platform::copyItem(output.url.toLocalFile(), staging + u'/' + name);
                !error.ok())
                throw WorkbenchSteps::systemFailure(error.code);
            exported << QUrl::fromLocalFile(final + u'/' + name);
        }
        if (const platform::FileError error = platform::renameNoReplace(staging, final); !error.ok())
            throw WorkbenchSteps::systemFailure(error.code);
    } catch (...) {
        platform::removeItem(staging);
        throw;
    }
    return exported;
}
