// Renamed copies and the ZIP archive. Both take the inputs as the walk check
// found them: every folder is opened relative to its parent without
// following links, so nothing that turned into a link meanwhile is read.
#include "foundation/Lang.h"
#include "foundation/ProcessOutput.h"
#include "platform/files/ArchiveLibrary.h"
#include "platform/files/FileOps.h"
#include "tools/FileWorkbench.h"
#include "tools/WorkbenchSteps.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Both steps call this before they write anything, so a bad number leaves no partial output. The
// upper bound also keeps start plus the input's index well inside an int.
void checkStart(const WorkbenchOptions &options)
{
    if (options.start < 0 || options.start > 999999)
        throw WorkbenchFailure(Lang::pick("起始编号需为0至999999", "Start number must be 0–999999"));
}

// The deleters carry the library pointer because libarchive's functions are reached through that
// table. unique_ptr skips its deleter for a null pointer, so a null library is never dereferenced
// here.
struct ArchiveFree
{
    const platform::ArchiveLibrary *library;
    void operator()(archive *writer) const { library->writeFree(writer); }
};
struct EntryFree
{
    const platform::ArchiveLibrary *library;
    void operator()(archive_entry *entry) const { library->entryFree(entry); }
};
struct DirCloser
{
    void operator()(DIR *dir) const { closedir(dir); }
};
// Closes the descriptor on every way out, exceptions included; -1 means there is nothing to close.
struct FdCloser
{
    int fd = -1;
    ~FdCloser()
    {
        if (fd >= 0)
            close(fd);
    }
};

// Packs files and folders into one archive, failing as a run of the archiving
// tool would: the library's own message, or that it could not start.
class ZipWriter
{
public:
    // Opens the archive file for writing, so a constructed writer is ready for add(). m_library is
    // initialised before m_archive, which needs it for both the writer and its deleter.
    explicit ZipWriter(const QString &path)
        : m_library(platform::archiveLibrary())
        , m_archive(m_library ? m_library->writeNew() : nullptr, ArchiveFree{m_library})
    {
        // Without the library (or its writer) the archive cannot start.
        if (!m_archive || m_library->writeSetFormatZip(m_archive.get()) != ARCHIVE_OK
            || m_library->writeZipSetCompressionDeflate(m_archive.get()) != ARCHIVE_OK)
            throw WorkbenchFailure(ProcessOutput{}.failureText());
        check(m_library->writeOpenFilename(m_archive.get(), QFile::encodeName(path).constData()));
        m_buffer.resize(1 << 20);
    }

    // The item open at `fd` (taken over), stored as `name`.
    void add(int fd, const struct stat &st, const QByteArray &name)
    {
        // Owns the descriptor from the first statement, so a failure in any later step still
        // closes it.
        FdCloser closer{fd};
        const platform::ArchiveLibrary &ar = *m_library;
        std::unique_ptr<archive_entry, EntryFree> entry(ar.entryNew(), EntryFree{m_library});
        // The trailing slash marks a folder in a ZIP, so an empty folder keeps its entry too.
        ar.entrySetPathname(entry.get(), S_ISDIR(st.st_mode) ? (name + '/').constData() : name.constData());
        ar.entrySetFiletype(entry.get(), S_ISDIR(st.st_mode) ? AE_IFDIR : AE_IFREG);
        // Only the read, write and execute bits are stored; set-id and sticky bits are dropped.
        ar.entrySetPerm(entry.get(), st.st_mode & 0777);
        ar.entrySetMtime(entry.get(), st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
        ar.entrySetSize(entry.get(), S_ISREG(st.st_mode) ? st.st_size : 0);
        check(ar.writeHeader(m_archive.get(), entry.get()));
        if (S_ISREG(st.st_mode)) {
            // Exactly the size announced in the header is written: bytes appended since the fstat
            // are left out, and a file that has shrunk ends in the EIO failure below.
            qint64 left = st.st_size;
            while (left > 0) {
                // One buffer serves the whole recursion, because only the branch for regular files
                // uses it and that branch never calls add() again.
                const ssize_t got = read(fd, m_buffer.data(), size_t(std::min<qint64>(left, m_buffer.size())));
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0)
                    throw WorkbenchSteps::systemFailure(got < 0 ? errno : EIO);
                // writeData returns a byte count or a negative status, so any negative result is
                // passed on as fatal and check() always throws.
                if (ar.writeData(m_archive.get(), m_buffer.constData(), size_t(got)) < 0)
                    check(ARCHIVE_FATAL);
                left -= got;
            }
            return;
        }
        // On success the stream takes over the descriptor; on failure it stays with the closer,
        // which closes it.
        std::unique_ptr<DIR, DirCloser> dir(fdopendir(fd));
        if (!dir)
            throw WorkbenchSteps::systemFailure(errno);
        closer.fd = -1; // the folder stream owns it now
        while (const dirent *child = readdir(dir.get())) {
            const char *childName = child->d_name;
            if (childName[0] == '.' && (childName[1] == 0 || (childName[1] == '.' && childName[2] == 0)))
                continue;
            // Opening relative to the stream's own folder keeps the walk in place even if a parent
            // is renamed. O_NOFOLLOW makes a link fail to open, and O_NONBLOCK stops a named pipe
            // from waiting for a writer before the type check refuses it.
            const int childFd = openat(dirfd(dir.get()), childName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
            struct stat childSt;
            if (childFd < 0 || fstat(childFd, &childSt) != 0) {
                // Saved first, since close() may overwrite errno.
                const int error = errno;
                if (childFd >= 0)
                    close(childFd);
                throw WorkbenchSteps::systemFailure(error);
            }
            if (!S_ISREG(childSt.st_mode) && !S_ISDIR(childSt.st_mode)) {
                close(childFd);
                throw WorkbenchFailure(
                    Lang::pick("不处理符号链接或特殊文件：", "Links and special files are unsupported: ")
                    + QFile::decodeName(childName));
            }
            // The recursive call takes over childFd. Names grow by one part per level, as in
            // "Photos", "Photos/May", "Photos/May/a.jpg", and each folder's entry precedes its
            // contents.
            add(childFd, childSt, name + '/' + childName);
        }
    }

    // Closing writes the ZIP's central directory, so it must follow the last add(). Errors at this
    // point show up only through this call, as the deleter ignores the result of its own clean-up.
    void finish() { check(m_library->writeClose(m_archive.get())); }

private:
    // Status codes fall with severity, so success and warnings pass while failed and fatal throw.
    // The failure is phrased as a launched run that exited with 1, with the library's message as
    // its error output.
    void check(int status)
    {
        if (status >= ARCHIVE_WARN)
            return;
        ProcessOutput failed;
        failed.launched = true;
        failed.status = 1;
        if (const char *message = m_library->errorString(m_archive.get()))
            failed.err = QString::fromLocal8Bit(message);
        throw WorkbenchFailure(failed.failureText());
    }

    const platform::ArchiveLibrary *m_library; // null when the module is missing: nothing is written
    std::unique_ptr<archive, ArchiveFree> m_archive;
    QByteArray m_buffer;
};

} // namespace

namespace WorkbenchSteps {

// Copies each input under the prefix and a running number, so order in the list decides the names.
// With prefix "Trip" and start 7, the second input "a.tar.gz" becomes "Trip-008.gz": only the last
// suffix is kept. Numbers are padded to three digits but not cut, so 1000 stays "1000", and no two
// copies share a name.
void renameCopies(const Job &job)
{
    const QString prefix = WorkbenchOptions::validateName(job.options.prefix);
    checkStart(job.options);
    for (qsizetype i = 0; i < job.inputs.size(); ++i) {
        honourCancel(job.cancel);
        const QString path = job.inputs[i].toLocalFile();
        const QString extension = QFileInfo(path).suffix();
        const QString name = prefix + u'-' + QString::asprintf("%03d", int(job.options.start + i))
                             + (extension.isEmpty() ? QString() : u'.' + extension);
        const QString output = job.folder + u'/' + name;
        if (const platform::FileError error = platform::copyItem(path, output); !error.ok())
            throw systemFailure(error.code);
        // Called after the copy is complete, because it walks the new item to measure its bytes.
        FileWorkbench::appendOutput(output, fileName(job.inputs[i]) + QStringLiteral(" → ") + name, job.outputs);
    }
}

// Packs all inputs into one archive, each at the top level under its own file name, and reports
// that archive as the single output.
void zipInputs(const Job &job)
{
    checkStart(job.options);
    const QString archivePath = job.folder + QStringLiteral("/Pemmo-Files.zip");
    ZipWriter writer(archivePath);
    QSet<QString> used;
    for (const QUrl &input : job.inputs) {
        honourCancel(job.cancel);
        const QString base = fileName(input);
        QString chosen = base;
        // Inputs from different folders may share a name. Comparison ignores case, and the number
        // goes in front so the extension survives: "a.txt", "A.txt", "a.txt" are stored as
        // "a.txt", "2-A.txt", "3-a.txt".
        for (int counter = 2; used.contains(chosen.toLower()); ++counter)
            chosen = QString::number(counter) + u'-' + base;
        used.insert(chosen.toLower());
        const int fd =
            open(QFile::encodeName(input.toLocalFile()).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        struct stat st;
        if (fd < 0 || fstat(fd, &st) != 0) {
            const int error = errno;
            if (fd >= 0)
                close(fd);
            throw systemFailure(error);
        }
        // Checked on the open descriptor rather than the path, so the item judged here is the very
        // one that gets packed.
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
            close(fd);
            throw WorkbenchFailure(Lang::pick("不处理符号链接或特殊文件：", "Links and special files are unsupported: ")
                                   + base);
        }
        // From here the writer owns the descriptor, so it must not be closed again in this loop.
        writer.add(fd, st, QFile::encodeName(chosen));
    }
    honourCancel(job.cancel);
    // Must come before appendOutput, which would otherwise measure an archive that is still
    // incomplete.
    writer.finish();
    FileWorkbench::appendOutput(archivePath, Lang::counted(job.inputs.size(), "%1 个入口", "%1 entry", "%1 entries"),
                                job.outputs);
}

} // namespace WorkbenchSteps
