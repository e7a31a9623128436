// The similar-photos page offscreen on a generated Pictures folder, in both
// languages: start, the running search, groups with the keeper and marks,
// "Keep Best in All", "Delete Selected" to the fixture Trash with one clean
// record, and the empty result. Keeps a picture of each state.
#include "PhotoFixtures.h"
#include "design/QuickLook.h"
#include "foundation/CleanRecords.h"
#include "foundation/Defaults.h"
#include "foundation/Lang.h"
#include "foundation/UserTrash.h"
#include "photos/PixelFeaturePrinter.h"
#include "photos/SimilarModel.h"
#include "support/FeedbackSpy.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// The real printer, held at the door until the test opens it, so the running
// search can be pictured.
class GatedPrinter : public PixelFeaturePrinter
{
public:
    // The wait blocks whichever thread asks for a print, so the search has to call this off the
    // GUI thread: the test opens the gate from there and would otherwise never get to do so.
    std::optional<Print> print(const QString &path) const override
    {
        // Once opened the gate stays open, so the remaining prints and the second search pass
        // without waiting.
        while (!open.load())
            QThread::msleep(5);
        return PixelFeaturePrinter::print(path);
    }
    // Atomic because the test's thread sets it while the search polls it from another.
    mutable std::atomic<bool> open{false};
};

// Three scenes with a re-encoded and a halved copy each, and two singles.
void plant(const TempHome &home)
{
    const QString pictures = home.filePath(QStringLiteral("Pictures"));
    // Three files for each of three scenes and two singles make 11 files. The tests below count on
    // that: two copies go from each group, which leaves 11 - 6 = 5.
    for (int scene = 1; scene <= 3; ++scene) {
        const QImage original = PhotoFixtures::noisy(scene, QSize(640, 480));
        const QString name = QStringLiteral("%1/scene%2").arg(pictures).arg(scene);
        // gtest's ASSERT macros return from the function they stand in, which is why this helper
        // returns void. A failure here ends plant() and not the test that called it.
        ASSERT_TRUE(PhotoFixtures::save(original, name + QStringLiteral(".jpg"), 95));
        ASSERT_TRUE(PhotoFixtures::save(original, name + QStringLiteral(" copy.jpg"), 70));
        // At 320 x 240 this copy has a quarter of the original's pixels, so it can't take the
        // keeper's place from the 640 x 480 picture.
        ASSERT_TRUE(PhotoFixtures::save(original.scaled(320, 240, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                                        name + QStringLiteral(" small.png")));
    }
    ASSERT_TRUE(
        PhotoFixtures::save(PhotoFixtures::noisy(21, QSize(640, 480)), pictures + QStringLiteral("/single1.jpg"), 90));
    ASSERT_TRUE(
        PhotoFixtures::save(PhotoFixtures::noisy(22, QSize(480, 640)), pictures + QStringLiteral("/single2.jpg"), 90));
    // The search takes only files over 20,000 bytes. A fixture that compressed below that would
    // drop out without a word and show up later as a wrong group count, so it is caught here with
    // its name.
    for (const QFileInfo &info : QDir(pictures).entryInfoList(QDir::Files))
        ASSERT_GT(info.size(), 20000) << info.fileName().toStdString();
}

// The lines of a wrapping text item as it lays them out at its width, without
// the invisible joiners that keep words together.
QStringList lines(const QQuickItem &item)
{
    // Text and font are read as properties, so the helper works on any item that has them and
    // needs no C++ type for the QML text.
    const QString text = item.property("text").toString();
    QTextLayout layout(text, item.property("font").value<QFont>());
    QTextOption option;
    // This mode breaks between words where it can and inside a word only when the word doesn't fit
    // the line. The width and the font come from the item, so a change of its wrap mode has to be
    // made here too.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList found;
    layout.beginLayout();
    // createLine() gives an invalid line once the text is used up, which ends the loop.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The break is worked out when the width is set, so this has to come before textStart()
        // and textLength() are read.
        line.setLineWidth(item.width());
        // A joiner has no width but counts as a character. Left in, it would let a line with two
        // visible characters pass a check for three.
        found << text.mid(line.textStart(), line.textLength()).remove(QChar(0x2060)).trimmed();
    }
    layout.endLayout();
    return found;
}

} // namespace

TEST(SimilarPhotosPage, FindMarkAndRemoveInBothLanguages)
{
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        const QString language = QString::fromLatin1(lang);
        // A new home for each language, since the first pass deletes six of its photos. It is
        // declared first and so destroyed last, after the model and the view that work on its
        // files.
        TempHome home;
        Defaults &defaults = Defaults::shared();
        defaults.setValue(QStringLiteral("language"), language);
        defaults.setValue(QStringLiteral("reducedEffects"), true);
        // In this mode the button deletes at once, which lets the test go straight from the click
        // to the wait. The "permanent" mode, which asks first, has its own test below.
        defaults.setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));
        plant(home);
        // One folder for each language, so the second pass doesn't overwrite the pictures of the
        // first.
        const QString folder = SceneItems::screensDir(QStringLiteral("similar/") + language);

        SimilarModel model;
        // The test keeps its own pointer next to the model's, as it has to open the gate while the
        // search is running.
        auto printer = std::make_shared<GatedPrinter>();
        model.setPrinter(printer);
        model.setRoots({home.filePath(QStringLiteral("Pictures"))});

        // Declared after the model and so destroyed before it: the view holds a plain pointer to
        // the model and must not outlive it.
        ViewHarness harness;
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Photos"), QStringLiteral("SimilarPhotosView"),
                                        {{QStringLiteral("similar"), QVariant::fromValue(&model)}}, QSize(1000, 720));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        QQuickWindow *window = harness.window();
        // Before the first search there is nothing to find again, so the button must not be there
        // yet.
        EXPECT_EQ(SceneItems::named(view, QStringLiteral("findAgainButton")), nullptr);
        SceneItems::savePicture(window, folder, QStringLiteral("start"));

        // Start: the search waits on the printer, pictured while it runs.
        SceneItems::click(window, view, Lang::pick("开始查找", "Start"));
        // Checked without a wait: the click itself has to put the model into its scanning state.
        // The closed gate keeps the search from ending before this line.
        ASSERT_TRUE(model.scanning());
        // The first status text names photo 1 in both languages ("Analyzing photo 1 of 11"), so
        // the digit shows that the search has reached the photos without comparing translated
        // text.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.status().contains(u'1'); }, 30000));
        QQuickItem *findAgain = SceneItems::named(view, QStringLiteral("findAgainButton"));
        // The page may hide the button during a search or show it disabled; either way a second
        // search can't be started from it.
        EXPECT_TRUE(findAgain == nullptr || !findAgain->isEnabled());
        SceneItems::savePicture(window, folder, QStringLiteral("scanning"));
        printer->open = true;
        // The limit is only a ceiling for slow machines, as the wait ends as soon as the search
        // does.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.scanning(); }, 120000));
        SceneItems::settle();

        // Three groups of three, the original (largest, best kept) first.
        ASSERT_EQ(model.groups().size(), 3);
        // Every group is checked, since a copy sorted to the front would be kept in place of the
        // original when the copies are deleted.
        for (const SimilarPhotos::Group &group : model.groups()) {
            ASSERT_EQ(group.photos.size(), 3);
            EXPECT_EQ(group.photos.first().pixels, QSizeF(640, 480));
        }
        SceneItems::savePicture(window, folder, QStringLiteral("groups"));

        SceneItems::click(window, view, Lang::pick("每组只留最佳", "Keep Best in All"));
        EXPECT_TRUE(model.allKeepBest());
        // Two toggles of the first group's keeper cancel out, so the marks are again the two
        // copies in each group and the counts below still hold.
        model.togglePhoto(0, 0);
        model.togglePhoto(0, 0);
        SceneItems::savePicture(window, folder, QStringLiteral("keeper-and-marks"));

        // A spy records only what is emitted after it is made, so all three have to stand before
        // the click.
        QSignalSpy records(&CleanRecords::shared(), &CleanRecords::recordWritten);
        QSignalSpy finished(&model, &SimilarModel::removalFinished);
        FeedbackSpy reported(&model, Feedback::Kind::cleanup);
        SceneItems::click(window, view, Lang::pick("删除所选", "Delete Selected"));
        // Removal reports its end by signal, so the test lets events run until that arrives before
        // it looks at the Trash.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000));
        SceneItems::settle();
        // Two copies from each of three groups: 3 x 2 = 6.
        EXPECT_EQ(QDir(UserTrash::folder()).entryList(QDir::Files).size(), 6);
        // One record for the whole deletion, not one for each photo or group.
        ASSERT_EQ(records.size(), 1);
        // The outer first() is the first emission and the inner one its first argument, the record
        // wrapped in a QVariant.
        EXPECT_EQ(records.first().first().value<CleanRecord>().title,
                  Lang::pick("清理相似照片", "Remove similar photos"));
        EXPECT_EQ(reported.size(), 1);
        // Each group is down to its keeper, and a single photo is no group.
        EXPECT_TRUE(model.groups().isEmpty());
        EXPECT_EQ(SceneItems::named(view, QStringLiteral("similarGroup")), nullptr);

        // What is left has nothing alike.
        SceneItems::click(window, view, QStringLiteral("findAgainButton"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.scanning(); }, 120000));
        SceneItems::settle();
        // The three originals and the two singles were analysed again: 11 - 6 = 5.
        EXPECT_EQ(model.lastAnalyzed(), 5);
        EXPECT_NE(SceneItems::named(view, QStringLiteral("similarEmpty")), nullptr);
        SceneItems::savePicture(window, folder, QStringLiteral("no-results"));

        // Checked last so that it covers the warnings of every state the page went through.
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
}

// With deletion set to skip the Trash, the page asks before it deletes:
// nothing goes on the button alone, nothing on Cancel.
TEST(SimilarPhotosPage, PermanentDeletionAsksFirst)
{
    TempHome home;
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    defaults.setValue(QStringLiteral("deleteMode"), QStringLiteral("permanent"));
    plant(home);
    // No printer is set here, so the search runs with the model's own.
    SimilarModel model;
    model.setRoots({home.filePath(QStringLiteral("Pictures"))});
    ViewHarness harness;
    QQuickItem *view = harness.load(QStringLiteral("Vesk.Photos"), QStringLiteral("SimilarPhotosView"),
                                    {{QStringLiteral("similar"), QVariant::fromValue(&model)}}, QSize(1000, 720));
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    QQuickWindow *window = harness.window();
    // Started on the model and not by a click, as the path through the button is covered above and
    // only the question before deleting matters here.
    model.startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.scanning(); }, 120000));
    ASSERT_EQ(model.groups().size(), 3);
    // Marks two photos in each group. Without marks there would be nothing to delete.
    model.setKeepBestInAll(true);
    SceneItems::settle();
    // Counts the files on disk and not the model's photos, so it shows what was really deleted.
    const auto photosLeft = [&] {
        return QDir(home.filePath(QStringLiteral("Pictures"))).entryList(QDir::Files).size();
    };
    ASSERT_EQ(photosLeft(), 11);
    // Looked up as a plain QObject and driven by property and method names, so the test needs no
    // C++ type for the dialog. A renamed objectName, "cancel" or "confirm" in the QML has to be
    // followed here.
    QObject *dialog = view->findChild<QObject *>(QStringLiteral("similarConfirmPermanent"));
    ASSERT_NE(dialog, nullptr);
    // The clicks look for their text inside the action bar alone, so the same words elsewhere on
    // the page can't be hit by mistake.
    QQuickItem *bar = SceneItems::named(view, QStringLiteral("similarActionBar"));
    ASSERT_NE(bar, nullptr);

    // One spy serves both rounds: it has to stay empty after Cancel, which also means that the
    // wait after Confirm can only be ended by the confirmed removal.
    QSignalSpy finished(&model, &SimilarModel::removalFinished);
    SceneItems::click(window, bar, QStringLiteral("Delete Permanently"));
    SceneItems::settle();
    EXPECT_TRUE(dialog->property("visible").toBool());
    SceneItems::savePicture(window, SceneItems::screensDir(QStringLiteral("similar/en")),
                            QStringLiteral("permanent-confirm"));
    QMetaObject::invokeMethod(dialog, "cancel");
    SceneItems::settle();
    EXPECT_FALSE(dialog->property("visible").toBool());
    // A removal started by mistake would end some time after the click, so events get 200 ms to
    // run before its absence is checked.
    QTest::qWait(200);
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_EQ(photosLeft(), 11);

    SceneItems::click(window, bar, QStringLiteral("Delete Permanently"));
    SceneItems::settle();
    ASSERT_TRUE(dialog->property("visible").toBool());
    QMetaObject::invokeMethod(dialog, "confirm");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000));
    // Six of the 11 files are gone from the folder and, by the next check, none of them went to
    // the Trash.
    EXPECT_EQ(photosLeft(), 5);
    EXPECT_TRUE(QDir(UserTrash::folder()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The eye over a thumbnail previews that photo and leaves its mark alone:
// the thumbnail under it, which toggles the mark, does not see the press.
TEST(SimilarPhotosPage, EyePreviewsWithoutMarking)
{
    TempHome home;
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
    const QString pictures = home.filePath(QStringLiteral("Pictures"));
    // The group is built by hand and given to the model, so the test needs no search and knows
    // which photo is which.
    SimilarPhotos::Group group;
    for (const QString &name : {QStringLiteral("keep.jpg"), QStringLiteral("copy.jpg")}) {
        SimilarPhotos::Photo photo;
        // Despite its name this holds a plain local path: the check below turns it into a URL with
        // QUrl::fromLocalFile().
        photo.url = pictures + QLatin1Char('/') + name;
        ASSERT_TRUE(PhotoFixtures::save(PhotoFixtures::noisy(3, QSize(320, 240)), photo.url));
        photo.size = QFileInfo(photo.url).size();
        photo.pixels = QSizeF(320, 240);
        group.photos << photo;
    }
    SimilarModel model;
    model.setGroups({group});

    ViewHarness harness;
    QQuickItem *view = harness.load(QStringLiteral("Vesk.Photos"), QStringLiteral("SimilarPhotosView"),
                                    {{QStringLiteral("similar"), QVariant::fromValue(&model)}}, QSize(1000, 720));
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    // A change of marks builds the tiles anew: each step looks its item up.
    const auto part = [&](const QString &name) {
        // All tiles share one objectName, so the path of the second photo tells them apart. The
        // eye and the thumbnail are then looked up inside that tile, and null comes back when
        // either step finds nothing.
        QQuickItem *tile = SceneItems::find(view, [&](const QQuickItem &item) {
            return item.objectName() == QStringLiteral("similarTile")
                   && item.property("photo").toMap().value(QStringLiteral("path")).toString() == group.photos[1].url;
        });
        return tile ? SceneItems::named(tile, name) : nullptr;
    };
    QQuickItem *eye = part(QStringLiteral("similarEye"));
    ASSERT_NE(eye, nullptr);

    SceneItems::click(harness.window(), *eye);
    // Both the mark and the sum of marked bytes are checked, so a mark that was set would show in
    // either.
    EXPECT_FALSE(model.groups().first().photos[1].selected);
    EXPECT_EQ(model.selectedBytes(), 0);
    EXPECT_EQ(QuickLook::shared()->currentUrl(), QUrl::fromLocalFile(group.photos[1].url));

    // The thumbnail itself still marks the photo.
    QQuickItem *thumb = part(QStringLiteral("similarThumb"));
    ASSERT_NE(thumb, nullptr);
    // The counterpart to the check above: without it, "not marked" would also hold on a page where
    // no click can mark anything.
    SceneItems::click(harness.window(), *thumb);
    EXPECT_TRUE(model.groups().first().photos[1].selected);

    // The preview is one shared object and its window would stay open for the tests that follow.
    // There may be no window at all, hence the check.
    if (QuickLook::shared()->window())
        QuickLook::shared()->window()->close();
    // The offscreen platform cannot raise the preview window, and says so.
    QStringList warnings = harness.warnings();
    // Removes only entries equal to this exact text, so any other warning still fails the test.
    warnings.removeAll(QStringLiteral("This plugin does not support raise()"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// Every verdict under a tile can be read whole at the larger text sizes in
// both languages: the keeper's "Suggested keep" reads longest in Chinese.
TEST(SimilarPhotosPage, VerdictsReadWholeAtLargestText)
{
    for (const char *lang : {"en", "zh"}) {
        // Two languages at three sizes make six runs, each with its own page, because the scale is
        // set before the page is loaded and laid out.
        for (const double scale : {1.15, 1.3, 1.4}) {
            SCOPED_TRACE(testing::Message() << lang << " " << scale);
            TempHome home;
            Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
            Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
            Defaults::shared().setValue(QStringLiteral("textScale"), scale);
            const QString pictures = home.filePath(QStringLiteral("Pictures"));
            SimilarPhotos::Group group;
            for (const QString &name :
                 {QStringLiteral("keep.jpg"), QStringLiteral("near.jpg"), QStringLiteral("far.jpg")}) {
                SimilarPhotos::Photo photo;
                photo.url = pictures + QLatin1Char('/') + name;
                ASSERT_TRUE(PhotoFixtures::save(PhotoFixtures::noisy(4, QSize(320, 240)), photo.url));
                photo.size = QFileInfo(photo.url).size();
                photo.pixels = QSizeF(320, 240);
                group.photos << photo;
            }
            // The first photo stays at the default distance of 0. The other two get a small and a
            // larger one, both below the 0.3 that the search tests use as threshold, so they are
            // distances that members of a group can have.
            group.photos[1].distance = 0.05f;
            group.photos[2].distance = 0.25f;
            SimilarModel model;
            model.setGroups({group});

            ViewHarness harness;
            QQuickItem *view =
                harness.load(QStringLiteral("Vesk.Photos"), QStringLiteral("SimilarPhotosView"),
                             {{QStringLiteral("similar"), QVariant::fromValue(&model)}}, QSize(1000, 720));
            ASSERT_NE(view, nullptr) << harness.errors().toStdString();
            SceneItems::settle();
            int verdicts = 0;
            // Used as a walk over the items and not as a search: the predicate returns false even
            // for a verdict, so the walk goes on to the next one.
            SceneItems::find(view, [&](const QQuickItem &item) {
                if (item.objectName() == QStringLiteral("similarVerdict")) {
                    ++verdicts;
                    const QString text = item.property("text").toString();
                    // A QML Text sets this when it had to cut or elide its text, which is how a
                    // verdict that can't be read whole shows itself.
                    EXPECT_FALSE(item.property("truncated").toBool()) << text.toStdString();
                    // A verdict on two lines breaks between its words, never
                    // with a word's last character or two alone ("建议保留（分辨率最 / 高）").
                    const QStringList wrapped = lines(item);
                    // A verdict on one line has no break to judge, and a short one is fine there.
                    if (wrapped.size() > 1) {
                        for (const QString &line : wrapped)
                            EXPECT_GE(line.size(), 3) << text.toStdString() << " / " << line.toStdString();
                    }
                }
                return false;
            });
            // Keeps the checks above from passing on nothing: with a renamed objectName the walk
            // would find no verdict and no expectation would run.
            EXPECT_EQ(verdicts, 3);
            EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
            // The settings object is shared by the whole test program, so the scale is put back
            // before other pages are laid out with it.
            Defaults::shared().setValue(QStringLiteral("textScale"), 1.0);
        }
    }
}
