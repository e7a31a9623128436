// The "Photos & Screenshots" and "Photo Privacy" pages offscreen on a fixture
// home, in both languages: each state pictured, the removal through the
// dialog to the fixture Trash, and clean copies made beside their photos.
#include "PhotoFixtures.h"
#include "design/Symbols.h"
#include "foundation/CleanRecords.h"
#include "foundation/Defaults.h"
#include "foundation/Lang.h"
#include "foundation/UserTrash.h"
#include "photos/PhotoPrivacyModel.h"
#include "photos/PhotoSlimModel.h"
#include "platform/desktop/FileViewer.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

namespace {

// Fills a home with five loose files for the scan to find, three screenshots, a GIF and a
// recording, and a Photos library beside them. The tests' counts rest on this set, so a file added
// here changes them.
void plantSlimHome(TempHome &home)
{
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-90);
    // An assertion needs a void function and leaves just this lambda when it fails, so the
    // remaining files are still planted and the failure is recorded.
    const auto picture = [&](const QString &relative, int seed, bool aged) {
        const QString path = home.filePath(relative);
        ASSERT_TRUE(PhotoFixtures::save(PhotoFixtures::scene(seed, QSize(320, 200)), path, 85));
        if (aged) {
            // The date is set after the picture has been written, since writing it would reset the
            // date. Qt sets file times on an open file only.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.setFileTime(old, QFileDevice::FileModificationTime);
        }
    };
    // This screenshot and the next are dated 90 days back; they are the two the scan is expected
    // to select by itself.
    picture(QStringLiteral("Desktop/Screenshot 2024-03-01 at 09.00.00.png"), 1, true);
    picture(QStringLiteral("Desktop/Screenshot 2024-03-02 at 10.00.00.png"), 2, true);
    // Keeps its fresh date, so it has to be found but not selected.
    picture(QStringLiteral("Downloads/截屏2024-05-01.png"), 3, false);
    home.makeFile(QStringLiteral("Downloads/party.gif"), 40'000);
    home.makeFile(QStringLiteral("Movies/Screen Recording 2024-02-02.mov"), 5'000'000);
    // The library is a folder, recognisable by its ending. It gets a card of its own and is not
    // among the five files.
    home.makeFile(QStringLiteral("Pictures/Photos Library.photoslibrary/database/Photos.sqlite"), 200'000);
}

// Saves a scene, writes the given Exif tags into it and hands the path back, so calls can sit
// inside a list. It returns a value, so a failed save is an EXPECT here and not an ASSERT. With no
// tags the file stays as it was saved.
QString withTags(const QString &path, int seed, const QList<std::pair<const char *, const char *>> &tags)
{
    EXPECT_TRUE(PhotoFixtures::save(PhotoFixtures::scene(seed, QSize(240, 160)), path, 90));
    if (!tags.isEmpty()) {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        // Read first, so that writing puts the new tags beside what the file already holds instead
        // of replacing it.
        image->readMetadata();
        // Exiv2 parses the text by the type of the key: "31/1 14/1 0/1" becomes three fractions,
        // 31 degrees, 14 minutes and 0 seconds.
        for (const auto &[key, value] : tags)
            image->exifData()[key] = std::string(value);
        image->writeMetadata();
    }
    return path;
}

} // namespace

// Walks through the page as a user would: scan, look at each kind, ask, remove. Each language gets
// its own home, model and window, because the removal changes the files.
TEST(PhotoPages, SlimScanRemoveInBothLanguages)
{
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        const QString language = QString::fromLatin1(lang);
        TempHome home;
        Defaults &defaults = Defaults::shared();
        defaults.setValue(QStringLiteral("language"), language);
        defaults.setValue(QStringLiteral("reducedEffects"), true);
        defaults.setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));
        plantSlimHome(home);
        const QString folder = SceneItems::screensDir(QStringLiteral("photos/") + language);

        // Declared before the harness, so the view that holds a pointer to it is destroyed first.
        PhotoSlimModel model;
        ViewHarness harness;
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Photos"), QStringLiteral("PhotoSlimView"),
                                        {{QStringLiteral("slim"), QVariant::fromValue(&model)}}, QSize(1000, 720));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        QQuickWindow *window = harness.window();
        SceneItems::savePicture(window, folder, QStringLiteral("start"));

        SceneItems::click(window, view, Lang::pick("开始扫描", "Scan"));
        // Both conditions are needed: just after the click the scan may not have begun, and
        // scanning() alone would then already look finished.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.scannedOnce() && !model.scanning(); }, 60000));
        SceneItems::settle();
        // Three screenshots, the GIF and the recording; the library is checked by its card below.
        EXPECT_EQ(model.files().size(), 5);
        EXPECT_EQ(model.selectedFiles().size(), 2);
        EXPECT_NE(SceneItems::named(view, QStringLiteral("slimLibraryCard")), nullptr);
        for (PhotoSlimKind::Kind kind : PhotoSlimKind::allCases) {
            model.setKind(PhotoSlimKind::rawValue(kind));
            SceneItems::settle();
            SceneItems::savePicture(window, folder, QStringLiteral("kind-") + PhotoSlimKind::rawValue(kind));
        }
        // The loop leaves the last kind on show, so the page is brought back to the one whose
        // files are removed.
        model.setKind(QStringLiteral("screenshots"));
        SceneItems::settle();

        // The question before the removal, in both deletion modes.
        defaults.setValue(QStringLiteral("deleteMode"), QStringLiteral("permanent"));
        SceneItems::click(window, view, Lang::pick("移走所选", "Remove Selected"));
        ASSERT_TRUE(view->property("confirm").toBool());
        SceneItems::savePicture(window, folder, QStringLiteral("dialog-permanent"));
        // The permanent question is opened for its picture only. It is closed without an answer,
        // so both files are still there for the real removal.
        view->setProperty("confirm", false);
        // Back to the Trash before the question is asked again, as the check further down looks
        // for the files there.
        defaults.setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));
        SceneItems::click(window, view, Lang::pick("移走所选", "Remove Selected"));
        SceneItems::savePicture(window, folder, QStringLiteral("dialog-trash"));

        // Both spies are in place before the click that confirms, so a signal sent at once is not
        // missed.
        QSignalSpy records(&CleanRecords::shared(), &CleanRecords::recordWritten);
        QSignalSpy finished(&model, &PhotoSlimModel::removalFinished);
        // The dialog lies over the window, outside the page's own items.
        SceneItems::click(window, window->contentItem(), Lang::pick("移走", "Remove"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000));
        SceneItems::settle();
        EXPECT_EQ(QDir(UserTrash::folder()).entryList(QDir::Files).size(), 2);
        // One record stands for the whole removal, not one for each file.
        EXPECT_EQ(records.size(), 1);
        // Five found less the two removed; the list is up to date without another scan.
        EXPECT_EQ(model.files().size(), 3);
        SceneItems::savePicture(window, folder, QStringLiteral("after-removal"));
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
}

// The start view names the videos folder the scan looks in: ~/Movies on a
// Mac-like home, ~/Videos on a Linux one.
TEST(PhotoPages, SlimStartNamesTheHomesVideosFolder)
{
    // Each row also holds the word that must not appear, so a text naming both folders fails too.
    const struct
    {
        const char *lang;
        bool linuxHome;
        const char *named;
        const char *notNamed;
    } rows[] = {
        {"en", false, "Pictures, Movies and", "Videos"},
        {"en", true, "Pictures, Videos and", "Movies"},
        {"zh", false, "图片、影片和", "图片、视频"},
        {"zh", true, "图片、视频和", "影片"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.lang) + (row.linuxHome ? " linux" : " mac"));
        TempHome home;
        // The Library folder is what makes the fixture home look like a Mac's. It has to go before
        // the model is made, so that the page sees a Linux home from the start.
        if (row.linuxHome) {
            ASSERT_TRUE(QDir(home.filePath(QStringLiteral("Library"))).removeRecursively());
        }
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(row.lang));
        PhotoSlimModel model;
        ViewHarness harness;
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Photos"), QStringLiteral("PhotoSlimView"),
                                        {{QStringLiteral("slim"), QVariant::fromValue(&model)}}, QSize(1000, 720));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        QQuickItem *start = SceneItems::named(view, QStringLiteral("slimStart"));
        ASSERT_NE(start, nullptr);
        const QString detail = start->property("detail").toString();
        EXPECT_TRUE(detail.contains(QString::fromUtf8(row.named))) << detail.toStdString();
        EXPECT_FALSE(detail.contains(QString::fromUtf8(row.notNamed))) << detail.toStdString();
    }
}

// Gives the page three readable photos and one broken file in a single batch, so that success and
// error show side by side.
TEST(PhotoPages, PrivacyCopiesInBothLanguages)
{
    QStringList revealed;
    // The handler writes into a local list, so it is taken out again at the end of the test,
    // before that list is gone.
    platform::setRevealHandler([&revealed](const QString &path) { revealed << path; });
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        const QString language = QString::fromLatin1(lang);
        TempHome home;
        Defaults &defaults = Defaults::shared();
        defaults.setValue(QStringLiteral("language"), language);
        defaults.setValue(QStringLiteral("reducedEffects"), true);
        const QString folder = SceneItems::screensDir(QStringLiteral("privacy/") + language);
        const QString pictures = home.filePath(QStringLiteral("Pictures"));
        QDir().mkpath(pictures);
        // One photo with place, camera, date and software, one with no tags and one with a
        // longitude alone, to bring up different chips.
        const QStringList photos = {
            withTags(pictures + QStringLiteral("/trip.jpg"), 1,
                     {{"Exif.GPSInfo.GPSLatitude", "31/1 14/1 0/1"},
                      {"Exif.Image.Make", "Acme"},
                      {"Exif.Image.Model", "X100"},
                      {"Exif.Photo.DateTimeOriginal", "2024:05:06 07:08:09"},
                      {"Exif.Image.Software", "Editor"}}),
            withTags(pictures + QStringLiteral("/plain.png"), 2, {}),
            withTags(pictures + QStringLiteral("/where.jpg"), 3, {{"Exif.GPSInfo.GPSLongitude", "121/1 28/1 0/1"}}),
        };
        const QString broken = pictures + QStringLiteral("/broken.jpg");
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Three thousand letters x carry no JPEG header, so the name says photo but the contents
        // cannot be read as one.
        file.write(QByteArray(3000, 'x'));
        file.close();

        PhotoPrivacyModel model;
        ViewHarness harness;
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Photos"), QStringLiteral("PhotoPrivacyView"),
                                        {{QStringLiteral("privacy"), QVariant::fromValue(&model)}}, QSize(1000, 720));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        QQuickWindow *window = harness.window();
        SceneItems::savePicture(window, folder, QStringLiteral("start"));
        // Choose Photos starts in the pictures folder, wherever the program was started.
        QObject *chooser = view->findChild<QObject *>(QStringLiteral("photoPrivacyChooser"));
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->property("currentFolder").toUrl(), QUrl::fromLocalFile(pictures));

        model.addPaths(photos + QStringList({broken}));
        SceneItems::settle();
        // The broken file is listed as well; its failure shows only once the copies are made.
        ASSERT_EQ(model.count(), 4);
        EXPECT_NE(SceneItems::named(view, QStringLiteral("privacyNothing")), nullptr);
        SceneItems::savePicture(window, folder, QStringLiteral("chips"));

        QSignalSpy finished(&model, &PhotoPrivacyModel::copiesFinished);
        SceneItems::click(window, view, QStringLiteral("makeCleanCopies"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000));
        SceneItems::settle();
        const QString suffix = Lang::pick("-已去隐私", "-clean");
        // The untagged picture gets a copy too, not just those that had something to remove.
        for (const QString &photo : photos) {
            // The name is worked out with the suffix of the current language and number 1, the
            // first try, as no earlier copies exist in this new home.
            const QString copy = PhotoPrivacy::copyName(photo, suffix, 1);
            EXPECT_TRUE(QFile::exists(pictures + u'/' + copy)) << copy.toStdString();
        }
        EXPECT_NE(SceneItems::named(view, QStringLiteral("privacyDone")), nullptr);
        // The broken file must show its error without stopping the copies of the other three.
        EXPECT_NE(SceneItems::named(view, QStringLiteral("privacyError")), nullptr);
        EXPECT_FALSE(revealed.isEmpty());
        SceneItems::savePicture(window, folder, QStringLiteral("done-and-error"));

        SceneItems::click(window, view, QStringLiteral("clearPhotos"));
        EXPECT_EQ(model.count(), 0);
        SceneItems::savePicture(window, folder, QStringLiteral("cleared"));
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
    platform::setRevealHandler({});
}

// At the largest text size in a small window every kind's title stays clear
// of its size, and the Photos library card's advice can be scrolled up above
// the action bar laid over the bottom of the page.
TEST(PhotoPages, SlimReadsWholeAtLargestText)
{
    // Uses a smaller window than the other tests, 900 by 560, together with the 1.4 text size,
    // since that is where titles and sizes come closest.
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        TempHome home;
        Defaults &defaults = Defaults::shared();
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        defaults.setValue(QStringLiteral("reducedEffects"), true);
        defaults.setValue(QStringLiteral("textScale"), 1.4);
        plantSlimHome(home);

        PhotoSlimModel model;
        ViewHarness harness;
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Photos"), QStringLiteral("PhotoSlimView"),
                                        {{QStringLiteral("slim"), QVariant::fromValue(&model)}}, QSize(900, 560));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        // Started on the model and not by a click, because only the layout after the scan matters
        // here.
        model.scan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.scannedOnce() && !model.scanning(); }, 60000));
        SceneItems::settle();
        QQuickItem *card = SceneItems::named(view, QStringLiteral("slimLibraryCard"));
        QQuickItem *bar = SceneItems::named(view, QStringLiteral("slimActionBar"));
        ASSERT_NE(card, nullptr);
        ASSERT_NE(bar, nullptr);

        for (const QVariant &value : model.kinds()) {
            const QVariantMap kind = value.toMap();
            SCOPED_TRACE(kind.value(QStringLiteral("title")).toString().toStdString());
            QQuickItem *row =
                SceneItems::named(view, QStringLiteral("slimKind_") + kind.value(QStringLiteral("kind")).toString());
            ASSERT_NE(row, nullptr);
            // Searched for by its text within this row, so an equal size shown in another row is
            // not picked up.
            QQuickItem *title = SceneItems::findItem(row, kind.value(QStringLiteral("title")).toString());
            QQuickItem *size = SceneItems::findItem(row, kind.value(QStringLiteral("bytes")).toString());
            ASSERT_NE(title, nullptr);
            ASSERT_NE(size, nullptr);
            // Measured to the end of the drawn text, as the item itself can be wider than its
            // words. Scene coordinates make the two comparable even under different parents.
            const qreal titleRight = title->mapToScene(QPointF(title->property("contentWidth").toReal(), 0)).x();
            EXPECT_LT(titleRight, size->mapToScene(QPointF(0, 0)).x());
        }

        // Whatever holds the card is scrolled as far down as it goes.
        for (QQuickItem *holder = card->parentItem(); holder; holder = holder->parentItem()) {
            if (holder->inherits("QQuickFlickable")) {
                // The furthest scroll position: content 1400 high in a view of 500 ends at 900.
                // Content shorter than the view would give a negative number, which the next step
                // raises to 0.
                const qreal end = holder->property("contentHeight").toReal() - holder->height();
                holder->setProperty("contentY", std::max<qreal>(0, end));
            }
        }
        // Positions are read only after the scrolling has taken effect.
        SceneItems::settle();
        const qreal cardBottom = card->mapToScene(QPointF(0, card->height())).y();
        const qreal barTop = bar->mapToScene(QPointF(0, 0)).y();
        // Scene y grows downwards, so the card is clear of the bar when its bottom edge is not the
        // larger number.
        EXPECT_LE(cardBottom, barTop);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
        // Defaults is shared by the whole process, so the normal size is put back for the next
        // language and for later tests.
        defaults.setValue(QStringLiteral("textScale"), 1.0);
    }
}

// Every symbol the photo pages name draws its own icon: a name the symbol
// table does not know falls back to a plain circle, as the privacy chips'
// camera and author once did.
TEST(PhotoPages, EverySymbolDrawsItsOwnIcon)
{
    // From a line such as symbol: "location.fill" it captures location.fill. Only a literal
    // directly after the colon is found, so names chosen by an expression are not covered. The raw
    // string has its own delimiter because the pattern itself contains a bracket followed by a
    // quote.
    const QRegularExpression named(QStringLiteral(R"re(\b(?:symbol|name|fallback)\s*:\s*"([a-z0-9.]+)")re"));
    QStringList names;
    // Reads the QML from the program's resources, so the test needs no source folder at run time.
    QDirIterator files(QStringLiteral(":/Vesk/Photos"), {QStringLiteral("*.qml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QRegularExpressionMatch &match : named.globalMatch(QString::fromUtf8(file.readAll())))
            names << match.captured(1);
    }
    // Shows that the search found something; with an empty list the loop below would pass without
    // checking a single name.
    ASSERT_TRUE(names.contains(QStringLiteral("location.fill")));
    for (const QString &name : std::as_const(names)) {
        // Names that begin with circle are left out, as a circle may be the right icon for them
        // and not the fallback.
        if (!name.startsWith(QStringLiteral("circle"))) {
            EXPECT_NE(Symbols::fileFor(name).toStdString(), "circle") << name.toStdString();
        }
    }
}
