// The storage pages' removal paths under the swap-after-scan attack
// (support/SwapAttack): a large file and a duplicate copy, a folder of the
// space map (also as the administrator), a phone backup of System Data and
// the free-up plan's used installers.
#include "foundation/Defaults.h"
#include "foundation/DeletionEngine.h"
#include "foundation/StorageWalk.h"
#include "storage/BigFilesModel.h"
#include "storage/DiskMapModel.h"
#include "storage/DiskMapScanner.h"
#include "storage/FreeUpPlan.h"
#include "storage/PhoneBackup.h"
#include "storage/StorageSettings.h"
#include "storage/SystemDataModel.h"
#include "support/Await.h"
#include "support/FakeFreeUpHost.h"
#include "support/FakeRunningApps.h"
#include "support/FakeTools.h"
#include "support/FeedbackSpy.h"
#include "support/SwapAttack.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The planting step hands this out as a shared_ptr<void>, so the fakes stay in place until the
// holder lets go of it.
struct Fakes
{
    FakeRunningApps running;
    FakeTools tools;
    Fakes() { addRealStat(tools); }
};

// `bytes` bytes of a pattern that `seed` chooses, so copies of a seed are
// duplicates and other seeds are not.
void write(const QString &path, int seed, qint64 bytes)
{
    // The folders are made first, since opening a file for writing does not create them. A failed
    // ASSERT leaves only this function: the failure is recorded and the caller runs on.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray data(bytes, Qt::Uninitialized);
    // Unsigned 32-bit arithmetic wraps, so the bytes depend on the seed alone. Seed 1 starts at
    // 2654435768, the first step gives 1119318455, and its top byte, 66, is the first one written.
    quint32 x = quint32(seed) * 2654435761u + 7;
    for (char &c : data) {
        x = x * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after a few steps;
        // the lowest one merely alternates.
        c = char(x >> 24);
    }
    file.write(data);
}

void setAge(const QString &path, int days)
{
    // ReadWrite keeps the contents, where WriteOnly alone would empty the file. Call this after
    // the file is written, as a later write would set the time anew.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-days), QFileDevice::FileModificationTime));
}

// The large files page over its usual folders, large from one megabyte:
// scans, ticks what `pick` chooses, removes.
std::optional<RemoveResult> removeBigFiles(SwapAttack &attack, const std::function<void(BigFilesModel &)> &pick)
{
    // The limit is stored before the model exists, so its scan finds it. The files planted for
    // this page, 1200000 and 1100000 bytes, exceed a megabyte whether it is counted as 1000000 or
    // 1048576 bytes.
    Defaults::shared().setValue(StorageSettings::bigFilesMinMB.key(), qint64(1));
    BigFilesModel model;
    FeedbackSpy cleanups(&model, Feedback::Kind::cleanup);
    model.startScan();
    // The scan hands back no future, so its end is polled. qWaitFor keeps the event loop running
    // meanwhile, which lets results from other threads reach the model.
    if (!QTest::qWaitFor([&] { return !model.scanning(); }, 60000)) {
        ADD_FAILURE() << "the scan did not end";
        return std::nullopt;
    }
    pick(model);
    // Ticks are worked out in the background, so the count is read only once the selection has
    // settled. It must be exactly one, or the removal would also touch files the row does not
    // watch.
    if (!QTest::qWaitFor([&] { return model.selectionSettled(); }, 30000) || model.selectedCount() != 1) {
        ADD_FAILURE() << "selected: " << model.selectedCount();
        return std::nullopt;
    }
    attack.afterScan();
    model.deleteSelected();
    // Both conditions are needed: the model has finished, and the spy holds the report that
    // lastCleanup is about to read.
    if (!QTest::qWaitFor([&] { return !model.removing() && !cleanups.isEmpty(); }, 30000)) {
        ADD_FAILURE() << "the removal did not end";
        return std::nullopt;
    }
    return lastCleanup(cleanups);
}

} // namespace

TEST(RemovalPathsSwap, LargeFilesDuplicatesSpaceMapSystemDataAndFreeUp)
{
    Defaults::useMemoryBackend();
    const QList<SwapRow> rows = {
        {"large files: a file in a folder of Downloads", "Downloads/Media/movie.mov", "Downloads/Media", userRoads(),
         [](TempHome &home) {
             write(home.filePath(QStringLiteral("Downloads/Media/movie.mov")), 1, 1200000);
             return std::make_shared<Fakes>();
         },
         [](TempHome &home, SwapAttack &attack) {
             // Capturing the home by reference is sound here, because `pick` is called before
             // removeBigFiles returns.
             return removeBigFiles(attack, [&home](BigFilesModel &model) {
                 for (int i = 0; i < model.files().size(); ++i) {
                     if (model.files().at(i).url == home.filePath(QStringLiteral("Downloads/Media/movie.mov")))
                         model.setFileSelected(i, true);
                 }
             });
         }},
        {"duplicates: the older copy", "Downloads/Old/report.bin", "Downloads/Old", userRoads(),
         [](TempHome &home) {
             // The same seed and length make the two files identical byte for byte. Dating this
             // one three days back makes it the older copy, while the one in Documents keeps the
             // present time.
             write(home.filePath(QStringLiteral("Downloads/Old/report.bin")), 2, 1100000);
             write(home.filePath(QStringLiteral("Documents/report.bin")), 2, 1100000);
             setAge(home.filePath(QStringLiteral("Downloads/Old/report.bin")), 3);
             return std::make_shared<Fakes>();
         },
         [](TempHome &home, SwapAttack &attack) {
             return removeBigFiles(attack, [&home](BigFilesModel &model) {
                 // Ticks the scan may have made are cleared first. Otherwise another copy could
                 // stay selected and the count would not be one.
                 model.deselectAllCopies();
                 for (int g = 0; g < model.groups().size(); ++g) {
                     // A copy: ticking a file gives the model groups of its own
                     // while the selection's worker holds the old ones, and a
                     // reference would be left in those, which the worker frees.
                     const QList<LargeFile> copies = model.groups().at(g).files;
                     for (int c = 0; c < copies.size(); ++c) {
                         if (copies.at(c).url == home.filePath(QStringLiteral("Downloads/Old/report.bin")))
                             model.setCopySelected(g, c, true);
                     }
                 }
             });
         }},
        {"space map: a folder", "Projects/Old", "Projects", allRoads(),
         [](TempHome &home) {
             home.makeFile(QStringLiteral("Projects/Old/big.iso"), 200000);
             // A second entry in the folder that is swapped, which the row does not ask to remove.
             home.makeFile(QStringLiteral("Projects/keep.txt"), 4000);
             return std::make_shared<Fakes>();
         },
         [](TempHome &home, SwapAttack &attack) -> std::optional<RemoveResult> {
             // The scanner is declared before the model that refers to it, so it is destroyed
             // after the model.
             DiskMapScanner scanner;
             DiskMapModel model(scanner);
             FeedbackSpy cleanups(&model, Feedback::Kind::cleanup);
             model.openRoot(home.filePath(QStringLiteral("Projects")));
             // Looks the folder up by path on each call and returns a copy of its node, so nothing
             // points into a list the model may replace.
             const auto old = [&]() -> std::optional<DiskNode> {
                 for (const DiskNode &node : model.nodes()) {
                     if (node.url == home.filePath(QStringLiteral("Projects/Old")))
                         return node;
                 }
                 return std::nullopt;
             };
             // A node seen while the map is still loading does not count, so the removal starts
             // from a finished measurement.
             if (!QTest::qWaitFor([&] { return !model.loading() && old(); }, 30000)) {
                 ADD_FAILURE() << "the map did not show the folder";
                 return std::nullopt;
             }
             attack.afterScan();
             // The node comes from the list the model already holds, which the wait above has
             // shown to contain it.
             awaitFinished(model.remove(*old()));
             // The map measures again after its removal; measurements hold the scanner.
             EXPECT_TRUE(QTest::qWaitFor([&] { return !model.loading(); }, 30000));
             // The pool is emptied before this step returns, because the scanner is a local that
             // its tasks may still be using.
             StorageWalk::pool().waitForDone();
             return lastCleanup(cleanups);
         }},
        {"System Data: a phone backup", "Library/Application Support/MobileSync/Backup/abc123",
         "Library/Application Support/MobileSync/Backup", userRoads(),
         [](TempHome &home) {
             home.makeFile(QStringLiteral("Library/Application Support/MobileSync/Backup/abc123/data"), 200000);
             return std::make_shared<Fakes>();
         },
         [](TempHome &home, SwapAttack &attack) -> std::optional<RemoveResult> {
             SystemDataModel model;
             // The page's scan of the backups, without the rest of its measure.
             model.setMeasure([] {
                 // The measure captures nothing, so it does not depend on when or where the model
                 // calls it. It must be set before analyze(), and the other fields of the result
                 // keep their defaults.
                 SystemDataResult result;
                 result.backups = PhoneBackup::list();
                 return result;
             });
             model.analyze();
             if (!QTest::qWaitFor([&] { return model.measured() && !model.running(); }, 30000)
                 || model.result().backups.size() != 1) {
                 ADD_FAILURE() << "backups listed: " << model.result().backups.size();
                 return std::nullopt;
             }
             attack.afterScan();
             // The backup is named by its path and not by the listed entry.
             model.removeBackup(home.filePath(QStringLiteral("Library/Application Support/MobileSync/Backup/abc123")));
             EXPECT_TRUE(QTest::qWaitFor([&] { return !model.busy(); }, 30000));
             // A removal that stopped with this text would leave ~/Work alone too, so the row
             // would pass without showing anything about the swap.
             EXPECT_FALSE(model.message().contains(DeletionEngine::noIdentityText())) << model.message().toStdString();
             StorageWalk::pool().waitForDone();
             return std::nullopt;
         }},
        {"free-up plan: a used installer", "Downloads/Old.dmg", "Downloads", userRoads(),
         [](TempHome &home) {
             // makeFile returns the full path, which setAge then dates ten days back.
             setAge(home.makeFile(QStringLiteral("Downloads/Old.dmg"), 4096), 10);
             return std::make_shared<Fakes>();
         },
         [](TempHome &, SwapAttack &attack) -> std::optional<RemoveResult> {
             // The host is declared before the plan made with it, so it outlives the plan.
             FakeFreeUpHost host;
             const std::unique_ptr<FreeUpPlan> plan(awaitResult(FreeUpPlan::make(std::nullopt, host)));
             // The null test comes first, as the steps can be read only from a plan that was made.
             if (!plan || std::none_of(plan->steps().cbegin(), plan->steps().cend(), [](const FreeUpPlan::Step &step) {
                     return step.kind == FreeUpPlan::Kind::installers;
                 })) {
                 ADD_FAILURE() << "no installer step";
                 return std::nullopt;
             }
             // The step is ticked by its id before the swap, so run() works from choices made
             // while Downloads was still a real folder.
             plan->setStepSelected(QStringLiteral("installers"), true);
             attack.afterScan();
             awaitFinished(plan->run());
             return std::nullopt;
         }},
    };
    runSwapRows(rows);
}
