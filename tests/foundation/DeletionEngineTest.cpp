#include "foundation/DeletionEngine.h"
#include "foundation/CleanRecord.h"
#include "foundation/CleanRecords.h"
#include "foundation/Defaults.h"
#include "foundation/DeleteQueue.h"
#include "foundation/FileSnapshot.h"
#include "platform/files/FileOps.h"
#include "support/DeepTree.h"
#include "support/FakeAdminShell.h"
#include "support/FakeRunningApps.h"
#include "support/Immutable.h"
#include "support/Printers.h"
#include "support/TempHome.h"
#include "support/Unprivileged.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace DeletionEngine;

namespace {

RemoveResult await(const Run &run)
{
    QFuture<RemoveResult> future = run.result();
    if (!future.isFinished()) {
        QFutureWatcher<RemoveResult> watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcher<RemoveResult>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished())
            loop.exec();
    }
    QCoreApplication::processEvents(); // the queue is released by a queued call
    return future.result();
}

FileItem scanned(const QString &path, qint64 size = 0, ItemKind kind = ItemKind::other)
{
    FileItem item;
    item.url = path;
    item.size = size;
    item.kind = kind;
    item.selected = true;
    item.snapshot = FileSnapshot::capture(path);
    item.scannedAt = QDateTime::currentDateTimeUtc();
    return item;
}

// Puts a new file in place of the one at `path`. The new file exists before
// the old one goes, so it cannot reuse the old inode number.
void replaceWithNewFile(const QString &path, qint64 bytes)
{
    QFile f(path + ".new");
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray(bytes, 'x')); // same bytes as before: only the identity differs
    f.close();
    ::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData());
}

RunRequest request(QList<FileItem> items, DeleteMode mode = DeleteMode::trash)
{
    RunRequest r;
    r.items = std::move(items);
    r.mode = mode;
    return r;
}

QString reasonFor(const QList<RemoveResult::PathReason> &list, const QString &path)
{
    for (const auto &[p, reason] : list) {
        if (p == path)
            return reason;
    }
    return QString();
}

class DeletionEngineTest : public ::testing::Test
{
protected:
    void SetUp() override { Defaults::shared().setValue("language", QStringLiteral("en")); }
    void TearDown() override
    {
        platform::setFileFaultForTesting({});
        QCoreApplication::processEvents();
        EXPECT_FALSE(DeleteQueue::shared().isBusy());
        Defaults::shared().remove("language");
    }

    // Refuses removals and moves of these paths with EACCES, as a file the
    // user's account may not touch would be refused.
    void refuse(const QStringList &paths)
    {
        platform::setFileFaultForTesting([paths](const QString &p) { return paths.contains(p) ? EACCES : 0; });
    }

    TempHome home;
    FakeRunningApps apps;
};

} // namespace

TEST_F(DeletionEngineTest, CoveredAndRepeatedItemsAreRemovedOnce)
{
    const QString folder = home.makeDir("Library/Caches/com.example.a");
    const QString inner = home.makeFile("Library/Caches/com.example.a/blob", 10);
    const QString other = home.makeFile("Downloads/x.zip", 7);
    // The same file by its /tmp name and by its /private/tmp key.
    ASSERT_TRUE(other.startsWith("/tmp/"));
    FileItem viaKey = scanned(other, 7);
    viaKey.url = QStringLiteral("/private") + other;

    const RemoveResult r =
        await(run(request({scanned(inner, 10), scanned(folder, 50), scanned(other, 7), scanned(folder, 50), viaKey})));
    ASSERT_TRUE(r.failed.isEmpty()) << r.failed.first().second.toStdString();
    EXPECT_EQ(r.removed, (QStringList{other, folder})); // shortest path first
    EXPECT_EQ(r.freed, 57);
    EXPECT_EQ(r.trashedBytes, 57);
    EXPECT_EQ(r.trashed.size(), 2);
    EXPECT_TRUE(r.skipped.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(".Trash/com.example.a/blob")));
    EXPECT_FALSE(r.recordID.has_value());
}

TEST_F(DeletionEngineTest, ATitleWritesOneCleanRecordOfTheRun)
{
    QSignalSpy written(&CleanRecords::shared(), &CleanRecords::recordWritten);
    const QString file = home.makeFile("Downloads/old.dmg", 40);
    const QString gone = home.filePath("Downloads/gone.dmg");
    FileItem goneItem = scanned(home.makeFile("Downloads/gone.dmg", 9), 9);
    QFile::remove(gone);
    RunRequest req = request({scanned(file, 40), goneItem});
    req.recordTitle = QStringLiteral("Clean system junk");
    const RemoveResult r = await(run(req));

    ASSERT_EQ(written.size(), 1);
    const CleanRecord stored = written.at(0).at(0).value<CleanRecord>();
    ASSERT_TRUE(r.recordID.has_value());
    EXPECT_EQ(stored.id, *r.recordID);
    EXPECT_EQ(stored.title, "Clean system junk");
    EXPECT_EQ(stored.count, 1); // the item already gone is not counted
    EXPECT_EQ(stored.bytes, 40);
    ASSERT_TRUE(stored.undo.has_value());
    EXPECT_EQ(stored.undo->first().trashed, home.filePath(".Trash/old.dmg"));

    // Nothing removed that still existed: no record.
    req.items = {goneItem};
    EXPECT_FALSE(await(run(req)).recordID.has_value());
    EXPECT_EQ(written.size(), 1);
}

TEST_F(DeletionEngineTest, ItemsGoneOrReplacedSinceTheScan)
{
    const QString gone = home.makeFile("Downloads/gone.bin", 5);
    const QString replaced = home.makeFile("Downloads/replaced.bin", 5);
    const FileItem goneItem = scanned(gone, 5);
    const FileItem replacedItem = scanned(replaced, 5);
    QFile::remove(gone);
    replaceWithNewFile(replaced, 5); // same name and size, new inode

    const RemoveResult r = await(run(request({goneItem, replacedItem})));
    EXPECT_EQ(r.removed, QStringList{gone});
    EXPECT_EQ(r.missing, QStringList{gone});
    EXPECT_EQ(r.freed, 0);
    EXPECT_EQ(reasonFor(r.failed, replaced), "File changed since scan — skipped; rescan and review again");
    EXPECT_EQ(reasonFor(r.skipped, replaced), "File changed since scan — skipped; rescan and review again");
    EXPECT_TRUE(QFileInfo::exists(replaced));
}

TEST_F(DeletionEngineTest, ProtectionComesBeforeTheRunningOwnerAndOwnersBlock)
{
    apps.add("com.google.Chrome", "Google Chrome");
    FileItem root = scanned(home.filePath("Downloads"), 1, ItemKind::cache);
    root.stoppedOwnerIDs = {"com.google.Chrome"};
    const QString chromeCache = home.makeFile("Library/Caches/Google/Chrome/Default/data", 4);
    const FileItem owned = scanned(chromeCache, 4, ItemKind::cache); // owner found from the path

    const RemoveResult r = await(run(request({root, owned})));
    EXPECT_EQ(reasonFor(r.skipped, root.url), "Protected path");
    EXPECT_EQ(reasonFor(r.skipped, chromeCache), "Google Chrome is running — quit it, then retry");
    EXPECT_TRUE(r.removed.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(chromeCache));
}

TEST_F(DeletionEngineTest, RunsTakeTurnsAndAWaitingRunCanBeCancelled)
{
    const QString a = home.makeFile("Downloads/a", 1);
    const QString b = home.makeFile("Downloads/b", 1);
    const QString c = home.makeFile("Downloads/c", 1);
    QSemaphore firstEntered, firstMayGo;
    QStringList order;
    QMutex orderMutex;
    const auto note = [&](const FileItem &item) {
        QMutexLocker lock(&orderMutex);
        order.append(QFileInfo(item.url).fileName());
    };

    RunRequest first = request({scanned(a)});
    first.check = [&](const FileItem &item) -> std::optional<QString> {
        note(item);
        firstEntered.release();
        firstMayGo.acquire(); // holds the queue until the test lets go
        return std::nullopt;
    };
    RunRequest second = request({scanned(b)});
    second.check = [&](const FileItem &item) -> std::optional<QString> {
        note(item);
        return std::nullopt;
    };
    RunRequest third = request({scanned(c)});
    third.check = second.check;

    const DeletionEngine::Run r1 = run(first);
    while (!firstEntered.tryAcquire())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const DeletionEngine::Run r2 = run(second);
    const DeletionEngine::Run r3 = run(third);
    QCoreApplication::processEvents();
    EXPECT_EQ(DeleteQueue::shared().waiting(), 2);

    r3.cancel(); // leaves the line at once; the first run carries on
    const RemoveResult cancelled = await(r3);
    EXPECT_EQ(reasonFor(cancelled.failed, c), "Cancelled");
    EXPECT_TRUE(cancelled.removed.isEmpty());
    EXPECT_FALSE(r1.result().isFinished());

    firstMayGo.release();
    EXPECT_EQ(await(r1).removed, QStringList{a});
    EXPECT_EQ(await(r2).removed, QStringList{b});
    EXPECT_EQ(order, (QStringList{"a", "b"}));
    EXPECT_TRUE(QFileInfo::exists(c));
}

TEST_F(DeletionEngineTest, CancellingTheCallersTaskStopsTheRunBeforeTheNextItem)
{
    QList<FileItem> items;
    for (int i = 0; i < 4; ++i)
        items.append(scanned(home.makeFile(QStringLiteral("Downloads/f%1").arg(i), 1)));
    Task::Token caller;
    RunRequest req = request(items);
    req.check = [caller, first = items[0].url](const FileItem &item) -> std::optional<QString> {
        if (item.url != first)
            caller.cancel(); // the second item's turn: the user cancels
        return std::nullopt;
    };
    DeletionEngine::Run handle;
    {
        Task::Scope scope(caller);
        handle = run(req);
    }
    const RemoveResult r = await(handle);
    EXPECT_EQ(r.removed, QStringList{items[0].url});
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(reasonFor(r.failed, items[i].url), "Cancelled");
        EXPECT_EQ(reasonFor(r.skipped, items[i].url), "Cancelled");
        EXPECT_TRUE(QFileInfo::exists(items[i].url));
    }
}

// A program that must end while files are being moved stops every run at its
// next item: the running one hands back and records what it moved, a waiting
// one moves nothing; a run asked for afterwards goes as usual.
TEST_F(DeletionEngineTest, StopAllStopsEveryRunAtItsNextItemAndRecordsWhatWent)
{
    QSignalSpy written(&CleanRecords::shared(), &CleanRecords::recordWritten);
    QList<FileItem> items;
    for (int i = 0; i < 4; ++i)
        items.append(scanned(home.makeFile(QStringLiteral("Downloads/f%1").arg(i), 10), 10));
    const QString waiting = home.makeFile(QStringLiteral("Downloads/waiting"), 1);
    RunRequest req = request(items);
    req.recordTitle = QStringLiteral("Clean system junk");
    QSemaphore queuedAsked;
    req.check = [&queuedAsked, first = items[0].url](const FileItem &item) -> std::optional<QString> {
        if (item.url != first) {
            queuedAsked.acquire();
            queuedAsked.release();
            stopAll(); // the program ends during the second item's turn
        }
        return std::nullopt;
    };
    const DeletionEngine::Run running = run(req);
    const DeletionEngine::Run queued = run(request({scanned(waiting, 1)}));
    queuedAsked.release();

    const RemoveResult r = await(running);
    EXPECT_EQ(r.removed, QStringList{items[0].url});
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(reasonFor(r.failed, items[i].url), "Cancelled");
        EXPECT_TRUE(QFileInfo::exists(items[i].url));
    }
    ASSERT_EQ(written.size(), 1);
    const CleanRecord stored = written.at(0).at(0).value<CleanRecord>();
    EXPECT_EQ(stored.count, 1);
    ASSERT_TRUE(stored.undo.has_value());
    EXPECT_EQ(stored.undo->size(), 1);

    EXPECT_EQ(reasonFor(await(queued).failed, waiting), "Cancelled");
    EXPECT_TRUE(QFileInfo::exists(waiting));
    EXPECT_EQ(await(run(request({scanned(waiting, 1)}))).removed, QStringList{waiting});
}

// Permission failures come from the platform layer's fault seam (EACCES), as
// the tests run as root, where permission bits do not refuse anything.
TEST_F(DeletionEngineTest, PermissionFailuresAreReportedOrHandedBack)
{
    const QString locked = home.makeFile("Downloads/locked.bin", 3);
    refuse({locked});
    for (const DeleteMode mode : {DeleteMode::trash, DeleteMode::permanent}) {
        const RemoveResult plain = await(run(request({scanned(locked, 3)}, mode)));
        EXPECT_EQ(reasonFor(plain.failed, locked),
                  "Access denied; check Full Disk Access, file locks or administrator permissions, then retry");
        EXPECT_TRUE(plain.skipped.isEmpty());
        EXPECT_TRUE(plain.permissionRetry.isEmpty());

        RunRequest back = request({scanned(locked, 3)}, mode);
        back.returnPermissionFailures = true;
        back.retryAsAdministrator = true; // handing back wins
        FakeAdminShell::Scope shell;
        const RemoveResult handed = await(run(back));
        EXPECT_TRUE(handed.failed.isEmpty());
        ASSERT_EQ(handed.permissionRetry.size(), 1);
        EXPECT_EQ(handed.permissionRetry.first().url, locked);
        EXPECT_TRUE(shell->lines.isEmpty());
    }
    EXPECT_TRUE(QFileInfo::exists(locked));
}

// What the system says when a removal, a move to the Trash or an undo fails
// reads in the page's language, as every other reason does.
TEST_F(DeletionEngineTest, SystemErrorsReadInThePagesLanguage)
{
    struct Case
    {
        int code;
        const char *zh;
    };
    const Case cases[] = {
        {EROFS, "所在的磁盘是只读的"},
        {EBUSY, "项目正在被使用"},
        {EIO, "读写磁盘时出错"},
        {ENOSPC, "磁盘空间不足"},
        {ENAMETOOLONG, "名称或路径太长"},
        {ENOTEMPTY, "文件夹不是空的"},
        // A folder where a file is written (a start-up entry's copy).
        {EISDIR, "那里是文件夹，不是文件"},
        // A socket inside a folder moved to a Trash on another disk, a quota,
        // a large file for a small file system, a network disk gone quiet.
        {EOPNOTSUPP, "磁盘或项目不支持这个操作"},
        {EDQUOT, "超出了磁盘配额"},
        {EFBIG, "文件太大，目标磁盘放不下"},
        {EMFILE, "打开的文件过多"},
        {ETIMEDOUT, "磁盘响应超时"},
        {ENOTCONN, "磁盘已断开"},
    };
    const QString file = home.makeFile("Downloads/report.pdf", 3);
    // An item in the Trash to undo.
    const RemoveResult trashed = await(run(request({scanned(file, 3)})));
    ASSERT_EQ(trashed.trashed.size(), 1);
    const UndoPair pair = trashed.trashed.first();
    home.makeFile("Downloads/other.pdf", 3);
    const QString other = home.filePath("Downloads/other.pdf");
    for (const Case &c : cases) {
        platform::setFileFaultForTesting([code = c.code](const QString &) { return code; });
        for (const char *language : {"en", "zh"}) {
            Defaults::shared().setValue("language", QString::fromLatin1(language));
            const QString expected =
                QByteArray(language) == "en" ? platform::FileError{c.code}.text() : QString::fromUtf8(c.zh);
            for (const DeleteMode mode : {DeleteMode::trash, DeleteMode::permanent}) {
                const RemoveResult r = await(run(request({scanned(other, 3)}, mode)));
                EXPECT_EQ(reasonFor(r.failed, other), expected) << c.code << language;
            }
            const RemoveResult undone = await(restore({pair}));
            EXPECT_EQ(reasonFor(undone.failed, pair.trashed), expected) << c.code << language;
        }
    }
    platform::setFileFaultForTesting({});
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(QFileInfo::exists(pair.trashed));
}

// A real refusal: a child process that runs as "nobody" tries to remove a
// file in a folder it may not write; the pass must classify it as refused.
TEST_F(DeletionEngineTest, ARealEaccesIsAPermissionFailure)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to drop to another user";
    chmod(QFile::encodeName(home.path()).constData(), 0755);
    const QString locked = home.makeFile("Downloads/root-owned.bin", 3);
    chmod(QFile::encodeName(home.filePath("Downloads")).constData(), 0755);
    const FileItem item = scanned(locked, 3);

    const std::optional<QByteArray> answer = runUnprivileged([&] {
        const CancelFlag flag;
        const RemovalOutcome trash = remove({item}, DeleteMode::trash, flag, {}, {});
        const RemovalOutcome permanent = remove({item}, DeleteMode::permanent, flag, {}, {});
        const bool ok = trash.refused.size() == 1 && trash.failures.isEmpty() && permanent.refused.size() == 1
                        && permanent.failures.isEmpty();
        return QByteArray(ok ? "refused" : "not refused");
    });
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, "refused");
    EXPECT_TRUE(QFileInfo::exists(locked));
}

// A Trash folder the user may not write into refuses every move into it: the
// fault is the Trash's, said as such, and never handed to the administrator
// as though the user's own items belonged to someone else.
TEST_F(DeletionEngineTest, AReadOnlyTrashIsTheTrashsFaultNotTheItems)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to drop to another user";
    constexpr uid_t nobody = 65534;
    chmod(QFile::encodeName(home.path()).constData(), 0755);
    const QString file = home.makeFile("Downloads/mine.bin", 3);
    const QString trash = home.filePath(".Trash");
    for (const QString &path : {home.filePath("Downloads"), file, trash})
        ASSERT_EQ(chown(QFile::encodeName(path).constData(), nobody, nobody), 0);
    chmod(QFile::encodeName(trash).constData(), 0555);
    const FileItem item = scanned(file, 3);

    const std::optional<QByteArray> answer = runUnprivileged([&] {
        const CancelFlag flag;
        const RemovalOutcome out = remove({item}, DeleteMode::trash, flag, {}, {});
        if (!out.refused.isEmpty())
            return QByteArray("refused as the item's permission");
        return out.failures.size() == 1 ? out.failures.first().second.toUtf8() : QByteArray("no failure");
    });
    chmod(QFile::encodeName(trash).constData(), 0755);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, "The Trash (~/.Trash) can't be opened: permission denied");
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(DeletionEngineTest, AFolderGrownAfterTheScanIsNotDeletedPermanently)
{
    const QString folder = home.makeDir("Library/Caches/grown");
    FileItem item = scanned(folder, 10);
    item.scannedAt = item.scannedAt->addSecs(-10); // the scan was a while ago
    home.makeFile("Library/Caches/grown/new-since-scan.txt", 1);
    const RemoveResult r = await(run(request({item}, DeleteMode::permanent)));
    EXPECT_EQ(reasonFor(r.skipped, folder), "Folder contents changed after scanning — rescan first");
    EXPECT_TRUE(QFileInfo::exists(folder + "/new-since-scan.txt"));
}

TEST_F(DeletionEngineTest, AdministratorRetryMovesUnderFreeTrashNames)
{
    home.makeFile(".Trash/notes.txt", 1);
    const QString a = home.makeFile("A/report.pdf", 2);
    const QString b = home.makeFile("B/report.pdf", 3);
    const QString archive = home.makeDir("C/archive");
    home.makeFile("C/archive/inside", 4);
    const QString archive2 = home.makeFile("D/archive", 5);
    const QString notes = home.makeFile("E/notes.txt", 6);
    const QString quoted = home.makeFile("F/Bob's file", 7);
    const QStringList all{a, b, archive, archive2, notes, quoted};
    refuse(all);

    FakeAdminShell::Scope shell;
    QList<FileItem> items;
    for (const QString &p : all)
        items.append(scanned(p, 1));
    RunRequest req = request(items);
    req.retryAsAdministrator = true;
    const RemoveResult r = await(run(req));

    ASSERT_TRUE(r.failed.isEmpty()) << r.failed.first().second.toStdString();
    ASSERT_EQ(shell->lines.size(), 1); // asked once for all of them
    EXPECT_TRUE(shell->lines.first().endsWith("\ntrue\n"));
    EXPECT_TRUE(shell->lines.first().contains(" ./'Bob'\\''s file' "));
    const QHash<QString, QString> expected{
        {a, "report.pdf"},       {b, "report 2.pdf"},    {archive, "archive"},
        {archive2, "archive 2"}, {notes, "notes 2.txt"}, {quoted, "Bob's file"},
    };
    EXPECT_EQ(r.trashed.size(), expected.size());
    for (const UndoPair &pair : r.trashed) {
        EXPECT_EQ(pair.trashed, home.filePath(".Trash/" + expected.value(pair.original)))
            << pair.original.toStdString();
        EXPECT_TRUE(QFileInfo::exists(pair.trashed));
        EXPECT_FALSE(QFileInfo::exists(pair.original));
    }
    EXPECT_EQ(r.freed, 6);
    EXPECT_EQ(r.trashedBytes, 6);
}

TEST_F(DeletionEngineTest, DeclinedOrGuardedAdministratorRuns)
{
    const QString keepA = home.makeFile("A/one.bin", 2);
    const QString keepB = home.makeDir("B/two");
    refuse({keepA, keepB});
    for (const DeleteMode mode : {DeleteMode::trash, DeleteMode::permanent}) {
        FakeAdminShell::Scope shell;
        shell->accept = false;
        RunRequest req = request({scanned(keepA, 2), scanned(keepB, 2)}, mode);
        req.retryAsAdministrator = true;
        const RemoveResult r = await(run(req));
        EXPECT_EQ(reasonFor(r.failed, keepA), "Administrator permission cancelled");
        EXPECT_EQ(reasonFor(r.failed, keepB), "Administrator permission cancelled");
        EXPECT_TRUE(r.skipped.isEmpty());
        EXPECT_TRUE(r.removed.isEmpty());
        EXPECT_EQ(shell->lines.size(), 1);
    }
    EXPECT_TRUE(QFileInfo::exists(keepA));
    EXPECT_TRUE(QFileInfo::exists(keepB));

    // The exact anchored line: the shell enters the item's folder, then one
    // stat checks every folder from the top down, the folder it stands in
    // and the item, and only then acts on the item from there.
    FileItem withSnapshot = scanned(home.makeFile("G/it's", 1));
    const QString id = withSnapshot.snapshot->identityText();
    const QString folder = home.filePath("G");
    const std::optional<QString> line = adminCommand(withSnapshot, "/bin/rm -rf");
    ASSERT_TRUE(line);
    QStringList operands;
    QString expected;
    for (qsizetype at = folder.indexOf('/', 1); at >= 0; at = folder.indexOf('/', at + 1)) {
        operands << "'" + folder.left(at) + "'";
        expected += FileSnapshot::capture(folder.left(at))->identityText() + " ";
    }
    const QString folderId = FileSnapshot::capture(folder)->identityText();
    operands << "'" + folder + "'"
             << "."
             << "./'it'\\''s'";
    expected += folderId + " " + folderId + " " + id + " ";
    EXPECT_EQ(*line, "cd -P -- '" + folder + "' && [ \"$(/usr/bin/stat --printf '%d:%i ' " + operands.join(' ')
                         + " 2>/dev/null)\" = '" + expected + "' ] && /bin/rm -rf ./'it'\\''s'");
    // No identity, no line.
    FileItem bare;
    bare.url = home.makeFile("H/plain", 1);
    EXPECT_FALSE(adminCommand(bare, "/bin/rm -rf"));

    // Items without the identity of their scan are refused before anything
    // is asked or touched, on both roads.
    const QString bare2 = home.makeFile("H/plain2", 1);
    FileItem bareTwo;
    bareTwo.url = bare2;
    for (const DeleteMode mode : {DeleteMode::trash, DeleteMode::permanent}) {
        for (const bool refused : {false, true}) {
            refuse(refused ? QStringList{bare.url, bare2} : QStringList());
            FakeAdminShell::Scope shell;
            RunRequest req = request({bare, bareTwo}, mode);
            req.retryAsAdministrator = true;
            const RemoveResult r = await(run(req));
            EXPECT_TRUE(r.removed.isEmpty());
            EXPECT_EQ(reasonFor(r.skipped, bare.url), noIdentityText());
            EXPECT_EQ(reasonFor(r.skipped, bare2), noIdentityText());
            EXPECT_TRUE(shell->lines.isEmpty());
            EXPECT_TRUE(QFileInfo::exists(bare.url));
            EXPECT_TRUE(QFileInfo::exists(bare2));
        }
    }
}

namespace {

// Every entry below `root` (relative path → what it is and holds), leaving out
// the given subtrees.
QMap<QString, QByteArray> fingerprint(const QString &root, const QStringList &leaveOut)
{
    QMap<QString, QByteArray> map;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (std::any_of(leaveOut.begin(), leaveOut.end(),
                        [&](const QString &x) { return path == x || path.startsWith(x + "/"); }))
            continue;
        const QFileInfo info(path);
        QByteArray value;
        if (info.isSymLink()) {
            value = "link:" + info.symLinkTarget().toUtf8();
        } else if (info.isDir()) {
            value = "dir";
        } else {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            value = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
        }
        map.insert(path.mid(root.size()), value);
    }
    return map;
}

// Runs a hook just before the administrator line, then the scripted shell.
class SwappingShell : public FakeAdminShell
{
public:
    std::function<void()> before;
    QFuture<platform::AdminResult> run(const platform::AdminRequest &request) override
    {
        if (before)
            before();
        return FakeAdminShell::run(request);
    }
};

} // namespace

TEST_F(DeletionEngineTest, ChangesBetweenScanAndRemovalNeverReachOutsideTheSelection)
{
    // A fixture tree with precious neighbours.
    const QString root = home.makeDir("Fixture");
    for (int i = 0; i < 20; ++i)
        home.makeFile(QStringLiteral("Fixture/keep/doc%1.txt").arg(i), 100 + i);
    home.makeFile("Fixture/keep/deep/er/file.bin", 4096);
    const QString swapped = home.makeFile("Fixture/sel/swapped.log", 10);
    const QString linked = home.makeDir("Fixture/sel/was-a-folder");
    home.makeFile("Fixture/sel/was-a-folder/old.tmp", 3);
    const QString grown = home.makeDir("Fixture/sel/grows");
    home.makeFile("Fixture/sel/grows/a.tmp", 3);
    const QString plain = home.makeFile("Fixture/sel/plain.tmp", 8);
    const QString guarded = home.makeFile("Fixture/sel/guarded.tmp", 8);

    QList<FileItem> items;
    for (const QString &p : {swapped, linked, grown, plain, guarded})
        items.append(scanned(p, 1));
    for (FileItem &item : items)
        item.scannedAt = item.scannedAt->addSecs(-10);

    // After the scan: a file swapped for another, a link planted where a
    // folder was (pointing at the precious folder), a folder grown.
    replaceWithNewFile(swapped, 10);
    QDir().rename(linked, root + "/moved-away");
    ASSERT_TRUE(QFile::link(root + "/keep", linked));
    home.makeFile("Fixture/sel/grows/new.tmp", 1);
    // The guarded item is refused, and swapped right before the shell runs.
    refuse({guarded});
    auto shell = std::make_shared<SwappingShell>();
    shell->before = [&] { replaceWithNewFile(guarded, 8); };
    platform::AdminShellBackend::setCurrent(shell);

    const QMap<QString, QByteArray> before = fingerprint(root, {plain});
    RunRequest req = request(items, DeleteMode::permanent);
    req.retryAsAdministrator = true;
    const RemoveResult r = await(run(req));
    platform::AdminShellBackend::setCurrent(nullptr);

    EXPECT_EQ(r.removed, QStringList{plain});
    const QString changed = "File changed since scan — skipped; rescan and review again";
    EXPECT_EQ(reasonFor(r.skipped, swapped), changed);
    EXPECT_EQ(reasonFor(r.skipped, linked), changed);
    EXPECT_EQ(reasonFor(r.skipped, grown), "Folder contents changed after scanning — rescan first");
    EXPECT_EQ(reasonFor(r.skipped, guarded), changed);
    ASSERT_EQ(shell->lines.size(), 1);
    EXPECT_TRUE(shell->lines.first().contains("cd -P -- '" + root + "/sel' && "));
    EXPECT_TRUE(shell->lines.first().contains("/bin/rm -rf --one-file-system ./'guarded.tmp'"));

    // Nothing else changed: not the swapped file, the link, its target, the
    // grown folder or any neighbour.
    const QMap<QString, QByteArray> after = fingerprint(root, {plain});
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_FALSE(QFileInfo::exists(plain));
}

TEST_F(DeletionEngineTest, ANameWhoseDataAnotherNameKeepsFreesNothing)
{
    // Files of 4 KiB under one, two or three names; the run deletes some of them.
    const auto makeNames = [this](const QString &stem, int names) {
        QStringList paths{home.makeFile("Downloads/" + stem, 4096)};
        for (int i = 1; i < names; ++i) {
            paths.append(home.filePath(QStringLiteral("Documents/%1.%2").arg(stem).arg(i)));
            home.makeDir("Documents");
            EXPECT_EQ(::link(QFile::encodeName(paths.first()).constData(), QFile::encodeName(paths.last()).constData()),
                      0);
        }
        return paths;
    };
    struct Case
    {
        const char *what;
        int names;
        int deleted; // the first ones
        qint64 freed;
    };
    for (const Case &c : {Case{"one name", 1, 1, 4096}, Case{"one of two names", 2, 1, 0},
                          Case{"both names in one run", 2, 2, 4096}, Case{"two of three names", 3, 2, 0}}) {
        SCOPED_TRACE(c.what);
        const QStringList paths = makeNames(QString::fromLatin1(c.what).replace(' ', '-'), c.names);
        QList<FileItem> items;
        for (const QString &path : paths.mid(0, c.deleted))
            items.append(scanned(path, 4096));
        const RemoveResult r = await(run(request(items, DeleteMode::permanent)));
        ASSERT_TRUE(r.failed.isEmpty());
        EXPECT_EQ(r.removed, paths.mid(0, c.deleted));
        EXPECT_EQ(r.freed, c.freed);
        for (const QString &kept : paths.mid(c.deleted))
            EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    }

    // Emptying a trashed name from the Trash frees nothing while the data
    // keeps another name outside it.
    const QStringList song = makeNames(QStringLiteral("song.flac"), 2);
    const RemoveResult trashed = await(run(request({scanned(song.first(), 4096)})));
    ASSERT_EQ(trashed.trashed.size(), 1);
    const RemoveResult purged = await(purge(trashed.trashed));
    EXPECT_EQ(purged.removed, QStringList{trashed.trashed.first().trashed});
    EXPECT_EQ(purged.freed, 0);
    EXPECT_TRUE(QFileInfo::exists(song.last()));
}

TEST_F(DeletionEngineTest, AFolderAVolumeIsMountedOnIsLeftAloneWithThatReason)
{
    // A folder of the home with another folder mounted on it, as a disk
    // mounted inside the home would be.
    const QString source = home.makeDir("Elsewhere");
    home.makeFile("Elsewhere/photo.jpg", 300);
    const QString point = home.makeDir("Volumes/Disk");
    if (::mount(QFile::encodeName(source).constData(), QFile::encodeName(point).constData(), nullptr, MS_BIND, nullptr)
        != 0)
        GTEST_SKIP() << "cannot mount here: " << std::strerror(errno);
    struct Unmount
    {
        QByteArray point;
        ~Unmount() { ::umount2(point.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(point)};

    for (const DeleteMode mode : {DeleteMode::trash, DeleteMode::permanent}) {
        for (const char *language : {"en", "zh"}) {
            SCOPED_TRACE(std::string(language) + (mode == DeleteMode::trash ? " trash" : " permanent"));
            Defaults::shared().setValue("language", QString::fromLatin1(language));
            const RemoveResult r = await(run(request({scanned(point)}, mode)));
            EXPECT_TRUE(r.removed.isEmpty());
            ASSERT_EQ(r.skipped.size(), 1);
            EXPECT_EQ(r.skipped.first().second, QLatin1String(language) == QLatin1String("en")
                                                    ? QStringLiteral("Another volume is mounted here — skipped")
                                                    : QStringLiteral("这里挂载着另一个磁盘，已跳过"));
            EXPECT_TRUE(QFileInfo::exists(point + "/photo.jpg"));
        }
    }
}

TEST_F(DeletionEngineTest, AFolderDeletedForGoodInPartCountsWhatWentAndTellsWhatIsLeft)
{
    // One file in a folder that the system will not let go: deleted for
    // good, everything else in it goes, the folder and that file stay.
    FakeAdminShell::Scope admin;
    admin->accept = false; // the administrator's rm would take the file
    struct Way
    {
        const char *what;
        bool handBack;
        bool retry;
    };
    int n = 0;
    for (const Way &way :
         {Way{"handed back", true, false}, Way{"retried", false, true}, Way{"neither", false, false}}) {
        SCOPED_TRACE(way.what);
        const QString folder = home.makeDir(QStringLiteral("Downloads/Mixed%1").arg(++n));
        home.makeFile(QStringLiteral("Downloads/Mixed%1/a.bin").arg(n), 256 * 1024);
        home.makeFile(QStringLiteral("Downloads/Mixed%1/Inner/b.bin").arg(n), 128 * 1024);
        const QString locked = home.makeFile(QStringLiteral("Downloads/Mixed%1/locked.bin").arg(n), 32 * 1024);
        refuse({locked});
        const qint64 whole = FS::allocatedSize(folder).bytes;

        RunRequest req = request({scanned(folder, whole)}, DeleteMode::permanent);
        req.returnPermissionFailures = way.handBack;
        req.retryAsAdministrator = way.retry;
        const RemoveResult r = await(run(req));

        ASSERT_TRUE(QFileInfo::exists(locked));
        EXPECT_FALSE(QFileInfo::exists(folder + "/a.bin"));
        const qint64 left = FS::allocatedSize(folder).bytes;
        ASSERT_LT(left, whole);
        EXPECT_TRUE(r.removed.isEmpty());
        // Still told as not removed, and what went is freed all the same.
        if (way.handBack) {
            ASSERT_EQ(r.permissionRetry.size(), 1);
            EXPECT_EQ(r.permissionRetry.first().size, left); // a retry deals with the rest
        } else {
            ASSERT_EQ(r.failed.size(), 1);
            EXPECT_EQ(r.failed.first().first, folder);
        }
        EXPECT_EQ(r.freed, whole - left);
        EXPECT_EQ(r.partlyRemoved, (QList<RemoveResult::PathBytes>{{folder, left}}));
    }
}

// Deleted for good in part a while after its scan: the pass's own removals
// inside give the folder and its subfolders new change times, which are no
// change of anyone else's since the scan. The rest goes to the administrator,
// not back to the user as "contents changed".
TEST_F(DeletionEngineTest, AFolderDeletedInPartAWhileAfterItsScanGoesToTheAdministrator)
{
    FakeAdminShell::Scope admin;
    admin->accept = false; // the administrator's rm would take the file
    const QString folder = home.makeDir(QStringLiteral("Downloads/Mixed"));
    home.makeFile(QStringLiteral("Downloads/Mixed/a.bin"), 256 * 1024);
    home.makeFile(QStringLiteral("Downloads/Mixed/Inner/Deeper/b.bin"), 128 * 1024);
    const QString locked = home.makeFile(QStringLiteral("Downloads/Mixed/Inner/locked.bin"), 32 * 1024);
    refuse({locked});
    const FileItem item = scanned(folder, FS::allocatedSize(folder).bytes);
    // Past the second of slack the check gives a scan's own moment.
    QTest::qWait(1500);

    RunRequest req = request({item}, DeleteMode::permanent);
    req.retryAsAdministrator = true;
    const RemoveResult r = await(run(req));

    EXPECT_FALSE(QFileInfo::exists(folder + "/a.bin"));
    ASSERT_TRUE(QFileInfo::exists(locked));
    EXPECT_EQ(admin->lines.size(), 1);
    ASSERT_EQ(r.failed.size(), 1);
    EXPECT_NE(r.failed.first().second, changedText());
}

// A folder with a locked entry somewhere inside, deleted for good: what can
// go goes, and the rest is no matter for a password, which no account's
// rights get past; the reason says so. Without a password to offer the
// engine's usual refusal stands.
TEST_F(DeletionEngineTest, ALockedEntryInsideAFolderAsksNoAdministrator)
{
    FakeAdminShell::Scope admin;
    struct Way
    {
        const char *what;
        bool handBack;
        bool retry;
        bool lockReason;
    };
    int n = 0;
    for (const Way &way : {Way{"handed back", true, false, true}, Way{"retried", false, true, true},
                           Way{"neither", false, false, false}}) {
        for (const bool lockFolder : {false, true}) {
            SCOPED_TRACE(std::string(way.what) + (lockFolder ? ", a locked folder" : ", a locked file"));
            const QString folder = home.makeDir(QStringLiteral("Downloads/Mixed%1").arg(++n));
            home.makeFile(QStringLiteral("Downloads/Mixed%1/a.bin").arg(n), 64 * 1024);
            const QString locked = home.makeFile(QStringLiteral("Downloads/Mixed%1/Inner/x.bin").arg(n), 1024);
            const QString lockedPlace = lockFolder ? QFileInfo(locked).path() : locked;
            if (!setImmutable(lockedPlace, true))
                GTEST_SKIP() << "no immutable flag on this file system";
            const ImmutableGuard unlock{lockedPlace};

            RunRequest req = request({scanned(folder, FS::allocatedSize(folder).bytes)}, DeleteMode::permanent);
            req.returnPermissionFailures = way.handBack;
            req.retryAsAdministrator = way.retry;
            const RemoveResult r = await(run(req));

            EXPECT_TRUE(admin->lines.isEmpty());
            EXPECT_TRUE(r.permissionRetry.isEmpty());
            ASSERT_EQ(r.failed.size(), 1);
            EXPECT_EQ(r.failed.first().first, folder);
            EXPECT_EQ(r.failed.first().second, way.lockReason ? lockedInsideText() : accessDeniedText());
            EXPECT_FALSE(QFileInfo::exists(folder + "/a.bin"));
            EXPECT_TRUE(QFileInfo::exists(locked));
        }
    }
}

TEST_F(DeletionEngineTest, ALockedItemFailsWithThatReasonAndAsksNoAdministrator)
{
    // A locked file, and a file in a locked folder: neither may go, whoever asks.
    const QString lockedFile = home.makeFile("Downloads/locked.iso", 64);
    const QString lockedFolder = home.makeDir("Downloads/Frozen");
    const QString inside = home.makeFile("Downloads/Frozen/inside.iso", 64);
    if (!setImmutable(lockedFile, true))
        GTEST_SKIP() << "no immutable flag on this file system";
    ASSERT_TRUE(setImmutable(lockedFolder, true));
    struct Unlock
    {
        QStringList paths;
        ~Unlock()
        {
            for (const QString &p : paths)
                setImmutable(p, false);
        }
    } unlock{{lockedFile, lockedFolder}};

    FakeAdminShell::Scope admin;
    for (const DeleteMode mode : {DeleteMode::trash, DeleteMode::permanent}) {
        // Handed back for a password, or retried as administrator: neither
        // happens; without either the engine's usual refusal stands.
        struct Way
        {
            const char *what;
            bool handBack;
            bool retry;
            const char *reason;
        };
        for (const Way &way : {Way{"handed back", true, false, "The item is locked and can't be removed"},
                               Way{"retried", false, true, "The item is locked and can't be removed"},
                               Way{"neither", false, false, nullptr}}) {
            SCOPED_TRACE(std::string(way.what) + (mode == DeleteMode::trash ? " trash" : " permanent"));
            RunRequest req = request({scanned(lockedFile, 64), scanned(inside, 64)}, mode);
            req.returnPermissionFailures = way.handBack;
            req.retryAsAdministrator = way.retry;
            const RemoveResult r = await(run(req));
            EXPECT_TRUE(r.removed.isEmpty());
            EXPECT_TRUE(r.permissionRetry.isEmpty());
            ASSERT_EQ(r.failed.size(), 2);
            for (const auto &[path, reason] : r.failed) {
                if (way.reason)
                    EXPECT_EQ(reason, QString::fromUtf8(way.reason)) << path.toStdString();
                else
                    EXPECT_EQ(reason, accessDeniedText()) << path.toStdString();
            }
            EXPECT_TRUE(QFileInfo::exists(lockedFile));
            EXPECT_TRUE(QFileInfo::exists(inside));
        }
    }
    EXPECT_TRUE(admin->requests.isEmpty());
}

// A folder nested deeper than a walk recursing once per level could go on a
// worker's stack, and than the process may hold folders open: checked
// against its scan and removed whole, to the Trash and for good.
TEST_F(DeletionEngineTest, AFolderDeeperThanAThreadsStackIsCheckedAndRemoved)
{
    for (const DeleteMode mode : {DeleteMode::trash, DeleteMode::permanent}) {
        SCOPED_TRACE(int(mode));
        const QString folder = home.filePath("Library/Caches/deep");
        const DeepTreeGuard guard(folder);
        const qint64 bytes = makeDeepTree(folder, 20000, 100);
        ASSERT_GT(bytes, 0);
        struct rlimit before;
        ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
        struct rlimit lowered = before;
        lowered.rlim_cur = std::min<rlim_t>(before.rlim_cur, 256);
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
        const RemoveResult r = await(run(request({scanned(folder, bytes)}, mode)));
        setrlimit(RLIMIT_NOFILE, &before);
        for (const UndoPair &pair : r.trashed)
            removeDeepTree(pair.trashed);
        EXPECT_EQ(r.removed, QStringList{folder}) << r.summary().toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_EQ(r.trashed.size(), mode == DeleteMode::trash ? 1 : 0);
    }
}
