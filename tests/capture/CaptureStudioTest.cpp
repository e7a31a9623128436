// The capture studio's library: "index.json", imports and their limits,
// marks with undo and redo, the region capture's outcomes and the Trash.
#include "CaptureFixture.h"
#include "capture/CaptureImage.h"
#include "capture/CaptureTypes.h"
#include "foundation/Defaults.h"
#include "foundation/UserTrash.h"
#include "platform/files/FileOps.h"
#include "platform/images/HeifImage.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// An unreadable file gives an empty array and no failure, so a comparison means something only
// when one side is known to have content.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Uses lstat, so a link reports its own mode and not its target's. The mask keeps the permission
// bits and drops the file type; 0 stands for a path that cannot be read.
unsigned modeOf(const QString &path)
{
    struct stat st
    {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0;
}

// Makes a record with an ID of its own and a date one second after the previous index. The date
// has whole seconds, so it can be compared exactly after a round trip, and no image file is made
// for it.
CaptureRecord record(int i)
{
    CaptureRecord r;
    r.id = QUuid::createUuid();
    r.title = QStringLiteral("shot %1").arg(i);
    r.date = QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC);
    r.width = 10;
    r.height = 10;
    return r;
}

// Two points, as fractions of the image; a mark with a single point would be ignored by the
// studio.
const QList<CapturePoint> line = {{0.1, 0.1}, {0.6, 0.5}};

} // namespace

TEST(CaptureRecords, IndexKeepsTheFirstThirtyAndWritesThemBackInItsFormat)
{
    StudioFixture f;
    QList<CaptureRecord> many;
    // Five more than the library keeps.
    for (int i = 0; i < 35; ++i)
        many << record(i);
    // Put on the first record because that one survives the cut to thirty.
    many[0].marks = {{CaptureTool::cover, line, QStringLiteral("blue")}};
    ASSERT_TRUE(QDir().mkpath(f.directory()));
    QFile index(f.directory() + QStringLiteral("/index.json"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write(CaptureRecords::encode(many));
    index.close();

    // A new studio over the same folder, so everything checked below was read from the file.
    f.reload();
    ASSERT_EQ(f.studio->count(), 30);
    EXPECT_EQ(f.studio->selectedID(), many[0].id);
    EXPECT_EQ(f.studio->records().first().marks, many[0].marks);
    EXPECT_EQ(f.studio->records().first().date, many[0].date);
    ASSERT_TRUE(f.studio->saveRecords());
    const QJsonArray written = QJsonDocument::fromJson(fileBytes(index.fileName())).array();
    ASSERT_EQ(written.size(), 30);
    const QJsonObject first = written.first().toObject();
    // The ID is written in capitals and without braces, so the expected text is shaped the same
    // way.
    EXPECT_EQ(first.value("id").toString(), many[0].id.toString(QUuid::WithoutBraces).toUpper());
    // Dates are stored as seconds since the start of 2001 in UTC, which is 978,307,200 seconds
    // after 1970: 1,700,000,000 becomes 721,692,800.
    EXPECT_DOUBLE_EQ(first.value("date").toDouble(), 1'700'000'000 - 978'307'200.0);
    EXPECT_EQ(first.value("marks").toArray().first().toObject().value("tool").toString(), "cover");

    // A record that does not decode leaves the library empty.
    index.open(QIODevice::WriteOnly);
    // Valid JSON in which just the ID is wrong, so what fails is the decoding of the record and
    // not the parsing of the file.
    index.write(R"([{"id":"not a uuid","title":"x","date":0,"width":1,"height":1,"marks":[]}])");
    index.close();
    f.reload();
    EXPECT_EQ(f.studio->count(), 0);
    EXPECT_FALSE(f.studio->selectedID());
}

TEST(CaptureImport, KeepsPngJpegBytesAndStoresOtherFormatsAsPng)
{
    StudioFixture f;
    // `keepsBytes` tells the formats stored byte for byte from those converted to PNG on import.
    const struct
    {
        const char *format;
        bool keepsBytes;
    } rows[] = {{"png", true}, {"jpg", true}, {"tiff", false}, {"bmp", false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.format);
        const QString source = f.picture(QStringLiteral("pic.") + row.format, QSize(40, 30), row.format);
        const QByteArray original = fileBytes(source);
        ASSERT_TRUE(f.studio->importImage(source)) << f.studio->notice().toStdString();
        // A new import goes to the front of the list, so first() is the record just added.
        const CaptureRecord added = f.studio->records().first();
        EXPECT_EQ(added.title, "pic");
        EXPECT_EQ(QSize(added.width, added.height), QSize(40, 30));
        const QString stored = f.studio->imagePath(added);
        // The stored name ends in ".png" even when JPEG bytes are kept, so the suffix does not
        // tell the format; kindOfFile() is used below for that reason.
        EXPECT_TRUE(stored.endsWith(added.idString() + ".png"));
        if (row.keepsBytes)
            EXPECT_EQ(fileBytes(stored), original);
        else
            EXPECT_EQ(CaptureImage::kindOfFile(stored), CaptureImage::Kind::png);
        EXPECT_EQ(CaptureImage::decode(stored).size(), QSize(40, 30));
        EXPECT_EQ(fileBytes(source), original); // the source stays as it was
    }
    // HEIC, through libheif, kept as it is too.
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(QColor(200, 60, 60));
    QByteArray heic;
    ASSERT_TRUE(HeifImage::encode(photo, 0.9, heic));
    const QString heicPath = f.home.filePath("photo.heic");
    QFile heicFile(heicPath);
    ASSERT_TRUE(heicFile.open(QIODevice::WriteOnly));
    heicFile.write(heic);
    heicFile.close();
    ASSERT_TRUE(f.studio->importImage(heicPath)) << f.studio->notice().toStdString();
    const CaptureRecord heicRecord = f.studio->records().first();
    // HEIC bytes also end up unchanged under the record's path, and decoding must cope with them
    // there.
    EXPECT_EQ(fileBytes(f.studio->imagePath(heicRecord)), heic);
    EXPECT_EQ(CaptureImage::decode(f.studio->imagePath(heicRecord)).size(), QSize(40, 30));
    // The number bounds the longer side: 40 by 30 becomes 20 by 15.
    EXPECT_EQ(CaptureImage::thumbnail(f.studio->imagePath(heicRecord), 20).size(), QSize(20, 15));

    EXPECT_EQ(f.studio->notice(), "Added to Capture Studio; original kept");
    // The library folder is open to its owner alone.
    EXPECT_EQ(modeOf(f.directory()), 0700u);
    // Not an image: refused with the reading notice.
    ASSERT_FALSE(f.studio->importImage(f.home.makeFile(QStringLiteral("notes.png"), 100)));
    EXPECT_EQ(f.studio->notice(), "Unable to read image. Use a common image under 64 MB and 40 megapixels.");
}

TEST(CaptureImport, LimitsOfSizeAndPixels)
{
    // The limit is on the product, not on either side: 8000 × 5000 is exactly 40,000,000 and fits,
    // 8001 × 5000 is 40,005,000 and does not, while 40,000,000 × 1 does. An empty side is refused.
    const struct
    {
        qint64 width, height;
        bool fits;
    } pixels[] = {{8000, 5000, true}, {8001, 5000, false}, {1, 1, true}, {0, 10, false}, {40'000'000, 1, true}};
    for (const auto &row : pixels)
        EXPECT_EQ(CaptureImage::fitsPixelLimit(row.width, row.height), row.fits) << row.width << "x" << row.height;
    // 64 × 1024 × 1024 bytes: the limit itself still fits and one byte more does not.
    EXPECT_TRUE(CaptureImage::fitsFileLimit(67'108'864));
    EXPECT_FALSE(CaptureImage::fitsFileLimit(67'108'865));
}

TEST(CaptureImport, TheThirtiethFitsTheThirtyFirstIsRefused)
{
    StudioFixture f;
    const QString source = f.picture(QStringLiteral("pic.png"));
    // The same source can be imported again and again; each import makes a record of its own.
    for (int i = 0; i < 29; ++i)
        ASSERT_TRUE(f.studio->importImage(source));
    ASSERT_TRUE(f.studio->importImage(source));
    EXPECT_EQ(f.studio->count(), 30);
    EXPECT_FALSE(f.studio->importImage(source));
    EXPECT_EQ(f.studio->count(), 30);
    EXPECT_EQ(f.studio->notice(), "Keep up to 30 images; move unused records to Trash first");
}

TEST(CaptureLibrary, ANewCopyThatCannotBeRemovedAgainIsToldInThePagesLanguage)
{
    StudioFixture f;
    const QString source = f.picture(QStringLiteral("pic.png"));
    // "index.json" cannot be written, and the copy just made cannot be removed.
    const QString index = f.directory() + QStringLiteral("/index.json");
    // A folder of that name, with something inside, stands where the file should go, so the index
    // cannot be written over it.
    ASSERT_TRUE(QDir().mkpath(index + QStringLiteral("/in the way")));
    const QString folder = f.directory();
    // The hook returns an error number for a path, or 0 to let the operation through. It picks PNG
    // files inside the library, so the source picture elsewhere in the home stays usable. The
    // folder is captured by value because the hook outlives this statement.
    platform::setFileFaultForTesting([folder](const QString &path) {
        return path.startsWith(folder) && path.endsWith(QStringLiteral(".png")) ? EACCES : 0;
    });
    const struct
    {
        const char *language;
        const char *tail;
    } rows[] = {{"en", "; could not remove the new copy: Permission denied"}, {"zh", "；未能清理本次副本：权限不足"}};
    for (const auto &row : rows) {
        // The same failure runs once per language, and the system error at the end of the notice
        // must be translated too.
        Defaults::shared().setValue("language", QString::fromLatin1(row.language));
        ASSERT_FALSE(f.studio->importImage(source));
        EXPECT_TRUE(f.studio->notice().endsWith(QString::fromUtf8(row.tail))) << f.studio->notice().toStdString();
    }
    // The fault hook and the language setting are both shared by the whole process, so they are
    // undone for the tests that follow.
    platform::setFileFaultForTesting({});
    Defaults::shared().remove("language");
}

TEST(CaptureLibrary, AFailedSaveIsKeptInMemoryAndRetried)
{
    StudioFixture f;
    const QString source = f.picture(QStringLiteral("pic.png"));
    // Done while saving still works, so there is one good record to compare with after the
    // failures.
    ASSERT_TRUE(f.studio->importImage(source));
    // Something in the way of "index.json": every write fails.
    const QString index = f.directory() + QStringLiteral("/index.json");
    ASSERT_TRUE(QFile::remove(index));
    ASSERT_TRUE(QDir().mkpath(index + QStringLiteral("/in the way")));

    // A mark whose save fails stays in memory and is flagged as unsaved, unlike the import below,
    // which is undone completely.
    f.studio->addMark(CaptureTool::arrow, line, QStringLiteral("red"));
    EXPECT_TRUE(f.studio->hasUnsavedChanges());
    EXPECT_TRUE(f.studio->notice().startsWith("Could not save screenshot history: "));
    EXPECT_EQ(f.studio->markCount(), 1);
    // The failed import must leave neither a record nor a file: the count stays at 1 and the
    // folder still holds one PNG.
    ASSERT_FALSE(f.studio->importImage(source));
    EXPECT_TRUE(f.studio->notice().startsWith("Import did not complete: "));
    EXPECT_EQ(f.studio->count(), 1);
    EXPECT_EQ(QDir(f.directory()).entryList({"*.png"}, QDir::Files).size(), 1); // the new copy removed again

    ASSERT_TRUE(QDir(index).removeRecursively());
    // With the obstacle gone, the retry writes what was kept in memory, with no need for another
    // edit.
    EXPECT_TRUE(f.studio->retrySave());
    EXPECT_FALSE(f.studio->hasUnsavedChanges());
    EXPECT_EQ(f.studio->notice(), "Screenshot history saved");
    f.studio->addMark(CaptureTool::arrow, line, QStringLiteral("red"));
    EXPECT_EQ(f.studio->notice(), "Screenshot history saved"); // a plain success says nothing new
    f.reload();
    // One mark from the time of the failed save and one added after the retry.
    EXPECT_EQ(f.studio->records().first().marks.size(), 2);
}

TEST(CaptureMarks, UndoAndRedoPerRecord)
{
    StudioFixture f;
    const QString source = f.picture(QStringLiteral("pic.png"));
    ASSERT_TRUE(f.studio->importImage(source));
    // Importing selects the new record, so the ID is taken before the next import moves the
    // selection on.
    const QUuid b = *f.studio->selectedID();
    ASSERT_TRUE(f.studio->importImage(source));
    const QUuid a = *f.studio->selectedID();

    // Too short, and the 201st, are ignored.
    f.studio->addMark(CaptureTool::pen, {{0.5, 0.5}}, QStringLiteral("red"));
    EXPECT_EQ(f.studio->markCount(), 0);
    // One call more than the limit; the last must change nothing.
    for (int i = 0; i < CaptureStudio::maxMarks + 1; ++i)
        f.studio->addMark(CaptureTool::arrow, line, QStringLiteral("red"));
    EXPECT_EQ(f.studio->markCount(), CaptureStudio::maxMarks);

    // Undo, then a new mark: nothing left to redo.
    f.studio->undo();
    EXPECT_TRUE(f.studio->canRedo());
    // Takes the place freed by the undo, so the count is back at the limit, and drops the arrow
    // that could have been redone.
    f.studio->addMark(CaptureTool::rectangle, line, QStringLiteral("white"));
    EXPECT_FALSE(f.studio->canRedo());

    // Undo on A, look at B, back to A: redo still there, and it is saved.
    f.studio->undo();
    f.studio->setSelectedID(b);
    // B has a history of its own with nothing undone in it, so A's redo must not show here.
    EXPECT_FALSE(f.studio->canRedo());
    f.studio->setSelectedID(a);
    ASSERT_TRUE(f.studio->canRedo());
    f.studio->redo();
    EXPECT_EQ(f.studio->selectedRecord()->marks.last().tool, CaptureTool::rectangle);
    f.reload();
    // A was imported last and so comes first. All its marks being there shows that the redo was
    // saved as well as applied.
    EXPECT_EQ(f.studio->records().first().marks.size(), CaptureStudio::maxMarks);
    EXPECT_FALSE(f.studio->canRedo()); // the history lives in memory only
}

TEST(CaptureRegion, OutcomesOfTheCapture)
{
    using platform::RegionCaptureOutcome;
    const struct
    {
        RegionCaptureOutcome outcome;
        int records;
        const char *notice;
    } rows[] = {
        {RegionCaptureOutcome::none, 0, "No screenshot saved: cancelled or screen access unavailable"},
        {RegionCaptureOutcome::timedOut, 0, "Capture selection timed out"},
        // This host has no screen recording pane to send the user to.
        {RegionCaptureOutcome::refused, 0,
         "The desktop did not let Pemmo read the screen, so nothing was captured. You can also import an image."},
        // The capture file was ours: no "original kept" of it.
        {RegionCaptureOutcome::file, 1, "Capture added to the Local Library"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.notice);
        StudioFixture f;
        f.capture.outcome = row.outcome;
        // Set for every row, though the fake writes it for the `file` outcome alone.
        f.capture.image = QImage(64, 48, QImage::Format_RGB32);
        f.capture.image.fill(Qt::green);
        int starting = 0, ended = 0;
        QObject::connect(f.studio.get(), &CaptureStudio::captureStarting, [&] { ++starting; });
        QObject::connect(f.studio.get(), &CaptureStudio::captureEnded, [&] { ++ended; });
        f.studio->captureRegion();
        // The fake reports its outcome before capture() returns, yet the studio still counts as
        // capturing: the end is handled later, from the event loop, and not inside
        // captureRegion().
        EXPECT_TRUE(f.studio->capturing());
        f.studio->captureRegion(); // a second one while the first runs does nothing
        ASSERT_TRUE(f.settled());
        EXPECT_FALSE(f.studio->capturing());
        // One start and one end for every outcome, including refusal and time-out, so whoever
        // listens to the first signal can count on the second.
        EXPECT_EQ(starting, 1);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(f.studio->count(), row.records);
        EXPECT_EQ(f.studio->notice(), row.notice);
        // The capture was written in the user's own runtime folder, and is gone.
        EXPECT_TRUE(f.capture.lastPath.startsWith(f.home.filePath("run/vesk-capture/Pemmo-Capture-")));
        EXPECT_FALSE(QFileInfo::exists(f.capture.lastPath));
        // The file is gone but its folder remains, and it must be private to the user.
        EXPECT_EQ(modeOf(QFileInfo(f.capture.lastPath).path()), 0700u);
        // Named by when it was taken, not by the temporary file's name.
        if (row.records) {
            const CaptureRecord &record = f.studio->records().first();
            // The expected title is worked out from the record's own date in local time, with
            // English month names whatever the machine's locale.
            EXPECT_EQ(
                record.title,
                "Capture "
                    + QLocale(QLocale::English).toString(record.date.toLocalTime(), QStringLiteral("MMM d, HH:mm")));
        }
    }
}

TEST(CaptureRegion, ALinkInPlaceOfTheCaptureFolderIsNotWrittenThrough)
{
    StudioFixture f;
    const QString elsewhere = f.home.makeDir(QStringLiteral("elsewhere"));
    // The name the studio uses for its capture folder now leads to another folder.
    ASSERT_TRUE(QFile::link(elsewhere, f.home.filePath(QStringLiteral("run/vesk-capture"))));
    // The fake would write a picture if it were asked, so an empty folder at the end is not owed
    // to the fake.
    f.capture.outcome = platform::RegionCaptureOutcome::file;
    f.capture.image = QImage(8, 8, QImage::Format_RGB32);
    f.studio->captureRegion();
    ASSERT_TRUE(f.settled());
    // An empty path means that the capture was not even started, and the user gets the same notice
    // as for a cancelled one.
    EXPECT_TRUE(f.capture.lastPath.isEmpty());
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    EXPECT_EQ(f.studio->count(), 0);
    EXPECT_EQ(f.studio->notice(), "No screenshot saved: cancelled or screen access unavailable");
}

TEST(CaptureLibrary, ExampleThenTheOnlyRecordToTheTrash)
{
    StudioFixture f;
    f.studio->makeExample();
    ASSERT_EQ(f.studio->count(), 1);
    const CaptureRecord example = f.studio->records().first();
    EXPECT_EQ(example.title, "Capture & Pin Example");
    EXPECT_EQ(f.studio->notice(), "Example added to the Local Library");
    EXPECT_EQ(QSize(example.width, example.height), QSize(960, 540));
    // The temporary picture behind the example has been cleared away.
    EXPECT_TRUE(QDir(f.home.filePath("run/vesk-capture")).isEmpty());

    f.studio->moveCopyToTrash();
    EXPECT_EQ(f.studio->count(), 0);
    // With no record left there is nothing to select, so the selection must be empty and not point
    // at the removed one.
    EXPECT_FALSE(f.studio->selectedID());
    EXPECT_FALSE(QFileInfo::exists(f.studio->imagePath(example)));
    // The file keeps its stored name in the Trash, the record's ID with ".png".
    EXPECT_TRUE(QDir(UserTrash::folder()).entryList(QDir::Files).contains(example.idString() + ".png"));
    EXPECT_EQ(f.studio->notice(), "Screenshot copy moved to Trash; exports and imported originals kept");
}

// A row's thumbnail is made once for its record, from the imported picture
// or the first read of its file, not read from the file again each time the
// rows are made; a record loaded from disk reads its file once.
TEST(CaptureLibrary, ThumbnailsAreMadeOncePerRecord)
{
    StudioFixture f;
    ASSERT_TRUE(f.studio->importImage(f.picture(QStringLiteral("wide.png"), QSize(1200, 600))));
    const CaptureRecord record = f.studio->records().first();
    const QImage made = f.studio->thumbnail(record.idString());
    // The longer side is brought to 260: 1200 by 600 becomes 260 by 130.
    EXPECT_EQ(made.size(), QSize(260, 130));
    EXPECT_EQ(made.pixelColor(10, 10), QColor(20, 120, 200));
    // The file changed behind the studio's back: the row keeps its picture.
    QImage other(1200, 600, QImage::Format_RGB32);
    other.fill(Qt::red);
    // Overwrites the library's stored copy, so reading the file again would show red.
    ASSERT_TRUE(other.save(f.studio->imagePath(record), "png"));
    EXPECT_EQ(f.studio->thumbnail(record.idString()).pixelColor(10, 10), QColor(20, 120, 200));

    // A new studio starts with no thumbnails in memory, so the first request has to read the file
    // and finds red.
    f.reload();
    EXPECT_EQ(f.studio->thumbnail(record.idString()).pixelColor(10, 10), QColor(Qt::red));
    other.fill(Qt::green);
    ASSERT_TRUE(other.save(f.studio->imagePath(record), "png"));
    // Still red although the file is now green: a thumbnail read from disk is kept just like one
    // made at import.
    EXPECT_EQ(f.studio->thumbnail(record.idString()).pixelColor(10, 10), QColor(Qt::red));
}

TEST(CaptureLibrary, OnALinuxHomeTheLibraryIsInTheDataFolder)
{
    TempHome home{TempHome::LinuxLayout{}};
    // Asked for after the home is set up, because the answer depends on which home and layout are
    // in force.
    const QString directory = CaptureStudio::defaultDirectory();
    EXPECT_TRUE(directory.startsWith(home.path() + "/.local/share/")) << directory.toStdString();
    CaptureStudio studio(directory);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(home.filePath("red.png")));
    ASSERT_TRUE(studio.importImage(home.filePath("red.png")));
    // A whole import is run, not just the path compared, to show that the index really lands in
    // that folder.
    EXPECT_TRUE(QFileInfo::exists(directory + "/index.json"));
    EXPECT_FALSE(QFileInfo::exists(home.filePath("Library"))); // the home stays a Linux one
}
