// The photo pages' removal paths under the swap-after-scan attack
// (support/SwapAttack): a marked look-alike photo and a screenshot of Photos &
// Screenshots, each in a folder that becomes a link to ~/Work after the scan.
#include "FakePrinter.h"
#include "foundation/Defaults.h"
#include "photos/PhotoSlimModel.h"
#include "photos/SimilarModel.h"
#include "support/FakeRunningApps.h"
#include "support/FeedbackSpy.h"
#include "support/SwapAttack.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fills the file with one repeated byte and makes its folder first. ASSERT works here because the
// function returns nothing.
void write(const QString &path, char fill, qint64 bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, fill));
}

// Relative to the home folder; the photo paths and the folder to be swapped are both built from
// it.
const QString trip = QStringLiteral("Pictures/Trip");

} // namespace

// Each row names a file and its folder, makes the files in its first function, and in its second
// scans, lets the folder be swapped, removes, and returns the result from the cleanup feedback. A
// scan that doesn't find what the row needs returns no result, so a removal that had nothing to do
// can't count as a pass.
TEST(PhotoRemovalSwap, SimilarPhotosAndPhotoSlimming)
{
    Defaults::useMemoryBackend();
    const QList<SwapRow> rows = {
        {"similar photos: a marked look-alike", trip + "/b.jpg", trip, userRoads(),
         [](TempHome &home) {
             // The two files have different bytes, so they aren't exact duplicates. What makes
             // them look alike is the distance of 0.05 given to the fake printer below.
             write(home.filePath(trip + "/a.jpg"), 'a', 30000);
             write(home.filePath(trip + "/b.jpg"), 'b', 30000);
             return std::make_shared<FakeRunningApps>();
         },
         [](TempHome &home, SwapAttack &attack) -> std::optional<RemoveResult> {
             auto printer = std::make_shared<FakePrinter>();
             printer->setDistance(QStringLiteral("a"), QStringLiteral("b"), 0.05f);
             printer->setPixels(QStringLiteral("a"), QSize(4000, 3000));
             printer->setPixels(QStringLiteral("b"), QSize(2000, 1500));
             SimilarModel model;
             model.setPrinter(printer);
             // Both spies are attached before the scan, so nothing the removal sends can be
             // missed.
             FeedbackSpy cleanups(&model, Feedback::Kind::cleanup);
             QSignalSpy finished(&model, &SimilarModel::removalFinished);
             model.startScan();
             if (!QTest::qWaitFor([&] { return model.scannedOnce() && !model.scanning(); }, 60000)
                 || model.groups().size() != 1) {
                 ADD_FAILURE() << "groups found: " << model.groups().size();
                 return std::nullopt;
             }
             // A copy: a toggle may give the model groups of their own.
             const QList<SimilarPhotos::Photo> photos = model.groups().first().photos;
             for (int p = 0; p < photos.size(); ++p) {
                 // Toggling flips the mark, so a photo the scan already selected must be left
                 // alone or it would be unmarked.
                 if (photos.at(p).url == home.filePath(trip + "/b.jpg") && !photos.at(p).selected)
                     model.togglePhoto(0, p);
             }
             // The swap has to fall between scan and removal: earlier, the scan would already meet
             // the link; later, the file would be gone.
             attack.afterScan();
             model.removeSelected();
             EXPECT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000));
             return lastCleanup(cleanups);
         }},
        {"photo slimming: an old screenshot", "Desktop/Shots/Screenshot 1.png", "Desktop/Shots", userRoads(),
         [](TempHome &home) {
             const QString shot = home.makeFile(QStringLiteral("Desktop/Shots/Screenshot 1.png"), 4000);
             QFile file(shot);
             EXPECT_TRUE(file.open(QIODevice::ReadWrite));
             // Screenshots older than 30 days are selected by the scan itself, so 60 days spares
             // this row any marking.
             EXPECT_TRUE(
                 file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-60), QFileDevice::FileModificationTime));
             return std::make_shared<FakeRunningApps>();
         },
         [](TempHome &, SwapAttack &attack) -> std::optional<RemoveResult> {
             PhotoSlimModel model;
             FeedbackSpy cleanups(&model, Feedback::Kind::cleanup);
             QSignalSpy finished(&model, &PhotoSlimModel::removalFinished);
             model.scan();
             if (!QTest::qWaitFor([&] { return model.scannedOnce() && !model.scanning(); }, 60000)
                 || model.selectedFiles().size() != 1) {
                 ADD_FAILURE() << "screenshots selected: " << model.selectedFiles().size();
                 return std::nullopt;
             }
             attack.afterScan();
             model.removeSelected();
             EXPECT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000));
             return lastCleanup(cleanups);
         }},
    };
    // Runs the rows one by one with the functions given above.
    runSwapRows(rows);
}
