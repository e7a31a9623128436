#include "platform/files/Trash.h"
#include "platform/files/FileOps.h"
#include "support/DeepTree.h"
#include "support/ScratchMount.h"
#include "support/TempHome.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool sameDevice(const QString &a, const QString &b)
{
    struct stat sa, sb;
    return stat(QFile::encodeName(a).constData(), &sa) == 0 && stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev;
}

// Sets or clears the immutable flag; false where the file system has none.
bool setImmutable(const QString &path, bool on)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int flags = 0;
    bool ok = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0)
        close(fd);
    return ok;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(Trash, FreeNamesCountUpBeforeTheExtension)
{
    TempHome home;
    const platform::Trash trash = platform::Trash::forHome(home.path());
    const QString root = home.filePath(".Trash");
    struct Case
    {
        const char *name;
        QStringList existing; // "@name": a dangling link
        QStringList expected; // successive choices within one call
    } cases[] = {
        {"report.pdf", {}, {"report.pdf", "report 2.pdf", "report 3.pdf"}},
        {"report.pdf", {"report.pdf", "report 3.pdf"}, {"report 2.pdf", "report 4.pdf", "report 5.pdf"}},
        {"archive", {}, {"archive", "archive 2", "archive 3"}},
        {"archive.tar.gz", {}, {"archive.tar.gz", "archive.tar 2.gz", "archive.tar 3.gz"}},
        {".hidden", {".hidden"}, {".hidden 2", ".hidden 3", ".hidden 4"}},
        {"gone.txt", {"@gone.txt", "@gone 2.txt"}, {"gone 3.txt", "gone 4.txt"}},
    };
    // The same names with and without a memory of where the search stopped.
    for (const bool remembered : {false, true}) {
        for (const Case &c : cases) {
            QDir(root).removeRecursively();
            QDir().mkpath(root);
            for (const QString &e : c.existing) {
                if (e.startsWith('@'))
                    ASSERT_TRUE(QFile::link(home.filePath("nowhere"), root + "/" + e.mid(1)));
                else
                    home.makeFile(".Trash/" + e);
            }
            platform::Trash::NameMemory memory;
            QSet<QString> taken;
            for (const QString &expected : c.expected) {
                const platform::TrashName chosen =
                    trash.freeName(QString::fromUtf8(c.name), taken, remembered ? &memory : nullptr);
                EXPECT_TRUE(chosen.error.ok());
                EXPECT_EQ(chosen.location, root + "/" + expected) << c.name << " remembered " << remembered;
                taken.insert(chosen.location);
            }
        }
    }
}

// Within a run the numbered search goes on where it stopped, so numbers only
// grow; the plain name is still taken first whenever it is free.
TEST(Trash, ANameMemoryGoesOnWhereTheSearchStopped)
{
    TempHome home;
    const platform::Trash trash = platform::Trash::forHome(home.path());
    platform::Trash::NameMemory memory;
    QStringList chosen;
    for (int i = 0; i < 4; ++i)
        chosen.append(trash.moveItem(home.makeFile(QStringLiteral("D%1/report.pdf").arg(i)), &memory).location);
    EXPECT_EQ(chosen, QStringList({home.filePath(".Trash/report.pdf"), home.filePath(".Trash/report 2.pdf"),
                                   home.filePath(".Trash/report 3.pdf"), home.filePath(".Trash/report 4.pdf")}));

    QFile::remove(home.filePath(".Trash/report.pdf"));
    QFile::remove(home.filePath(".Trash/report 2.pdf"));
    EXPECT_EQ(trash.moveItem(home.makeFile("E/report.pdf"), &memory).location, home.filePath(".Trash/report.pdf"));
    EXPECT_EQ(trash.moveItem(home.makeFile("F/report.pdf"), &memory).location, home.filePath(".Trash/report 5.pdf"));
    // Other names keep their own count; without the memory the search starts over.
    EXPECT_EQ(trash.moveItem(home.makeFile("G/notes"), &memory).location, home.filePath(".Trash/notes"));
    EXPECT_EQ(trash.moveItem(home.makeFile("H/report.pdf")).location, home.filePath(".Trash/report 2.pdf"));

    // A Trash folder removed in the middle of the run is made again.
    QDir(home.filePath(".Trash")).removeRecursively();
    EXPECT_EQ(trash.moveItem(home.makeFile("I/notes"), &memory).location, home.filePath(".Trash/notes"));
    EXPECT_TRUE(trash.moveItem(home.filePath("I/notes"), &memory).error.isMissing());
}

// A Trash that is a plain file, or a folder this user cannot search, ends the
// search at once with the error (no endless counting); so does running out of
// numbers.
TEST(Trash, AnUnusableTrashEndsTheSearch)
{
    TempHome home;
    const platform::Trash trash = platform::Trash::forHome(home.path());
    const QString file = home.makeFile("Downloads/a.txt", 3);

    QDir(home.filePath(".Trash")).removeRecursively();
    home.makeFile(".Trash", 1); // a plain file
    EXPECT_EQ(trash.freeName("a.txt", {}, nullptr).error.code, ENOTDIR);
    EXPECT_EQ(trash.ensureRoot().code, ENOTDIR);
    const platform::TrashMove onFile = trash.moveItem(file);
    EXPECT_EQ(onFile.error.code, ENOTDIR);
    EXPECT_TRUE(onFile.trashFault);
    EXPECT_TRUE(onFile.location.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(file));

    // Every number taken.
    QFile::remove(home.filePath(".Trash"));
    home.makeFile(".Trash/a.txt");
    QSet<QString> taken;
    for (int n = 2; n <= platform::Trash::maxNameNumber; ++n)
        taken.insert(home.filePath(QStringLiteral(".Trash/a %1.txt").arg(n)));
    const platform::TrashName none = trash.freeName("a.txt", taken, nullptr);
    EXPECT_EQ(none.error.code, EEXIST);
    EXPECT_TRUE(none.location.isEmpty());

    // A Trash owned by root and private to it, seen by an ordinary user.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to drop to another user";
    openUp(home.path());
    chmod(QFile::encodeName(home.filePath("Downloads")).constData(), 0777);
    chmod(QFile::encodeName(home.filePath(".Trash")).constData(), 0700);
    const std::optional<QByteArray> seen = runUnprivileged([&] {
        const platform::TrashMove moved = trash.moveItem(file);
        return QByteArray::number(trash.freeName("a.txt", {}, nullptr).error.code) + ' '
               + QByteArray::number(moved.error.code) + ' ' + QByteArray::number(moved.trashFault);
    });
    if (!seen)
        GTEST_SKIP() << "cannot run as another user here";
    EXPECT_EQ(*seen, QByteArray::number(EACCES) + ' ' + QByteArray::number(EACCES) + " 1");
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST(Trash, MovesUnderFreeNamesAndNeverReplaces)
{
    TempHome home;
    const platform::Trash trash = platform::Trash::forHome(home.path());
    home.makeFile(".Trash/report.pdf", 1);
    const QString a = home.makeFile("A/report.pdf", 2);
    const QString b = home.makeFile("B/report.pdf", 3);
    const QString dir = home.makeDir("C/archive");
    home.makeFile("C/archive/inner.txt", 4);

    const platform::TrashMove ma = trash.moveItem(a);
    const platform::TrashMove mb = trash.moveItem(b);
    const platform::TrashMove mc = trash.moveItem(dir);
    ASSERT_TRUE(ma.error.ok() && mb.error.ok() && mc.error.ok());
    EXPECT_EQ(ma.location, home.filePath(".Trash/report 2.pdf"));
    EXPECT_EQ(mb.location, home.filePath(".Trash/report 3.pdf"));
    EXPECT_EQ(mc.location, home.filePath(".Trash/archive"));
    EXPECT_EQ(readAll(home.filePath(".Trash/report.pdf")).size(), 1); // untouched
    EXPECT_EQ(readAll(mb.location).size(), 3);
    EXPECT_EQ(readAll(mc.location + "/inner.txt").size(), 4);
    EXPECT_FALSE(QFileInfo::exists(a));

    const platform::TrashMove gone = trash.moveItem(a);
    EXPECT_TRUE(gone.error.isMissing());
    EXPECT_TRUE(gone.location.isEmpty());
}

TEST(Trash, CreatesAMissingTrashPrivateToTheUser)
{
    TempHome home;
    QDir(home.filePath(".Trash")).removeRecursively();
    const QString file = home.makeFile("Downloads/a.zip", 5);
    const platform::TrashMove moved = platform::Trash::forHome(home.path()).moveItem(file);
    ASSERT_TRUE(moved.error.ok()) << moved.error.text().toStdString();
    struct stat st;
    ASSERT_EQ(stat(QFile::encodeName(home.filePath(".Trash")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Trash, MovesAcrossDevicesByCopyAndRemove)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/vesk-trash-XXXXXX"));
    TempHome home;
    struct stat a, b;
    if (!other.isValid() || stat("/dev/shm", &a) != 0 || stat(QFile::encodeName(home.path()).constData(), &b) != 0
        || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second device to move from";

    // A folder with a file, a subfolder and a link pointing out of it.
    const QString src = other.filePath("bundle");
    QDir().mkpath(src + "/sub");
    QFile f(src + "/sub/data.bin");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(70000, 'q'));
    f.close();
    ASSERT_TRUE(QFile::link(home.path(), src + "/outside"));
    home.makeFile(".Trash/bundle"); // the first name is taken

    const platform::TrashMove moved = platform::Trash::forHome(home.path()).moveItem(src);
    ASSERT_TRUE(moved.error.ok()) << moved.error.text().toStdString();
    EXPECT_EQ(moved.location, home.filePath(".Trash/bundle 2"));
    EXPECT_FALSE(QFileInfo::exists(src));
    EXPECT_EQ(readAll(moved.location + "/sub/data.bin"), QByteArray(70000, 'q'));
    EXPECT_EQ(QFileInfo(moved.location + "/outside").symLinkTarget(), home.path());
    EXPECT_TRUE(QFileInfo::exists(home.filePath("Downloads"))); // the link's target survived
}

// A move to a Trash on another file system keeps every kind of entry's mode
// (bits the process's umask would take off included) and time.
TEST(Trash, ACrossDeviceMoveKeepsModesAndTimes)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/vesk-trash-XXXXXX"));
    TempHome home;
    if (!other.isValid() || sameDevice(other.path(), home.path()))
        GTEST_SKIP() << "no second device to move from";
    const QString src = other.filePath("bundle");
    writeFile(src + "/file.txt", "text");
    QDir().mkpath(src + "/folder");
    const QByteArray pipe = QFile::encodeName(src + "/pipe");
    ASSERT_EQ(mkfifo(pipe.constData(), 0600), 0);
    const struct
    {
        const char *name;
        mode_t mode;
        time_t time;
    } entries[] = {{"file.txt", 0666, 1500000000}, {"folder", 0777, 1500000100}, {"pipe", 0666, 1500000200}};
    for (const auto &entry : entries) {
        const QByteArray path = QFile::encodeName(src + '/' + entry.name);
        ASSERT_EQ(chmod(path.constData(), entry.mode), 0) << entry.name;
        const struct timespec times[2] = {{entry.time, 0}, {entry.time, 250}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.constData(), times, 0), 0) << entry.name;
    }

    const mode_t umaskBefore = umask(022);
    const platform::TrashMove moved = platform::Trash::forHome(home.path()).moveItem(src);
    umask(umaskBefore);
    ASSERT_TRUE(moved.error.ok()) << moved.error.text().toStdString();
    for (const auto &entry : entries) {
        struct stat st;
        ASSERT_EQ(lstat(QFile::encodeName(moved.location + '/' + entry.name).constData(), &st), 0) << entry.name;
        EXPECT_EQ(st.st_mode & 07777, entry.mode) << entry.name;
        EXPECT_EQ(st.st_mtim.tv_sec, entry.time) << entry.name;
        EXPECT_EQ(st.st_mtim.tv_nsec, 250) << entry.name;
    }
}

// A move to a Trash on another file system that cannot finish: a mount point
// or an immutable entry found while copying leaves the original whole and no
// copy; an entry that becomes unremovable after the copy makes a partial move
// that still gives the Trash location.
TEST(Trash, ACrossDeviceMoveThatCannotFinish)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/vesk-trash-XXXXXX"));
    TempHome home;
    if (!other.isValid() || sameDevice(other.path(), home.path()))
        GTEST_SKIP() << "no second device to move from";
    const platform::Trash trash = platform::Trash::forHome(home.path());
    const QString src = other.filePath("bundle");
    const QString inTrash = home.filePath(".Trash/bundle");
    writeFile(src + "/own.txt", "own");
    writeFile(src + "/sub/more.txt", "more");

    { // A folder of the same volume bound inside.
        const QString project = other.filePath("Project");
        writeFile(project + "/precious.txt", "keep");
        QDir().mkpath(src + "/volume");
        ScratchMount bound(src + "/volume", project);
        if (!bound.mounted())
            GTEST_SKIP() << "cannot mount here";
        const platform::TrashMove moved = trash.moveItem(src);
        EXPECT_EQ(moved.error.code, EXDEV);
        EXPECT_TRUE(moved.location.isEmpty());
        EXPECT_FALSE(moved.partial);
        EXPECT_EQ(readAll(src + "/own.txt"), "own");
        EXPECT_EQ(readAll(src + "/sub/more.txt"), "more");
        EXPECT_EQ(readAll(project + "/precious.txt"), "keep");
        EXPECT_FALSE(QFileInfo::exists(inTrash));
    }
    QDir(src + "/volume").removeRecursively();

    if (!setImmutable(src + "/sub/more.txt", true))
        GTEST_SKIP() << "no immutable flag on this file system";
    { // Found while copying.
        const platform::TrashMove moved = trash.moveItem(src);
        setImmutable(src + "/sub/more.txt", false);
        EXPECT_EQ(moved.error.code, EPERM);
        EXPECT_TRUE(moved.location.isEmpty());
        EXPECT_EQ(readAll(src + "/own.txt"), "own");
        EXPECT_FALSE(QFileInfo::exists(inTrash));
    }
    { // Made immutable between the copy and the removal.
        platform::setFileFaultForTesting([&](const QString &p) {
            if (p == src && QFileInfo::exists(inTrash))
                setImmutable(src + "/sub/more.txt", true);
            return 0;
        });
        const platform::TrashMove moved = trash.moveItem(src);
        platform::setFileFaultForTesting({});
        setImmutable(src + "/sub/more.txt", false);
        EXPECT_EQ(moved.error.code, EPERM);
        EXPECT_TRUE(moved.partial);
        EXPECT_EQ(moved.location, inTrash);
        EXPECT_EQ(readAll(inTrash + "/own.txt"), "own");
        EXPECT_EQ(readAll(inTrash + "/sub/more.txt"), "more");
        EXPECT_FALSE(QFileInfo::exists(src + "/own.txt"));
        EXPECT_EQ(readAll(src + "/sub/more.txt"), "more");
    }
}

// A folder with a volume mounted somewhere inside, on the Trash's own device:
// a rename would take the mount along into the Trash, where emptying it
// would reach into that volume. Neither Trash moves it.
TEST(Trash, AFolderWithAVolumeMountedInsideStaysWhereItIs)
{
    for (const bool bind : {false, true}) {
        for (const platform::Trash::Style style :
             {platform::Trash::Style::folder, platform::Trash::Style::freedesktop}) {
            SCOPED_TRACE(std::string(bind ? "bind mount" : "tmpfs")
                         + (style == platform::Trash::Style::folder ? ", folder" : ", desktop"));
            TempHome home;
            const platform::Trash trash(home.filePath(".Trash"), style);
            const QString folder = home.makeDir("Caches/x");
            home.makeFile("Caches/x/junk.bin", 2);
            const QString point = home.makeDir("Caches/x/deep/volume");
            const QString project = home.makeDir("Documents/Project");
            ScratchMount mounted(point, bind ? project : QString());
            if (!mounted.mounted())
                GTEST_SKIP() << "cannot mount a scratch volume here";
            writeFile(point + "/precious.txt", "keep");

            const platform::TrashMove moved = trash.moveItem(folder);
            EXPECT_EQ(moved.error.code, EXDEV);
            EXPECT_TRUE(moved.location.isEmpty());
            EXPECT_TRUE(platform::isMountPoint(point));
            EXPECT_TRUE(QFileInfo::exists(folder + "/junk.bin"));
            EXPECT_TRUE(QDir(trash.itemsFolder())
                            .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
            if (style == platform::Trash::Style::freedesktop) {
                EXPECT_TRUE(QDir(trash.root() + "/info")
                                .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
            }
            // The folder above it goes no more than the folder itself.
            EXPECT_EQ(trash.moveItem(home.filePath("Caches")).error.code, EXDEV);
            EXPECT_EQ(readAll(point + "/precious.txt"), "keep");
        }
    }
}

// A move to a Trash on another file system cut short by the program's death
// (here just before the copy would take its place): nothing stands at the
// Trash name, the original is whole, and the next run clears the copy that
// was left, while copies of a live process and the user's entries stay.
TEST(Trash, ACrossDeviceMoveCutShortLeavesNoPartItem)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/vesk-trash-XXXXXX"));
    TempHome home;
    if (!other.isValid() || sameDevice(other.path(), home.path()))
        GTEST_SKIP() << "no second device to move from";
    const platform::Trash trash = platform::Trash::forHome(home.path());
    ASSERT_TRUE(trash.ensureRoot().ok());
    const QString src = other.filePath("bundle");
    const QString inTrash = trash.itemsFolder() + "/bundle";
    writeFile(src + "/own.txt", "own");
    writeFile(src + "/sub/more.txt", QByteArray(70000, 'm'));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::moveByCopy(src, inTrash, [](const QString &) -> int { _exit(0); });
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child never reached the end of its copy";

    EXPECT_FALSE(QFileInfo::exists(inTrash));
    EXPECT_EQ(readAll(src + "/own.txt"), "own");
    EXPECT_EQ(readAll(src + "/sub/more.txt"), QByteArray(70000, 'm'));
    const auto entries = [&] {
        return QDir(trash.itemsFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    ASSERT_EQ(entries().size(), 1); // the copy the dead process left

    const QString live = QStringLiteral(".vesk-copy-%1-9").arg(getpid());
    writeFile(trash.itemsFolder() + "/" + live + "/f", "x");
    writeFile(trash.itemsFolder() + "/.vesk-copy-notes.txt", "mine");
    writeFile(trash.itemsFolder() + "/kept.txt", "mine");
    platform::removeUnfinishedCopies(trash.itemsFolder());
    QStringList left = entries();
    QStringList kept{".vesk-copy-notes.txt", live, "kept.txt"};
    left.sort();
    kept.sort();
    EXPECT_EQ(left, kept);

    const platform::TrashMove moved = trash.moveItem(src);
    ASSERT_TRUE(moved.error.ok()) << moved.error.text().toStdString();
    EXPECT_EQ(moved.location, inTrash);
    EXPECT_EQ(readAll(inTrash + "/sub/more.txt"), QByteArray(70000, 'm'));
    EXPECT_FALSE(QFileInfo::exists(src));
}

namespace {

// The file `name` in the folder `depth` levels below `top` of a deep tree:
// its status and content, reached through open folders.
bool readInDeepTree(const QString &top, int depth, const char *name, struct stat &st, QByteArray &content)
{
    int fd = open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    for (int i = 0; fd >= 0 && i < depth; ++i) {
        const int next = openat(fd, "d", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        close(fd);
        fd = next;
    }
    if (fd < 0)
        return false;
    const int file = openat(fd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    close(fd);
    if (file < 0)
        return false;
    content = QByteArray(1 << 16, '\0');
    const ssize_t n = read(file, content.data(), size_t(content.size()));
    const bool ok = n >= 0 && fstat(file, &st) == 0;
    close(file);
    content.truncate(std::max<ssize_t>(n, 0));
    return ok;
}

} // namespace

// A folder nested far deeper than a path can name, than the process may hold
// folders open and than a small thread's stack holds a copy recursing once per
// level, moved to a Trash on another file system: copied whole, every file
// with its content, mode and time (those of a deep folder listed after its
// subfolder too), and the original removed.
TEST(Trash, MovesTreesOfAnyDepthAcrossDevices)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/vesk-trash-XXXXXX"));
    TempHome home;
    if (!other.isValid() || sameDevice(other.path(), home.path()))
        GTEST_SKIP() << "no second device to move from";
    const QString src = other.filePath("deep");
    const QString inTrash = home.filePath(".Trash/deep");
    const DeepTreeGuard original(src);
    const DeepTreeGuard copy(inTrash);
    const int levels = 20000;
    ASSERT_GT(makeDeepTree(src, levels, 100), 0);
    const int deepFiles[] = {500, 5000};
    for (const int depth : deepFiles) {
        for (const char *name : {"a.txt", "k.txt", "q.txt", "z.txt"})
            ASSERT_GT(makeFileInDeepTree(src, depth, name, depth), 0);
    }
    struct stat before;
    QByteArray content;
    ASSERT_TRUE(readInDeepTree(src, levels, "bottom.bin", before, content));

    platform::TrashMove moved;
    {
        const OpenFileLimit limit(1024);
        ASSERT_TRUE(limit.lowered());
        onThreadWithStack(512 * 1024, [&] { moved = platform::Trash::forHome(home.path()).moveItem(src); });
    }
    ASSERT_TRUE(moved.error.ok()) << moved.error.text().toStdString();
    EXPECT_EQ(moved.location, inTrash);
    EXPECT_FALSE(QFileInfo::exists(src));
    struct stat after;
    ASSERT_TRUE(readInDeepTree(inTrash, levels, "bottom.bin", after, content));
    EXPECT_EQ(content, QByteArray(100, 'b'));
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    for (const int depth : deepFiles) {
        for (const char *name : {"a.txt", "k.txt", "q.txt", "z.txt"}) {
            ASSERT_TRUE(readInDeepTree(inTrash, depth, name, after, content)) << depth << name;
            EXPECT_EQ(content, QByteArray(depth, 'f')) << depth << name;
        }
    }
}

// A folder nested far deeper than the process may hold folders open, and
// deeper than a path can name, is removed whole.
TEST(FileOps, RemovesTreesOfAnyDepth)
{
    TempHome home;
    const QString top = home.filePath("deep");
    ASSERT_GT(makeDeepTree(top, 2600, 5000), 0);
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    struct rlimit lowered = before;
    lowered.rlim_cur = std::min<rlim_t>(before.rlim_cur, 256);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    const platform::FileError removed = platform::removeItem(top);
    setrlimit(RLIMIT_NOFILE, &before);
    EXPECT_TRUE(removed.ok()) << removed.text().toStdString();
    EXPECT_FALSE(QFileInfo::exists(top));
    removeDeepTree(top);
}

// Deeper than a removal recursing once per level could go on a small thread
// stack: removed whole.
TEST(FileOps, RemovesTreesDeeperThanAThreadsStack)
{
    TempHome home;
    const QString top = home.filePath("deepest");
    const DeepTreeGuard guard(top);
    ASSERT_GT(makeDeepTree(top, 20000, 100), 0);
    platform::FileError removed{EINVAL};
    onThreadWithStack(512 * 1024, [&] { removed = platform::removeItem(top); });
    EXPECT_TRUE(removed.ok()) << removed.text().toStdString();
    EXPECT_FALSE(QFileInfo::exists(top));
}

TEST(FileOps, RenameNoReplaceRefusesAnExistingTarget)
{
    TempHome home;
    const QString from = home.makeFile("from.txt", 1);
    const QString to = home.makeFile("to.txt", 2);
    EXPECT_EQ(platform::renameNoReplace(from, to).code, EEXIST);
    EXPECT_EQ(readAll(to).size(), 2);
    EXPECT_TRUE(QFileInfo::exists(from));
}

TEST(FileOps, RemovalNeverFollowsLinks)
{
    TempHome home;
    const QString keep = home.makeFile("Documents/keep/precious.txt", 9);
    const QString victim = home.makeDir("Caches/victim");
    home.makeFile("Caches/victim/junk.bin", 3);
    ASSERT_TRUE(QFile::link(home.filePath("Documents/keep"), victim + "/link-to-dir"));
    ASSERT_TRUE(QFile::link(keep, victim + "/link-to-file"));
    ASSERT_TRUE(platform::removeItem(victim).ok());
    EXPECT_FALSE(QFileInfo::exists(victim));
    EXPECT_EQ(readAll(keep).size(), 9);

    // A link given as the item itself is removed as the link.
    const QString link = home.filePath("Caches/only-link");
    ASSERT_TRUE(QFile::link(home.filePath("Documents/keep"), link));
    ASSERT_TRUE(platform::removeItem(link).ok());
    EXPECT_EQ(readAll(keep).size(), 9);
    EXPECT_TRUE(platform::removeItem(link).isMissing());
}

// Another volume, or a folder of the same volume bound inside (same device
// number): removal and copy never enter it, whether it lies inside the item or
// is the item itself.
TEST(FileOps, MountPointsAreNeverEntered)
{
    for (const bool bind : {false, true}) {
        TempHome home;
        const QString folder = home.makeDir("Caches/x");
        const QString point = home.makeDir("Caches/x/volume");
        home.makeFile("Caches/x/junk.bin", 2);
        const QString project = home.makeDir("Documents/Project");
        ScratchMount mounted(point, bind ? project : QString());
        if (!mounted.mounted())
            GTEST_SKIP() << "cannot mount a scratch volume here";
        writeFile(point + "/precious.txt", "keep");

        EXPECT_TRUE(platform::isMountPoint(point)) << bind;
        EXPECT_FALSE(platform::isMountPoint(folder));
        EXPECT_TRUE(platform::containsMountPoint(folder));
        EXPECT_TRUE(platform::containsMountPoint(home.filePath("Caches")));
        EXPECT_FALSE(platform::containsMountPoint(home.filePath("Documents")));
        EXPECT_FALSE(platform::containsMountPoint(point));

        EXPECT_EQ(platform::copyItem(folder, home.filePath("copy")).code, EXDEV);
        EXPECT_EQ(platform::removeItem(point).code, EXDEV);
        EXPECT_EQ(platform::removeItem(folder).code, EXDEV);
        EXPECT_EQ(readAll((bind ? project : point) + "/precious.txt"), "keep") << bind;
        EXPECT_FALSE(QFileInfo::exists(home.filePath("Caches/x/junk.bin")));
    }
}

TEST(FileOps, ErrorsClassifyByErrno)
{
    struct Case
    {
        int code;
        bool permission;
        bool missing;
    } cases[] = {
        {EACCES, true, false}, {EPERM, true, false}, {ENOENT, false, true}, {EBUSY, false, false}, {0, false, false}};
    for (const Case &c : cases) {
        const platform::FileError e{c.code};
        EXPECT_EQ(e.isPermission(), c.permission) << c.code;
        EXPECT_EQ(e.isMissing(), c.missing) << c.code;
    }
}

TEST(FileOps, TheFaultSeamStopsRemovalsAndMoves)
{
    TempHome home;
    const QString file = home.makeFile("Downloads/x.bin", 1);
    platform::setFileFaultForTesting([&](const QString &p) { return p == file ? EACCES : 0; });
    EXPECT_TRUE(platform::removeItem(file).isPermission());
    EXPECT_TRUE(platform::Trash::forHome(home.path()).moveItem(file).error.isPermission());
    platform::setFileFaultForTesting({});
    EXPECT_TRUE(QFileInfo::exists(file));
}
