// The System Data page's two deletions at the model: local snapshots through a
// fake tmutil with one administrator retry, and a phone backup through the
// deletion engine to the Trash or for good.
#include "storage/SystemDataModel.h"

#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/FileSnapshot.h"
#include "foundation/Format.h"
#include "foundation/StorageWalk.h"
#include "support/FakeAdminShell.h"
#include "support/FakeTools.h"
#include "support/Immutable.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Wraps plain stamp strings into LocalSnapshot values, in the order given, without checking their
// form; tests use it to hand the model made-up before and after lists.
QList<LocalSnapshot> snapshots(const QStringList &stamps)
{
    QList<LocalSnapshot> list;
    for (const QString &stamp : stamps)
        list.append({stamp});
    return list;
}

// A tmutil that lists the stamps of a state file and deletes them from it;
// stamps in the "stuck" file refuse to go as the user; the first deletion
// makes a new snapshot appear.
class FakeTmutil
{
public:
    // Both lists are written to the state folder before the script is installed, so the first call
    // of the fake already finds them. The script keeps its memory in files because each call is a
    // new process: "state" shrinks with each successful deletion, "asked" grows with each request,
    // and "new" appears at most once.
    FakeTmutil(const QStringList &stamps, const QStringList &stuck)
    {
        write(QStringLiteral("state"), stamps);
        write(QStringLiteral("stuck"), stuck);
        const QByteArray dir = m_state.path().toUtf8();
        // The script holds the state folder's path as text, so the folder must live as long as the
        // fake is used. Both grep calls match whole lines with -x, so one stamp can't match as
        // part of another. A listing for anything but "/" and an unknown subcommand exit with 64,
        // which shows up in the test as missing snapshots.
        m_tools.add(QStringLiteral("tmutil"),
                    "D='" + dir
                        + "'\n"
                          "case \"$1\" in\n"
                          "listlocalsnapshotdates)\n"
                          "  [ \"$2\" = / ] || exit 64\n"
                          "  echo 'Snapshot dates for disk /:'\n"
                          "  cat \"$D/state\"; [ -f \"$D/new\" ] && cat \"$D/new\"; exit 0 ;;\n"
                          "deletelocalsnapshots)\n"
                          "  echo \"$2\" >> \"$D/asked\"\n"
                          "  [ -n \"$NEW_STAMP\" ] && [ ! -f \"$D/new\" ] && echo \"$NEW_STAMP\" > \"$D/new\"\n"
                          "  grep -qx \"$2\" \"$D/stuck\" && exit 1\n"
                          "  grep -vx \"$2\" \"$D/state\" > \"$D/next\"; mv \"$D/next\" \"$D/state\"; exit 0 ;;\n"
                          "esac\nexit 64");
    }
    // The stamps the script was asked to delete as the user, in call order, including those it
    // refused, because the script records a request before it checks the "stuck" file.
    QStringList asked() const { return read(QStringLiteral("asked")); }

private:
    // A separate void function because gtest's ASSERT macros return from the function they stand
    // in, which a constructor doesn't allow. A failed open therefore ends this helper, not the
    // test that built the fake.
    void write(const QString &name, const QStringList &lines)
    {
        QFile file(m_state.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString &line : lines)
            file.write(line.toUtf8() + '\n');
    }
    QStringList read(const QString &name) const
    {
        QFile file(m_state.filePath(name));
        // A file that can't be opened reads as no lines: "asked" doesn't exist until the first
        // deletion request.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    FakeTools m_tools;
    QTemporaryDir m_state;
};

class SystemDataFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings are kept in memory, and the language is fixed because the tests compare whole
        // English messages.
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    }
    void TearDown() override
    {
        // Work still queued in the walk pool is finished before the settings backend is replaced
        // under it.
        StorageWalk::pool().waitForDone();
        // NEW_STAMP lives in the environment of the whole test process. Left set, it would make
        // the fake tmutil of a later test create a snapshot too.
        qunsetenv("NEW_STAMP");
        Defaults::useMemoryBackend();
    }
    // Publishes a ready-made result through the model's own analysis, so the model gets into the
    // same state as after a real measurement, without anything being measured. An ASSERT that
    // fails in here returns to the caller, and the test goes on.
    static void show(SystemDataModel &model, const SystemDataResult &result)
    {
        model.setMeasure([result] { return result; });
        model.analyze();
        // Both conditions are needed: a model that was shown something before is already measured
        // while the next analysis still runs. The wait processes events, which lets the result
        // arrive.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.measured() && !model.running(); }, 30000));
    }
    static void waitIdle(SystemDataModel &model)
    {
        // Deletions finish asynchronously, so files, message and result may be checked only after
        // this wait, which gives up after 30 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.busy(); }, 30000));
    }
    static QStringList stamps(const QList<LocalSnapshot> &list)
    {
        QStringList out;
        for (const LocalSnapshot &snapshot : list)
            out << snapshot.stamp;
        return out;
    }
};

// Each row runs a whole deletion: every stamp is first tried as the user, those that failed go to
// the administrator in one command, and a fresh listing decides what counts as deleted. With three
// stamps and one stuck, the user's pass removes two, the retry leaves the third in place, and the
// message reads "Deleted 2; 1 remains."
TEST_F(SystemDataFlowTest, SnapshotDeletion)
{
    const QStringList three = {"2025-01-01-010101", "2025-01-02-020202", "2025-01-03-030303"};
    struct Case
    {
        const char *name;
        QStringList stuck;
        bool accept;
        const char *newStamp;
        QString message;
        // The commands the administrator shell is expected to receive. Two stuck stamps still make
        // one line joined by "; ", so the user is asked for the password once.
        QStringList adminLines;
        // The stamps the model shows afterwards. A snapshot created during the deletion appears
        // here although the message doesn't count it as one that stayed.
        QStringList remaining;
    };
    const QList<Case> cases = {
        {"all go as the user", {}, true, "", "Deleted 3 local snapshots.", {}, {}},
        {"one survives the administrator",
         {"2025-01-02-020202"},
         true,
         "",
         "Deleted 2; 1 remains.",
         {"/usr/bin/tmutil deletelocalsnapshots 2025-01-02-020202"},
         {"2025-01-02-020202"}},
        {"password declined",
         {"2025-01-01-010101", "2025-01-03-030303"},
         false,
         "",
         "Deleted 1; 2 remain.",
         {"/usr/bin/tmutil deletelocalsnapshots 2025-01-01-010101; /usr/bin/tmutil deletelocalsnapshots "
          "2025-01-03-030303"},
         {"2025-01-01-010101", "2025-01-03-030303"}},
        {"one created meanwhile",
         {},
         true,
         "2025-02-01-000000",
         "Deleted 3 local snapshots.",
         {},
         {"2025-02-01-000000"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeTmutil tmutil(three, c.stuck);
        // The script reads this when it runs, so it must be set before the deletion starts. An
        // empty value fails the script's -n test and creates no snapshot.
        qputenv("NEW_STAMP", c.newStamp);
        FakeAdminShell::Scope shell;
        shell->accept = c.accept;
        SystemDataModel model;
        SystemDataResult result;
        // The starting list comes from the fake tool itself, so the command line and the parsing
        // of its output are tested along with the deletion.
        result.snapshots = LocalSnapshot::listLocal();
        ASSERT_EQ(stamps(result.snapshots), three);
        show(model, result);

        model.setConfirmSnapshots(true);
        model.deleteLocalSnapshots();
        // Checked before the event loop runs again: the model must be busy and the confirmation
        // closed as soon as the call returns, or a second click could start another deletion.
        EXPECT_TRUE(model.busy());
        EXPECT_FALSE(model.confirmSnapshots());
        waitIdle(model);
        // Each stamp was tried exactly once as the user, in listed order, and a refusal didn't
        // stop the ones after it. The administrator's command goes to the fake shell and adds
        // nothing to this list.
        EXPECT_EQ(tmutil.asked(), three);
        EXPECT_EQ(shell->lines, c.adminLines);
        EXPECT_EQ(model.message(), c.message);
        EXPECT_EQ(stamps(model.result().snapshots), c.remaining);
    }
}

TEST_F(SystemDataFlowTest, EnglishSnapshotMessagesCountOneAsOne)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    SystemDataModel model;
    const QList<LocalSnapshot> two = snapshots({"2025-01-01-010101", "2025-01-02-020202"});
    const std::pair<QList<LocalSnapshot>, const char *> rows[] = {
        {snapshots({"2025-01-02-020202"}), "Deleted 1; 1 remains."},
        {{}, "Deleted 2 local snapshots."},
    };
    for (const auto &[after, message] : rows) {
        // Called directly with the lists before and after, so no tool runs and there is nothing to
        // wait for.
        model.applySnapshotDeletion(two, after);
        EXPECT_EQ(model.message(), QString::fromLatin1(message));
    }
    model.applySnapshotDeletion(snapshots({"2025-01-01-010101"}), {});
    EXPECT_EQ(model.message(), QStringLiteral("Deleted 1 local snapshot."));
}

TEST_F(SystemDataFlowTest, ChineseSnapshotMessages)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    SystemDataModel model;
    const QList<LocalSnapshot> before = snapshots({"2025-01-01-010101", "2025-01-02-020202", "2025-01-03-030303"});
    // The second stamp of the new list wasn't there before, so it doesn't count as left over: of
    // the three, one is still listed, which gives 2 deleted and 1 remaining. Comparing only the
    // list sizes would give 1 and 2.
    model.applySnapshotDeletion(before, snapshots({"2025-01-02-020202", "2025-03-01-000000"}));
    EXPECT_EQ(model.message(), QString::fromUtf8("删除了 2 个，还有 1 个没删掉。"));
    model.applySnapshotDeletion(before, {});
    EXPECT_EQ(model.message(), QString::fromUtf8("已删除 3 个本地快照。"));
}

// The garbled tool exits with 0, so there the form of each line has to keep the list empty: the
// random bytes and the date without a time are both no stamps.
TEST_F(SystemDataFlowTest, ToolsThatFailGiveNoSnapshots)
{
    const QList<std::pair<const char *, QByteArray>> tools = {
        {"failing, printing nothing", "exit 3"},
        {"garbled", "head -c 300 /dev/urandom; echo; echo '2025-01-01'; exit 0"},
        {"failing with text", "echo 'No such disk'; exit 1"},
    };
    for (const auto &[name, body] : tools) {
        SCOPED_TRACE(name);
        FakeTools fake;
        fake.add(QStringLiteral("tmutil"), body);
        EXPECT_TRUE(LocalSnapshot::listLocal().isEmpty());
    }
    FakeTools none; // no tmutil at all, as on this host
    EXPECT_TRUE(LocalSnapshot::listLocal().isEmpty());
}

// Removes one of two backups in each delete mode. The sizes are those in the listed result, not
// those on disk: the phone part of 300000 bytes is the sum of 200000 and 100000, so 100000 must be
// left in the review tier.
TEST_F(SystemDataFlowTest, BackupRemoval)
{
    struct Case
    {
        const char *mode;
        QString message;
        bool inTrash;
    };
    const QList<Case> cases = {
        {"trash", "The \"Ada's iPhone\" backup is in the Trash; empty it to free %1.", true},
        {"permanent", "Deleted the \"Ada's iPhone\" backup, freeing %1.", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        TempHome home;
        Defaults::shared().setValue(QStringLiteral("deleteMode"), QString::fromLatin1(c.mode));
        const QString backupPath = home.makeFile("Library/Application Support/MobileSync/Backup/abc123/data", 200000);
        // The backup is the folder that holds the file, and this path is also what the model uses
        // to tell the rows apart.
        const QString folder = QFileInfo(backupPath).path();
        home.makeFile("Library/Application Support/MobileSync/Backup/def456/data", 1000);

        SystemDataModel model;
        SystemDataResult result;
        result.parts = {SystemDataPart{"phone", "", "", "iphone", 300000, false, std::nullopt, std::nullopt, true,
                                       SystemDataTier::review}};
        // As the scan lists them: with the identity each had when found.
        const QString other = home.filePath("Library/Application Support/MobileSync/Backup/def456");
        result.backups = {PhoneBackup{folder, "Ada's iPhone", std::nullopt, 200000, FileSnapshot::capture(folder)},
                          PhoneBackup{other, "iPad", std::nullopt, 100000, FileSnapshot::capture(other)}};
        show(model, result);
        const qint64 reviewBefore = model.result().tierBytes(SystemDataTier::review);

        // Asking only fills backupToDelete; removeBackup starts the deletion and clears the
        // question at once, before the work is done.
        model.askToDeleteBackup(folder);
        ASSERT_TRUE(model.backupToDelete().has_value());
        model.removeBackup(folder);
        EXPECT_FALSE(model.backupToDelete().has_value());
        waitIdle(model);

        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_EQ(QFileInfo::exists(home.filePath(".Trash/abc123")), c.inTrash);
        EXPECT_EQ(model.message(), c.message.arg(formatBytes(200000)));
        // The measurement set in show() would return both backups again, so the missing row and
        // the smaller tier have to come from the model's own update after the deletion.
        ASSERT_EQ(model.result().backups.size(), 1);
        EXPECT_EQ(model.result().backups.first().name, "iPad");
        EXPECT_EQ(model.result().tierBytes(SystemDataTier::review), reviewBefore - 200000);
    }
}

// A backup that a new sync wrote into after it was listed is not the one the
// user chose to delete for good: it stays, with what was written.
TEST_F(SystemDataFlowTest, ABackupWrittenSinceItWasListedIsNotDeletedForGood)
{
    TempHome home;
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("permanent"));
    const QString folder =
        QFileInfo(home.makeFile("Library/Application Support/MobileSync/Backup/abc123/data", 200000)).path();
    const QDateTime listedAt = QDateTime::currentDateTimeUtc().addSecs(-10); // listed a while ago
    ManualClock clock(listedAt);
    Clock::install(&clock);
    const QList<PhoneBackup> listed = PhoneBackup::list();
    // The clock is a local handed over by pointer, so it is taken out before the ASSERT below can
    // end the test early. The deletion then runs without the time set back by 10 seconds.
    Clock::install(nullptr);
    ASSERT_EQ(listed.size(), 1);
    const QString written = home.makeFile("Library/Application Support/MobileSync/Backup/abc123/Manifest.db", 10);

    SystemDataModel model;
    SystemDataResult result;
    result.backups = listed;
    show(model, result);
    model.removeBackup(folder);
    waitIdle(model);
    EXPECT_TRUE(QFileInfo::exists(written));
    EXPECT_TRUE(QFileInfo::exists(folder + "/data"));
    EXPECT_EQ(model.result().backups.size(), 1);
    // Only the start is compared, because the device name and the reason follow it.
    EXPECT_TRUE(model.message().startsWith("Couldn't delete the backup of")) << model.message().toStdString();
}

// A backup deleted for good with one locked file inside went in part: the row
// and the phone figure keep only what is left, and the message says what went
// as well as why the rest did not.
TEST_F(SystemDataFlowTest, ABackupDeletedForGoodInPartShowsWhatIsLeft)
{
    TempHome home;
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("permanent"));
    const QString folder =
        QFileInfo(home.makeFile("Library/Application Support/MobileSync/Backup/abc123/data", 400000)).path();
    const QString locked = home.makeFile("Library/Application Support/MobileSync/Backup/abc123/Status.plist", 40000);
    // Skipped where the flag can't be set, since the deletion would then remove everything and
    // leave no partial result to check.
    if (!setImmutable(locked, true))
        GTEST_SKIP() << "no immutable flag on this file system";
    // Declared after the temporary home and so destroyed before it: the flag is cleared first, and
    // the home's folder can then be removed.
    const ImmutableGuard unlock{locked};
    // The space taken on disk, not the 440000 bytes written, so that it can be compared with the
    // same measurement after the deletion.
    const qint64 whole = FS::allocatedSize(folder).bytes;

    SystemDataModel model;
    SystemDataResult result;
    result.parts = {SystemDataPart{"phone", "", "", "iphone", whole, false, std::nullopt, std::nullopt, true,
                                   SystemDataTier::review}};
    // The identity is captured after the flag is set, so setting it can't count as a change since
    // the listing.
    result.backups = {PhoneBackup{folder, "Ada's iPhone", std::nullopt, whole, FileSnapshot::capture(folder)}};
    show(model, result);
    model.removeBackup(folder);
    waitIdle(model);

    ASSERT_TRUE(QFileInfo::exists(locked));
    EXPECT_FALSE(QFileInfo::exists(folder + "/data"));
    const qint64 left = FS::allocatedSize(folder).bytes;
    // Makes sure something was freed; with equal sizes the checks below would prove nothing about
    // a partial deletion.
    ASSERT_LT(left, whole);
    ASSERT_EQ(model.result().backups.size(), 1);
    EXPECT_EQ(model.result().backups.first().bytes, left);
    EXPECT_EQ(model.result().tierBytes(SystemDataTier::review), left);
    // The text after the colon is the system's reason and isn't compared. The freed amount is the
    // difference of the two measurements, not the size of the deleted file.
    EXPECT_TRUE(
        model.message().startsWith(QStringLiteral("Couldn't delete all of the \"Ada's iPhone\" backup (freed %1): ")
                                       .arg(formatBytes(whole - left))))
        << model.message().toStdString();
}

// The path lies two levels below the backup folder, and only folders directly in it may go. The
// refusal has to leave both the files and the row as they were.
TEST_F(SystemDataFlowTest, RefusedBackupTouchesNothing)
{
    TempHome home;
    const QString inner =
        QFileInfo(home.makeFile("Library/Application Support/MobileSync/Backup/abc/Snapshot/x", 10)).path();
    SystemDataModel model;
    SystemDataResult result;
    result.backups = {PhoneBackup{inner, "Deep", std::nullopt, 10}};
    show(model, result);
    model.removeBackup(inner);
    waitIdle(model);
    EXPECT_TRUE(QFileInfo::exists(inner));
    EXPECT_EQ(model.message(), "Couldn't delete the backup of \"Deep\": Not a backup folder");
    EXPECT_EQ(model.result().backups.size(), 1);
}

} // namespace
