/*
 * Compares the directory listing with plain readdir, and checks two ways of opening folders that
 * refuse certain paths. The helpers turn a folder into a map from name to type, once through
 * readdir and once through DirectoryListing, so that whole folders can be compared. The listing
 * works on an open descriptor and a buffer that the caller supplies and may use again for the next
 * folder. The opening functions return a descriptor, which the test closes, or a negative number.
 */
#include "platform/files/DirectoryListing.h"
#include "platform/files/DirectoryAccess.h"

#include "support/ScratchMount.h"
#include "support/TempHome.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// O_DIRECTORY makes this fail with -1 for anything but a folder. The caller closes the descriptor.
int openFolder(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// name -> d_type as readdir gives them, without "." and "..".
QMap<QByteArray, unsigned char> readdirEntries(const QString &path)
{
    QMap<QByteArray, unsigned char> entries;
    DIR *dir = ::opendir(QFile::encodeName(path).constData());
    // A folder that did not open ends the loop at once and gives an empty map.
    while (const dirent *entry = dir ? ::readdir(dir) : nullptr) {
        // Copied, because the next readdir call may overwrite the entry.
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            entries.insert(name, entry->d_type);
    }
    if (dir)
        ::closedir(dir);
    return entries;
}

QMap<QByteArray, unsigned char> listed(const QString &path, std::vector<char> &buffer, int *error = nullptr)
{
    QMap<QByteArray, unsigned char> entries;
    const int fd = openFolder(path);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which this function's
    // return type does not allow.
    EXPECT_GE(fd, 0);
    platform::DirectoryListing listing(fd, buffer);
    platform::DirectoryListing::Entry entry;
    while (listing.next(entry))
        entries.insert(QByteArray(entry.name), entry.type);
    // Read after the loop, because next() returning false does not by itself tell the end of the
    // folder from a failed read.
    if (error)
        *error = listing.error();
    ::close(fd);
    return entries;
}

} // namespace

// A folder too large for one read, and then a small one with the same buffer:
// every entry once, with the type readdir gives, "." and ".." left out.
TEST(DirectoryListing, ListsEveryEntryOnceAcrossReadsAndBuffers)
{
    TempHome home;
    const QString big = home.makeDir(QStringLiteral("big"));
    // Each name has 56 to 59 characters, so the names alone come to more than 80000 bytes.
    for (int i = 0; i < 1500; ++i)
        home.makeFile(QStringLiteral("big/a-rather-long-file-name-so-that-one-read-is-not-enough-%1").arg(i));
    home.makeDir(QStringLiteral("big/folder"));
    ASSERT_TRUE(QFile::link(big + QStringLiteral("/folder"), big + QStringLiteral("/link")));
    const QString small = home.makeDir(QStringLiteral("small"));
    home.makeFile(QStringLiteral("small/one"));

    std::vector<char> buffer;
    // Starts at -1 so that the 0 checked below has to come from the listing.
    int error = -1;
    const auto bigEntries = listed(big, buffer, &error);
    EXPECT_EQ(error, 0);
    // The 1500 files, the folder and the link.
    EXPECT_EQ(bigEntries.size(), 1502);
    EXPECT_EQ(bigEntries, readdirEntries(big));
    EXPECT_EQ(bigEntries.value("folder"), DT_DIR);
    // The link leads to a folder but is listed as a link, not followed.
    EXPECT_EQ(bigEntries.value("link"), DT_LNK);
    // The buffer still holds data from the big folder; anything left over would show up as an
    // extra name.
    EXPECT_EQ(listed(small, buffer), readdirEntries(small));
    EXPECT_TRUE(listed(home.makeDir(QStringLiteral("empty")), buffer).isEmpty());
}

// Opening a subfolder: a folder opens, a link or a file does not, and a
// mount point (another volume or a bind mount) answers EXDEV unopened.
TEST(DirectoryListing, SubfoldersOpenOnlyWithoutCrossingAMount)
{
    TempHome home;
    const QString root = home.makeDir(QStringLiteral("root"));
    home.makeDir(QStringLiteral("root/plain"));
    home.makeFile(QStringLiteral("root/file"));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/plain"), root + QStringLiteral("/link")));
    const int fd = openFolder(root);
    ASSERT_GE(fd, 0);

    const int plain = platform::openSubfolderOnSameMount(fd, "plain");
    EXPECT_GE(plain, 0);
    if (plain >= 0)
        ::close(plain);
    const struct
    {
        const char *name;
        // 0 means that the exact error is not checked, only that it is not EXDEV.
        int error;
    } refused[] = {{"link", 0}, {"file", ENOTDIR}, {"missing", ENOENT}}; // a link: ELOOP or ENOTDIR
    for (const auto &c : refused) {
        // Cleared so that a value from an earlier call is not taken for this one's.
        errno = 0;
        EXPECT_EQ(platform::openSubfolderOnSameMount(fd, c.name), -1) << c.name;
        EXPECT_NE(errno, EXDEV) << c.name;
        if (c.error != 0) {
            EXPECT_EQ(errno, c.error) << c.name;
        }
    }

    ScratchMount volume(home.makeDir(QStringLiteral("root/volume")));
    if (!volume.mounted()) {
        ::close(fd);
        // GTEST_SKIP returns from the test, so the descriptor is closed before it.
        GTEST_SKIP() << "mounting is refused here";
    }
    errno = 0;
    EXPECT_EQ(platform::openSubfolderOnSameMount(fd, "volume"), -1);
    EXPECT_EQ(errno, EXDEV);
    ::close(fd);
}

TEST(DirectoryListing, FoldersWithinABaseOpenOnlyWithoutALinkOnTheWay)
{
    TempHome home;
    home.makeFile("Library/Containers/app/Data/Documents/report.pdf", 10);
    home.makeFile("Work/Documents/secret.txt", 10);
    // Work/Documents exists, so linked/Documents could be reached through the link: its refusal is
    // due to the link, not to a missing folder.
    ASSERT_TRUE(QFile::link(home.filePath("Work"), home.filePath("Library/Containers/linked")));
    const QByteArray base = QFile::encodeName(home.path());
    const struct
    {
        const char *name;
        QString path;
        bool opens;
    } cases[] = {
        {"the base itself", home.path(), true},
        {"a folder deep below the base", home.filePath("Library/Containers/app/Data/Documents"), true},
        {"a link as the last folder", home.filePath("Library/Containers/linked"), false},
        {"a link above the folder", home.filePath("Library/Containers/linked/Documents"), false},
        {"a file, not a folder", home.filePath("Library/Containers/app/Data/Documents/report.pdf"), false},
        {"outside the base, without links", home.systemPath("/"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The base does not fence paths in: the last row lies outside it and still opens.
        const int fd = platform::openDirectoryWithin(base.constData(), QFile::encodeName(c.path).constData());
        EXPECT_EQ(fd >= 0, c.opens);
        if (fd >= 0)
            ::close(fd);
    }
}
