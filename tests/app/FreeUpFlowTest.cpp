// A free-up plan end to end on a temporary home with junk, a marked iCloud
// Drive tree, old installers and an earlier clean-up in the Trash: the plan
// is made (waiting for the first junk scan), everything is ticked and run.
// Only this plan's clean records are emptied from the Trash — a clean-up that
// finished elsewhere during the run keeps its items — the evicted files take
// less room, and the run leaves its sentence and a journal note.
#include "app/AppFreeUpHost.h"
#include "cleaning/JunkModel.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Defaults.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FileSnapshot.h"
#include "foundation/JournalNotes.h"
#include "monitor/SystemStatus.h"
#include "storage/FreeUpPlan.h"
#include "support/Await.h"
#include "support/FakeCloudItems.h"
#include "support/FakeSystemStatus.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

constexpr qint64 MB = 1'000'000;

JunkCategory category(const QString &id, const QStringList &paths, bool review = false, bool alwaysPermanent = false)
{
    JunkCategory c;
    c.id = id;
    c.title = id;
    c.review = review;
    c.alwaysPermanent = alwaysPermanent;
    for (const QString &path : paths) {
        if (!QFileInfo::exists(path))
            continue;
        FileItem item;
        item.url = path;
        item.size = QFileInfo(path).size();
        item.selected = true;
        item.snapshot = FileSnapshot::capture(path);
        c.items << item;
    }
    return c;
}

// Moves `path` to the Trash as a clean-up of its own; its record id.
QUuid cleanElsewhere(const QString &path, const QString &title)
{
    DeletionEngine::RunRequest request;
    FileItem item;
    item.url = path;
    item.snapshot = FileSnapshot::capture(path);
    item.size = QFileInfo(path).size();
    item.selected = true;
    request.items = {item};
    request.recordTitle = title;
    const RemoveResult result = awaitResult(DeletionEngine::run(request).result());
    EXPECT_TRUE(result.recordID.has_value());
    return result.recordID.value_or(QUuid());
}

} // namespace

TEST(FreeUpFlow, MakeTickAllAndRun)
{
    TempHome home;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));
    Journal::removeStored();
    CleanHistory::resetMemo();
    CleanHistory::attachTo(CleanRecords::shared());
    FakeVolumes volumes;
    FakeMemoryStats memory;
    SystemStatus status{nullptr};
    FakeCloudItems cloud;

    // Junk: caches to clean, a review category and an always-permanent one
    // that the plan leaves alone.
    const QString cacheA = home.makeFile(QStringLiteral("Library/Caches/com.example.app/blob.bin"), 400000);
    const QString cacheB = home.makeFile(QStringLiteral("Library/Caches/pip/wheel.whl"), 250000);
    const QString reviewed = home.makeFile(QStringLiteral("Library/Developer/Xcode/Archives/old.xcarchive"), 90000);
    const QString permanent = home.makeFile(QStringLiteral("Library/Logs/DiagnosticReports/crash.ips"), 5000);
    JunkModel junk;
    junk.setCategoryScan([=] {
        return QList<JunkCategory>{category(QStringLiteral("userCache"), {cacheA, cacheB}),
                                   category(QStringLiteral("xcodeArchives"), {reviewed}, true),
                                   category(QStringLiteral("crashReports"), {permanent}, false, true)};
    });

    // iCloud Drive: two large files unused for two months, one recent.
    const QString drive = home.makeDir(QStringLiteral("Library/Mobile Documents/com~apple~CloudDocs"));
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-60);
    const QString movie = FakeCloudItems::makeFile(drive + QStringLiteral("/Movies/trip.mov"), 45 * MB, old);
    const QString archive = FakeCloudItems::makeFile(drive + QStringLiteral("/Archive/2019.zip"), 25 * MB, old);
    const QString recent =
        FakeCloudItems::makeFile(drive + QStringLiteral("/recent.mov"), 25 * MB, QDateTime::currentDateTimeUtc());
    const qint64 movieBefore = FakeCloudItems::allocated(movie);
    const qint64 archiveBefore = FakeCloudItems::allocated(archive);

    // Installers: one used long ago, one fresh.
    const QString oldInstaller = home.makeFile(QStringLiteral("Downloads/Old.dmg"), 300000);
    const QString newInstaller = home.makeFile(QStringLiteral("Downloads/New.pkg"), 300000);
    {
        QFile file(oldInstaller);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-10), QFileDevice::FileModificationTime));
    }

    // An earlier clean-up whose item is still in the Trash.
    const QUuid earlier =
        cleanElsewhere(home.makeFile(QStringLiteral("Documents/earlier.txt"), 70000), QStringLiteral("Earlier"));
    ASSERT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral(".Trash/earlier.txt"))));

    AppFreeUpHost host(junk, status);
    ASSERT_FALSE(junk.scannedOnce());
    std::unique_ptr<FreeUpPlan> plan(
        awaitResult(FreeUpPlan::make(FreeUpPlan::parseTarget(QStringLiteral("free 30 GB")), host)));
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(junk.scannedOnce());
    EXPECT_EQ(plan->target(), 30'000'000'000LL);
    QStringList kinds;
    for (const FreeUpPlan::Step &step : plan->steps())
        kinds << step.id();
    ASSERT_EQ(kinds, (QStringList{"junk", "icloud", "installers", "purge"}));
    QStringList junkPaths;
    for (const FileItem &item : plan->steps().at(0).items)
        junkPaths << item.url;
    EXPECT_EQ(junkPaths, (QStringList{cacheA, cacheB}));
    ASSERT_EQ(plan->steps().at(1).items.size(), 2);
    EXPECT_EQ(plan->steps().at(1).items.first().url, movie);
    ASSERT_EQ(plan->steps().at(2).items.size(), 1);
    EXPECT_EQ(plan->steps().at(2).items.first().url, oldInstaller);
    EXPECT_EQ(plan->steps().at(3).records, (QList<QUuid>{earlier}));

    for (const QString kind : {"icloud", "installers", "purge"})
        plan->setStepSelected(kind, true);

    // While the installers go, another clean-up finishes elsewhere.
    QUuid foreign;
    QFuture<RemoveResult> foreignRun;
    const QString foreignFile = home.makeFile(QStringLiteral("Documents/elsewhere.txt"), 80000);
    QObject::connect(plan.get(), &FreeUpPlan::currentChanged, plan.get(), [&] {
        if (plan->currentText() != plan->steps().at(2).title || foreignRun.isValid())
            return;
        DeletionEngine::RunRequest request;
        FileItem item;
        item.url = foreignFile;
        item.snapshot = FileSnapshot::capture(foreignFile);
        item.selected = true;
        request.items = {item};
        request.recordTitle = QStringLiteral("Elsewhere");
        foreignRun = DeletionEngine::run(request).result();
    });
    awaitFinished(plan->run());
    ASSERT_TRUE(foreignRun.isValid());
    foreign = awaitResult(foreignRun).recordID.value_or(QUuid());

    // The junk and the old installer left their places; everything this
    // plan and the earlier clean-up put in the Trash is gone for good.
    for (const QString &gone : {cacheA, cacheB, oldInstaller})
        EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
    for (const QString &kept : {reviewed, permanent, newInstaller, recent})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    const QStringList trash =
        QDir(home.filePath(QStringLiteral(".Trash"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(trash, QStringList{QStringLiteral("elsewhere.txt")});
    const QSet<QUuid> stillInTrash = CleanHistory::recordIDsInTrash();
    EXPECT_TRUE(stillInTrash.contains(foreign));
    EXPECT_FALSE(stillInTrash.contains(earlier));

    // The evicted files take less room; the recent one was not offered.
    EXPECT_LT(FakeCloudItems::allocated(movie), movieBefore);
    EXPECT_LT(FakeCloudItems::allocated(archive), archiveBefore);
    EXPECT_EQ(cloud.evictions(recent), 0);

    const QString sentence = plan->resultText();
    EXPECT_TRUE(sentence.startsWith(QStringLiteral("Done: "))) << sentence.toStdString();
    EXPECT_TRUE(sentence.contains(QStringLiteral("moved to the Trash (undo from What Pemmo Did); ")))
        << sentence.toStdString();
    EXPECT_TRUE(sentence.contains(QStringLiteral(" deleted for good, space is back; "))) << sentence.toStdString();
    EXPECT_TRUE(sentence.contains(QStringLiteral("2 iCloud evictions accepted; "))) << sentence.toStdString();
    EXPECT_FALSE(sentence.contains(QStringLiteral("skipped"))) << sentence.toStdString();
    const QList<JournalEntry> notes = Journal::load();
    ASSERT_FALSE(notes.isEmpty());
    EXPECT_EQ(notes.first().title, QStringLiteral("Freed up space by plan"));
    EXPECT_EQ(notes.first().detail, sentence);
    EXPECT_FALSE(plan->running());
    CleanHistory::detachFrom(CleanRecords::shared());
}
