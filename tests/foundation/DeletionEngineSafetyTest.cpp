// The deletion engine against hostile trees: links and ".." in item paths,
// trailing slashes, mounts inside selected folders, names that are not
// text, forged undo records and very large administrator runs.
#include "foundation/CleanRecord.h"
#include "foundation/Defaults.h"
#include "foundation/DeleteQueue.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FileSnapshot.h"
#include "platform/files/FileOps.h"
#include "support/Await.h"
#include "support/FakeAdminShell.h"
#include "support/FakeRunningApps.h"
#include "support/Printers.h"
#include "support/ScratchMount.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace DeletionEngine;

namespace {

// Without a snapshot the item carries no record of what the scan saw. Tests use that for a name
// that cannot be looked up, or to put in a snapshot taken under another spelling.
FileItem itemAt(const QString &path, bool withSnapshot = true)
{
    FileItem item;
    item.url = path;
    item.size = 1;
    item.selected = true;
    if (withSnapshot)
        item.snapshot = FileSnapshot::capture(path);
    return item;
}

// Gives a null string when the path is not listed, so an empty answer means the run gave no reason
// for it.
QString reasonFor(const QList<RemoveResult::PathReason> &list, const QString &path)
{
    for (const auto &[p, reason] : list) {
        if (p == path)
            return reason;
    }
    return QString();
}

// The failures of a run, for messages.
std::string failures(const RemoveResult &r)
{
    std::string out;
    for (const auto &[path, reason] : r.failed)
        out += path.toStdString() + ": " + reason.toStdString() + "\n";
    return out;
}

bool exists(const QString &path)
{
    return platform::linkStatus(path).ok();
}

class DeletionEngineSafetyTest : public ::testing::Test
{
protected:
    // The tests compare reasons as English text, so the language is fixed first.
    void SetUp() override { Defaults::shared().setValue("language", QStringLiteral("en")); }
    void TearDown() override
    {
        // The fault hook is process-wide and would make file operations fail in the next test.
        platform::setFileFaultForTesting({});
        // Lets work still queued on the event loop finish before the queue is checked. A run that
        // kept its turn would leave later runs waiting.
        QCoreApplication::processEvents();
        EXPECT_FALSE(DeleteQueue::shared().isBusy());
        Defaults::shared().remove("language");
        Defaults::shared().remove("whitelist");
    }

    RemoveResult runItems(const QList<FileItem> &items, DeleteMode mode, bool admin = false)
    {
        RunRequest request;
        request.items = items;
        request.mode = mode;
        request.retryAsAdministrator = admin;
        // The run is asynchronous; awaitResult waits for its future, so callers see the finished
        // result.
        return awaitResult(run(request).result());
    }

    void refuseAll()
    {
        // The hook returns an errno for a path, here a refusal for whatever it is asked about.
        // Ordinary file operations then fail and leave the items to the administrator route.
        platform::setFileFaultForTesting([](const QString &) { return EACCES; });
    }

    TempHome home;
    FakeRunningApps apps;
};

} // namespace

TEST_F(DeletionEngineSafetyTest, DotDotAfterAPlantedLinkIsJudgedWhereTheKernelLands)
{
    const QString keychain = home.makeFile("Library/Keychains/login.keychain-db", 10);
    // The link needs a real folder inside Keychains, because ".." is taken from where the link
    // leads.
    home.makeDir("Library/Keychains/sub");
    const QString kept = home.makeFile("Documents/keep.txt", 10);
    home.makeDir("Documents/sub");
    Defaults::shared().setValue("whitelist", QStringList{kept});
    home.makeDir("Library/Caches");
    ASSERT_TRUE(QFile::link(home.filePath("Library/Keychains/sub"), home.filePath("Library/Caches/hop")));
    ASSERT_TRUE(QFile::link(home.filePath("Documents/sub"), home.filePath("Library/Caches/hop2")));
    // Read as text this is Library/Caches/login.keychain-db, an ordinary cache path. The kernel
    // follows hop into Keychains/sub first, so ".." lands in Keychains and the path names the
    // keychain.
    const QString viaKeychains = home.filePath("Library/Caches/hop/../login.keychain-db");
    // In the same way hop2/.. is Documents, so this names the whitelisted keep.txt.
    const QString viaWhitelist = home.filePath("Library/Caches/hop2/../keep.txt");

    for (const DeleteMode mode : {DeleteMode::trash, DeleteMode::permanent}) {
        const RemoveResult r = runItems({itemAt(viaKeychains), itemAt(viaWhitelist)}, mode, true);
        EXPECT_EQ(reasonFor(r.skipped, viaKeychains), "Protected path");
        EXPECT_EQ(reasonFor(r.skipped, viaWhitelist), "Protected path");
        // The administrator route checks the same place.
        CancelFlag flag;
        // These functions are called directly, so an earlier refusal by run cannot hide a check
        // that is absent here.
        const QStringList exclusions = userExclusions();
        const QList<FileItem> items{itemAt(viaKeychains), itemAt(viaWhitelist)};
        const AdminOutcome admin =
            awaitResult(mode == DeleteMode::trash ? moveToTrash(items, exclusions, {}, flag)
                                                  : deletePermanently(items, exclusions, {}, flag));
        EXPECT_EQ(admin.skips.size(), 2);
        EXPECT_TRUE(admin.removed.isEmpty());
    }
    EXPECT_TRUE(exists(keychain));
    EXPECT_TRUE(exists(kept));
}

// A slash after a link to a folder makes the kernel follow it, so a removal using that spelling
// would work on the folder's contents.
TEST_F(DeletionEngineSafetyTest, ATrailingSlashOnALinkRemovesTheLinkNeverItsTarget)
{
    const QString project = home.makeDir("Documents/Project");
    const QString precious = home.makeFile("Documents/Project/thesis.tex", 100);
    home.makeDir("Library/Caches");
    const QString link = home.filePath("Library/Caches/project-link");
    // The scan recorded the link itself; the item is named with a slash.
    const auto linkItem = [&link] {
        FileItem item = itemAt(link + "/", false);
        item.snapshot = FileSnapshot::captureEntry(link);
        return item;
    };
    for (const DeleteMode mode : {DeleteMode::permanent, DeleteMode::trash}) {
        // Made again in each round, since the round before removed it.
        ASSERT_TRUE(QFile::link(project, link));
        const RemoveResult r = runItems({linkItem()}, mode);
        // The result keeps the caller's spelling, slash included, so the caller can match it to
        // its item. The undo record below names the link without the slash.
        EXPECT_EQ(r.removed, QStringList{link + "/"}) << failures(r);
        EXPECT_FALSE(exists(link));
        EXPECT_TRUE(exists(precious));
        if (mode == DeleteMode::trash) {
            ASSERT_EQ(r.trashed.size(), 1);
            EXPECT_EQ(r.trashed.first().original, link);
            // The Trash must hold the link, not the project folder it points to.
            EXPECT_TRUE(QFileInfo(r.trashed.first().trashed).isSymLink());
        }
    }
    // The administrator's line names the link itself.
    ASSERT_TRUE(QFile::link(project, link));
    FakeAdminShell::Scope shell;
    // With ordinary operations refused, the link can go only by the administrator's line.
    refuseAll();
    const RemoveResult r = runItems({linkItem()}, DeleteMode::permanent, true);
    ASSERT_EQ(shell->lines.size(), 1);
    // The newline straight after the quoted name shows that no slash follows it. The leading ./
    // keeps a name that begins with a dash from being read as an option.
    EXPECT_TRUE(shell->lines.first().contains("/bin/rm -rf --one-file-system ./'project-link'\n"))
        << shell->lines.first().toStdString();
    EXPECT_TRUE(r.failed.isEmpty()) << failures(r);
    EXPECT_FALSE(exists(link));
    EXPECT_TRUE(exists(precious));
}

TEST_F(DeletionEngineSafetyTest, AMountInsideASelectedFolderIsNeverEmptied)
{
    const QString precious = home.makeFile("Documents/Project/thesis.tex", 100);
    const QString folder = home.makeDir("Library/Caches/x");
    home.makeFile("Library/Caches/x/cache.bin", 10);
    const QString point = home.makeDir("Library/Caches/x/volume");
    // Two kinds of mount: an existing folder shown at a second place, then a volume of its own.
    // The first can share its device number with the folder around it, so comparing devices, as
    // --one-file-system does, would not notice it.
    for (const QString &source : {home.filePath("Documents/Project"), QString()}) {
        ScratchMount mount(point, source);
        if (!mount.mounted())
            GTEST_SKIP() << "mounting is refused here";
        const QString inTmpfs = source.isEmpty() ? point + "/on-tmpfs" : QString();
        if (!inTmpfs.isEmpty())
            QFile(inTmpfs).open(QIODevice::WriteOnly);
        // No scan time: only the mount check stands between rm and the mount.
        const RemoveResult r = runItems({itemAt(folder)}, DeleteMode::permanent);
        // The folder is skipped as a whole; its own cache.bin is not removed separately.
        EXPECT_EQ(reasonFor(r.skipped, folder), "Another volume is mounted inside");
        CancelFlag flag;
        FakeAdminShell::Scope shell;
        const AdminOutcome admin = awaitResult(deletePermanently({itemAt(folder)}, {}, {}, flag));
        EXPECT_EQ(reasonFor(admin.skips, folder), "Another volume is mounted inside");
        // The refusal comes before a command is built, so the user is not asked to authorise
        // anything.
        EXPECT_TRUE(shell->lines.isEmpty());
        EXPECT_TRUE(exists(precious));
        // Only the second round has a file on the mounted volume; in the first, thesis.tex is what
        // would have been lost.
        if (!inTmpfs.isEmpty()) {
            EXPECT_TRUE(exists(inTmpfs));
        }
    }
}

TEST_F(DeletionEngineSafetyTest, AFolderWithAMountInsideIsNeverMovedToTheTrash)
{
    const QString precious = home.makeFile("Documents/Project/thesis.tex", 100);
    const QString folder = home.makeDir("Library/Caches/x");
    home.makeFile("Library/Caches/x/cache.bin", 10);
    const QString point = home.makeDir("Library/Caches/x/volume");
    for (const QString &source : {home.filePath("Documents/Project"), QString()}) {
        ScratchMount mount(point, source);
        if (!mount.mounted())
            GTEST_SKIP() << "mounting is refused here";
        // Renaming a folder can succeed with a mount inside it, so the refusal has to come from a
        // check made beforehand.
        const RemoveResult r = runItems({itemAt(folder)}, DeleteMode::trash);
        EXPECT_EQ(reasonFor(r.skipped, folder), "Another volume is mounted inside");
        EXPECT_TRUE(r.trashed.isEmpty());
        // The administrator's mv would carry the mount as well.
        CancelFlag flag;
        FakeAdminShell::Scope shell;
        const AdminOutcome admin = awaitResult(moveToTrash({itemAt(folder)}, {}, {}, flag));
        EXPECT_EQ(reasonFor(admin.skips, folder), "Another volume is mounted inside");
        EXPECT_TRUE(shell->lines.isEmpty());
        // Nor moved anywhere else by rename (a slimming backup, a login item).
        const MoveOutcome moved = moveItem(itemAt(folder), home.filePath("Library/moved-x"));
        EXPECT_FALSE(moved.moved);
        EXPECT_EQ(moved.failure, "Another volume is mounted inside");
        // The mount is still at its old path, so neither it nor the folder around it was moved.
        EXPECT_TRUE(platform::isMountPoint(point));
        EXPECT_TRUE(exists(folder + "/cache.bin"));
        EXPECT_TRUE(exists(precious));
    }
}

TEST_F(DeletionEngineSafetyTest, EightHundredRefusedItemsNeedOneAuthorisation)
{
    QList<FileItem> items;
    for (int i = 0; i < 800; ++i) {
        // Long names make the script several times the kernel's limit for one argument.
        const QString name = QStringLiteral("Library/Caches/app/%1-%2.cache").arg(i).arg(QString(200, 'n'));
        items.append(itemAt(home.makeFile(name, 1)));
    }
    refuseAll();
    FakeAdminShell::Scope shell;
    const RemoveResult r = runItems(items, DeleteMode::trash, true);
    // One line stands for one request for the password, however many items it covers.
    ASSERT_EQ(shell->lines.size(), 1);
    // 200 * 1024 is 204800 bytes, or 256 for each of the 800 items. Linux with 4 KB pages takes at
    // most 131072 bytes in one argument, so the script cannot travel as a single one.
    EXPECT_GT(shell->lines.first().size(), 200 * 1024);
    EXPECT_EQ(shell->requests.first().itemCount, 800);
    EXPECT_EQ(r.removed.size(), 800) << failures(r);
    // Each item needs its own undo record even though all of them were moved by one command.
    EXPECT_EQ(r.trashed.size(), 800);
}

TEST_F(DeletionEngineSafetyTest, ANameThatIsNotTextIsNeverReportedGone)
{
    // The byte 0xff does not occur in UTF-8. Decoding replaces it, and encoding the result gives
    // different bytes, so the decoded path no longer names this file.
    const QByteArray bytes = QFile::encodeName(home.makeDir("Library/Caches")) + "/bad\xff.cache";
    // Opened by its raw bytes, because a QString path cannot spell the name.
    const int fd = ::open(bytes.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const QString decoded = QFile::decodeName(bytes);
    for (const DeleteMode mode : {DeleteMode::permanent, DeleteMode::trash}) {
        const RemoveResult r = runItems({itemAt(decoded, false)}, mode);
        EXPECT_TRUE(r.removed.isEmpty());
        // Looking up the decoded path finds nothing, which could pass for a file already gone. The
        // item has to be skipped with a reason instead.
        EXPECT_TRUE(r.missing.isEmpty());
        EXPECT_FALSE(reasonFor(r.skipped, decoded).isEmpty());
    }
    // Asks by the raw bytes; the decoded name would report the file absent even while it is there.
    EXPECT_EQ(::access(bytes.constData(), F_OK), 0);
    ::unlink(bytes.constData()); // the temporary folder's own clean-up cannot name it
}

TEST_F(DeletionEngineSafetyTest, ATrashThatIsAFileFailsTheItemAndTheRunGoesOn)
{
    // The folder has to go first, or the plain file could not take its name.
    QDir(home.filePath(".Trash")).removeRecursively();
    home.makeFile(".Trash", 3); // a plain file where the Trash folder should be
    ASSERT_TRUE(QFileInfo(home.filePath(".Trash")).isFile());
    const QString a = home.makeFile("Library/Caches/a.cache", 1);
    const QString b = home.makeFile("Library/Caches/b.cache", 1);
    const RemoveResult r = runItems({itemAt(a), itemAt(b)}, DeleteMode::trash);
    // Two failures show that the second item was still tried after the first one failed.
    EXPECT_EQ(r.failed.size(), 2);
    EXPECT_FALSE(reasonFor(r.failed, a).isEmpty());
    EXPECT_TRUE(exists(a));
    EXPECT_TRUE(exists(b));
}

// ---- Undo and purge -------------------------------------------------------

TEST_F(DeletionEngineSafetyTest, UndoActsOnlyOnTheEntryThatWasTrashed)
{
    const QString cache = home.makeDir("Library/Caches/app");
    home.makeFile("Library/Caches/app/data.bin", 10);
    const RemoveResult trashed = runItems({itemAt(cache)}, DeleteMode::trash);
    ASSERT_EQ(trashed.trashed.size(), 1);
    const UndoPair pair = trashed.trashed.first();
    // The identity is what lets a later undo tell the trashed entry from another one put at the
    // same path.
    EXPECT_FALSE(pair.identity.isEmpty());

    // Swapped for a link to the user's documents before the undo.
    const QString documents = home.makeDir("Documents/Private");
    home.makeFile("Documents/Private/taxes.pdf", 10);
    ASSERT_TRUE(QDir(pair.trashed).removeRecursively());
    // The path in the pair still exists, so only the comparison of identities can reveal the swap.
    ASSERT_TRUE(QFile::link(documents, pair.trashed));
    RemoveResult r = awaitResult(restore({pair}).result());
    EXPECT_EQ(reasonFor(r.skipped, pair.trashed), "File changed since scan — skipped; rescan and review again");
    // Nothing may appear at the original place, not even the planted link.
    EXPECT_FALSE(exists(cache));
    // Purging the same pair must be refused too.
    r = awaitResult(purge({pair}).result());
    EXPECT_TRUE(r.removed.isEmpty());
    EXPECT_TRUE(exists(documents + "/taxes.pdf"));

    // A forged pair whose "trashed" item is outside the Trash stays pending,
    // on the ordinary and the administrator route alike.
    const QString taxes = home.makeFile("Documents/taxes.pdf", 10);
    // The fields are original, trashed and identity. Followed blindly, this pair would move the
    // user's taxes.pdf out of Documents into Public/drop. The empty identity leaves nothing to
    // compare, so the location has to be checked.
    const UndoPair forged{home.filePath("Public/drop/taxes.pdf"), taxes, QString()};
    for (bool admin : {false, true}) {
        FakeAdminShell::Scope shell;
        if (admin)
            refuseAll();
        r = awaitResult(restore({forged}).result());
        // Reported as failed under the path the pair calls trashed, which is how the caller finds
        // the pair that is still pending.
        EXPECT_EQ(reasonFor(r.failed, taxes), "Not inside the Trash — left alone");
        EXPECT_TRUE(shell->lines.isEmpty());
        platform::setFileFaultForTesting({});
    }
    EXPECT_TRUE(exists(taxes));
    EXPECT_FALSE(exists(forged.original));
}

TEST_F(DeletionEngineSafetyTest, PurgeOfAForgedLinkEntryNeverEmptiesItsTarget)
{
    const QString project = home.makeDir("Documents/Project");
    const QString precious = home.makeFile("Documents/Project/thesis.tex", 100);
    home.makeDir(".Trash");
    const QString link = home.filePath(".Trash/project-link");
    // All three spellings make the kernel go through the link into the project folder.
    for (const QString &spelling : {link + "/", link + "/.", link + "//"}) {
        for (bool admin : {false, true}) {
            ASSERT_TRUE(QFile::link(project, link));
            FakeAdminShell::Scope shell;
            // In the administrator round only the link itself is refused; 0 means no fault, so
            // other paths work as usual.
            if (admin)
                platform::setFileFaultForTesting([link](const QString &p) { return p == link ? EACCES : 0; });
            const RemoveResult r =
                awaitResult(purge({UndoPair{home.filePath("Library/Caches/p"), spelling, {}}}).result());
            platform::setFileFaultForTesting({});
            // A recursive rm given the link with a slash after it would reach into the project, so
            // no such spelling may get into a command.
            for (const QString &line : shell->lines)
                EXPECT_FALSE(line.contains(link + "/")) << line.toStdString();
            // Refusing the entry and removing just the link are both acceptable, so the test asks
            // only that the target survived.
            EXPECT_TRUE(exists(precious)) << spelling.toStdString() << admin;
            // Clears a link that was left in place; creating the next one would fail if the name
            // were taken.
            QFile::remove(link);
            Q_UNUSED(r);
        }
    }
}

// An item trashed from another volume than the Trash's is copied back on
// undo, with the forward move's checks: it needs room there, the whole copy
// must match the Trash copy, and the Trash copy goes only then. Nothing at
// the original place is overwritten.
TEST_F(DeletionEngineSafetyTest, UndoAcrossVolumesCopiesBackWithTheForwardChecks)
{
    // The Trash is in the home folder and the item on a mounted volume. A rename cannot cross that
    // border, so both directions have to copy.
    const QString point = home.makeDir("Documents/Stick");
    ScratchMount mount(point); // a 1 MB volume of its own
    if (!mount.mounted())
        GTEST_SKIP() << "mounting is refused here";
    struct Case
    {
        const char *name;
        bool folder;
        // 900 * 1024 is 921600 bytes; of a 1 MB volume that leaves about 127000, too little for an
        // item of 307200.
        qint64 filler; // bytes written on the volume after the move
        bool occupied; // something new at the original place
        bool restored;
    } cases[] = {
        {"a file", false, 0, false, true},
        {"a folder with its contents", true, 0, false, true},
        {"no room left for it", false, 900 * 1024, false, false},
        {"its place taken meanwhile", false, 0, true, false},
    };
    for (const Case &c : cases) {
        const QString original = point + "/item";
        if (c.folder) {
            home.makeFile("Documents/Stick/item/a.txt", 2000);
            home.makeFile("Documents/Stick/item/deep/b.bin", 300 * 1024);
            // The target is relative, so the restored link must point to the a.txt beside it
            // wherever the folder stands.
            ASSERT_TRUE(QFile::link("a.txt", original + "/link"));
        } else {
            home.makeFile("Documents/Stick/item", 300 * 1024);
        }
        const RemoveResult trashed = runItems({itemAt(original)}, DeleteMode::trash);
        ASSERT_EQ(trashed.trashed.size(), 1) << c.name << failures(trashed);
        const UndoPair pair = trashed.trashed.first();
        ASSERT_FALSE(exists(original)) << c.name;
        QString filler;
        // Written after the move, when the item has already given up its space on the volume.
        if (c.filler > 0)
            filler = home.makeFile("Documents/Stick/filler", c.filler);
        if (c.occupied)
            home.makeFile("Documents/Stick/item", 10);

        const RemoveResult r = awaitResult(restore({pair}).result());
        // A restore lists the pairs it put back in trashed, so a pair that failed must not appear
        // there.
        EXPECT_EQ(r.trashed.size(), c.restored ? 1 : 0) << c.name << failures(r);
        // The Trash copy goes exactly when the item is back; losing it after a failed copy would
        // lose the data.
        EXPECT_EQ(exists(pair.trashed), !c.restored) << c.name;
        if (c.restored) {
            // For the folder the nested file is measured, so a copy of the top level alone would
            // not pass.
            EXPECT_EQ(QFileInfo(c.folder ? original + "/deep/b.bin" : original).size(), 300 * 1024) << c.name;
            if (c.folder) {
                // symLinkTarget gives an absolute path, so the link's relative target is compared
                // after being resolved inside the restored folder.
                EXPECT_EQ(QFileInfo(original + "/link").symLinkTarget(), QFileInfo(original + "/a.txt").filePath());
            }
        } else {
            // The pair stays pending with the Trash copy whole; the original
            // place holds only what was there.
            EXPECT_EQ(r.failed.size(), 1) << c.name;
            // Both failing cases use a single file, so its size alone shows that the Trash copy
            // was not cut short.
            EXPECT_EQ(QFileInfo(pair.trashed).size(), 300 * 1024) << c.name;
            // When room ran out, no partial copy may stay at the original place.
            EXPECT_EQ(exists(original), c.occupied) << c.name;
            if (c.occupied) {
                EXPECT_EQ(r.occupied, QStringList{original}) << c.name;
                // Ten bytes is the newcomer's size; the restored item would have 307200.
                EXPECT_EQ(QFileInfo(original).size(), 10) << c.name;
            }
        }
        // The cases share one path and one small volume, so what a case leaves there would occupy
        // the place or take the room of the next.
        platform::removeItem(original);
        platform::removeItem(pair.trashed);
        if (!filler.isEmpty())
            QFile::remove(filler);
    }
}
