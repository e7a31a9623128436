/*
 * Checks what a photo's metadata gives away and that a cleaned copy loses it while the picture
 * stays the same. The JPEG, PNG and HEIC tests build a source in a temporary folder, have
 * writeCleanCopy write a copy beside it, then examine the copy from two sides: tags or raw bytes
 * that must be gone, and pixels, colour profile or orientation that must remain. The last test
 * runs the same work through PhotoPrivacyModel, where the end is announced by a signal and has to
 * be waited for. The language setting is shared by the whole process, so tests that compare texts
 * set it first.
 */
#include "photos/PhotoPrivacy.h"
#include "PhotoFixtures.h"
#include "foundation/Defaults.h"
#include "photos/PhotoPrivacyModel.h"
#include "platform/desktop/FileViewer.h"
#include "platform/images/HeifImage.h"
#include "support/Printers.h"
#include "support/Unprivileged.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

namespace {

// A JPEG (or PNG) with the Exif tags given, written by exiv2.
QString photoWith(const QString &path, const QList<std::pair<const char *, QString>> &tags, int seed = 3)
{
    // Callers pass different seeds where two pictures must be told apart by their pixels, as the
    // main picture and its preview are.
    EXPECT_TRUE(PhotoFixtures::save(PhotoFixtures::scene(seed, QSize(160, 120)), path, 90));
    // Without tags the file stays exactly as it was saved and exiv2 doesn't touch it, which is how
    // bare.png comes to have no metadata.
    if (tags.isEmpty())
        return path;
    // exiv2 takes a byte path, so the name goes through the file system's encoding.
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    // writeMetadata replaces the file's metadata with what this object holds, so what is already
    // there has to be loaded first or it would be lost.
    image->readMetadata();
    Exiv2::ExifData &exif = image->exifData();
    // Each value is read in its tag's own type (rationals, short, text).
    for (const auto &[key, value] : tags)
        exif[key] = value.toStdString();
    // Up to here the tags exist in memory only; this puts them into the file.
    image->writeMetadata();
    return path;
}

// Opens the file afresh, so the answer is about what is on disk. A file exiv2 can't open throws,
// which fails the test instead of passing for a missing tag.
bool hasTag(const QString &path, const char *key)
{
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    return image->exifData().findKey(Exiv2::ExifKey(key)) != image->exifData().end();
}

// A JPEG segment: its marker, its length and `body`.
QByteArray jpegSegment(quint8 marker, const QByteArray &body)
{
    QByteArray segment;
    segment += char(0xFF);
    segment += char(marker);
    // The length is big-endian and counts its own two bytes but not the marker: a 12-byte body
    // gives 14, written as 00 0E. Two bytes hold at most 65535, so a body may have up to 65533
    // bytes.
    segment += char((body.size() + 2) >> 8);
    segment += char((body.size() + 2) & 0xFF);
    return segment + body;
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    // EXPECT, because ASSERT can't be used in a function that returns a value. After a failure the
    // caller gets an empty array and the test is already marked failed.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QImage storedPixels(const QString &path)
{
    QImageReader reader(path);
    // The orientation is left unapplied, so two files compare by the pixels they store. A changed
    // orientation tag doesn't show here and needs a check of its own.
    reader.setAutoTransform(false);
    // QImage's comparison also looks at the format, so both sides are brought to the same one.
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Each row writes its tags into a new file and compares five fields of the report read back.
// Fields a row doesn't mention keep their defaults, so the rows also check that nothing is
// reported without a tag for it.
TEST(PhotoPrivacy, ReportsWhatAPhotoGivesAway)
{
    QTemporaryDir dir;
    using Tags = QList<std::pair<const char *, QString>>;
    struct Case
    {
        const char *file;
        Tags tags;
        PhotoPrivacy::Report report;
    };
    PhotoPrivacy::Report located;
    // The latitude of the first row is three rationals, 31/1 14/1 0/1, meaning 31 degrees, 14
    // minutes and 0 seconds. The report says just that there is a location.
    located.hasLocation = true;
    // Make "Acme" and model "X100" are joined with one space.
    located.camera = QStringLiteral("Acme X100");
    PhotoPrivacy::Report lens;
    // With neither make nor model, the lens name stands in for the camera.
    lens.camera = QStringLiteral("Wide 24mm");
    PhotoPrivacy::Report modelOnly;
    // A model without a make comes out bare, with no space left in front.
    modelOnly.camera = QStringLiteral("X100");
    PhotoPrivacy::Report dated;
    // The row has two dates, and the moment of taking (2024) wins over the file's DateTime (2020).
    // The text keeps Exif's colons between year, month and day.
    dated.taken = QStringLiteral("2024:05:06 07:08:09");
    dated.software = QStringLiteral("Editor 2");
    dated.author = QStringLiteral("Ann");
    const Case cases[] = {
        {"gps.jpg",
         {{"Exif.GPSInfo.GPSLatitudeRef", QStringLiteral("N")},
          {"Exif.GPSInfo.GPSLatitude", QStringLiteral("31/1 14/1 0/1")},
          {"Exif.Image.Make", QStringLiteral("Acme")},
          {"Exif.Image.Model", QStringLiteral("X100")}},
         located},
        {"lens.jpg", {{"Exif.Photo.LensModel", QStringLiteral("Wide 24mm")}}, lens},
        {"model.jpg", {{"Exif.Image.Model", QStringLiteral("X100")}}, modelOnly},
        {"dated.jpg",
         {{"Exif.Image.DateTime", QStringLiteral("2020:01:01 00:00:00")},
          {"Exif.Photo.DateTimeOriginal", QStringLiteral("2024:05:06 07:08:09")},
          {"Exif.Image.Software", QStringLiteral("Editor 2")},
          {"Exif.Image.Artist", QStringLiteral("Ann")}},
         dated},
        {"bare.png", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = photoWith(dir.filePath(QString::fromLatin1(c.file)), c.tags);
        const std::optional<PhotoPrivacy::Report> report = PhotoPrivacy::readReport(path);
        // A readable photo without tags still gives a report, an empty one, as bare.png shows. It
        // must be an ASSERT, since the lines below dereference the optional.
        ASSERT_TRUE(report.has_value());
        EXPECT_EQ(report->hasLocation, c.report.hasLocation);
        EXPECT_EQ(report->camera, c.report.camera);
        EXPECT_EQ(report->taken, c.report.taken);
        EXPECT_EQ(report->software, c.report.software);
        EXPECT_EQ(report->author, c.report.author);
    }
    // No report at all means the file couldn't be read, which differs from a report with nothing
    // in it.
    EXPECT_FALSE(PhotoPrivacy::readReport(dir.filePath(QStringLiteral("missing.jpg"))).has_value());
}

// The suffix goes before the last extension, and a number follows it after a space from 2 on:
// IMG.jpg gives "IMG-clean.jpg", then "IMG-clean 2.jpg". The folder is dropped, the extension
// keeps its case, and in "a.b.heic" just ".heic" counts as the extension.
TEST(PhotoPrivacy, CopyNames)
{
    struct Case
    {
        const char *source;
        const char *suffix;
        int number;
        const char *name;
    };
    const Case cases[] = {
        {"/p/IMG.jpg", "-clean", 1, "IMG-clean.jpg"},
        {"/p/IMG.jpg", "-clean", 2, "IMG-clean 2.jpg"},
        {"/p/IMG.JPG", "-已去隐私", 1, "IMG-已去隐私.JPG"},
        {"/p/a.b.heic", "-clean", 3, "a.b-clean 3.heic"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PhotoPrivacy::copyName(QString::fromUtf8(c.source), QString::fromUtf8(c.suffix), c.number),
                  QString::fromUtf8(c.name));
    }
    // The default suffix follows the language setting. The tests that write copies pass "-clean"
    // themselves, so their file names don't depend on it.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    EXPECT_EQ(PhotoPrivacy::suffix(), QString::fromUtf8("-已去隐私"));
}

// A rotated JPEG: the copy has no location or camera, keeps the orientation
// and the very same pixels; a second copy takes the next number.
TEST(PhotoPrivacy, JpegCopyKeepsPixelsAndOrientation)
{
    QTemporaryDir dir;
    const QString source = photoWith(dir.filePath(QStringLiteral("IMG.jpg")),
                                     {{"Exif.GPSInfo.GPSLatitudeRef", QStringLiteral("N")},
                                      {"Exif.GPSInfo.GPSLatitude", QStringLiteral("31/1 14/1 0/1")},
                                      {"Exif.Image.Make", QStringLiteral("Acme")},
                                      {"Exif.Image.Orientation", QStringLiteral("6")}});
    // The source's bytes are kept from before the copies are made, for the comparison at the end.
    const QByteArray before = [&] {
        QFile f(source);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QString error;
    const std::optional<QString> copy = PhotoPrivacy::writeCleanCopy(source, QStringLiteral("-clean"), error);
    // On failure the reason is in the error text, so it is printed with the failed check.
    ASSERT_TRUE(copy.has_value()) << error.toStdString();
    EXPECT_EQ(*copy, dir.filePath(QStringLiteral("IMG-clean.jpg")));
    EXPECT_FALSE(hasTag(*copy, "Exif.GPSInfo.GPSLatitude"));
    EXPECT_FALSE(hasTag(*copy, "Exif.Image.Make"));
    EXPECT_TRUE(hasTag(*copy, "Exif.Image.Orientation"));
    // Orientation 6 means the stored picture is shown turned 90 degrees clockwise. The tag has to
    // survive because the pixels stay unturned; without it the copy would lie on its side.
    EXPECT_EQ(QImageReader(*copy).transformation(), QImageIOHandler::TransformationRotate90);
    // Exact equality rules out a second lossy compression, which would shift pixel values.
    EXPECT_EQ(storedPixels(*copy), storedPixels(source));
    // "IMG-clean.jpg" is taken by the first copy, so the same call moves on to number 2 instead of
    // overwriting it.
    const std::optional<QString> second = PhotoPrivacy::writeCleanCopy(source, QStringLiteral("-clean"), error);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*second, dir.filePath(QStringLiteral("IMG-clean 2.jpg")));
    // The source is untouched.
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// A phone's JPEG with more pictures after its own (a preview listed by an
// MPF block), the second with its own camera and location: the copy holds
// the first picture only, and neither of them.
TEST(PhotoPrivacy, JpegCopyDropsThePicturesAfterTheFirst)
{
    QTemporaryDir dir;
    const QList<std::pair<const char *, QString>> located = {
        {"Exif.GPSInfo.GPSLatitudeRef", QStringLiteral("N")},
        {"Exif.GPSInfo.GPSLatitude", QStringLiteral("31/1 14/1 0/1")},
        {"Exif.Image.Make", QStringLiteral("Acme")}};
    // The preview uses seed 5 and the main picture seed 3, so the pixel check below can tell which
    // of them was kept. Both carry the same location and make.
    const QByteArray preview = bytesOf(photoWith(dir.filePath(QStringLiteral("preview.jpg")), located, 5));
    const QByteArray main = bytesOf(photoWith(dir.filePath(QStringLiteral("main.jpg")), located, 3));
    // An APP2 "MPF" segment right after the start of image.
    const QByteArray mpf = jpegSegment(0xE2, QByteArrayLiteral("MPF\0") + QByteArray(8, '\0'));
    const QString source = dir.filePath(QStringLiteral("IMG_0002.jpg"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first two bytes of a JPEG are its start marker, FF D8. The block goes right behind them,
    // then the rest of the main picture, then the whole preview after the main picture's end
    // marker.
    file.write(main.left(2) + mpf + main.mid(2) + preview);
    // Closing writes out what is still buffered; the copy is made from the file on disk.
    file.close();

    QString error;
    const std::optional<QString> copy = PhotoPrivacy::writeCleanCopy(source, QStringLiteral("-clean"), error);
    ASSERT_TRUE(copy.has_value()) << error.toStdString();
    const QByteArray written = bytesOf(*copy);
    // The raw bytes are searched because a tag reader sees the first picture's Exif and would miss
    // a preview left at the end.
    EXPECT_FALSE(written.contains("Acme"));
    EXPECT_FALSE(written.contains(QByteArrayLiteral("MPF\0")));
    // FF D9 ends a JPEG, so no stray bytes follow the picture.
    EXPECT_TRUE(written.endsWith("\xFF\xD9"));
    EXPECT_FALSE(hasTag(*copy, "Exif.GPSInfo.GPSLatitude"));
    // Compared with main.jpg, the picture before the block and the preview were added.
    EXPECT_EQ(storedPixels(*copy), storedPixels(dir.filePath(QStringLiteral("main.jpg"))));
}

// A JPEG with the metadata segments exiv2 leaves alone: extended XMP with
// the location, Photoshop's "Ducky" block with a copyright, a maker's APP3
// and a comment. The copy has none of them, and keeps the colour profile
// and the orientation.
TEST(PhotoPrivacy, JpegCopyDropsEveryOtherMetadataSegment)
{
    QTemporaryDir dir;
    QImage picture = PhotoFixtures::scene(8, QSize(160, 120));
    // A JPEG keeps its colour profile in APP2 segments, the same marker an MPF block uses. The
    // copy must therefore tell segments apart by their content and not by marker alone.
    picture.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QString plain = dir.filePath(QStringLiteral("plain.jpg"));
    ASSERT_TRUE(PhotoFixtures::save(picture, plain));
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(QFile::encodeName(plain).toStdString());
    image->readMetadata();
    // Orientation is a 16-bit tag, hence the type; 3 means upside down. It is written before the
    // extra segments go in, so exiv2 doesn't rewrite a file that already has them.
    image->exifData()["Exif.Image.Orientation"] = uint16_t(3);
    image->writeMetadata();
    const QByteArray bytes = bytesOf(plain);
    // Four segments: APP1, APP12, APP3 and a comment. QByteArrayLiteral keeps the zero bytes that
    // end the identifiers, where a plain C string would stop at the first one.
    const QByteArray extra =
        jpegSegment(0xE1, QByteArrayLiteral("http://ns.adobe.com/xmp/extension/\0") + QByteArray(40, '0')
                              + "<rdf:Description exif:GPSLatitude=\"31,14N\"/>")
        + jpegSegment(0xEC, QByteArrayLiteral("Ducky\0") + "Copyright Ann Lee")
        + jpegSegment(0xE3, QByteArrayLiteral("Meta\0\0") + "Serial 12345") + jpegSegment(0xFE, "Shot by Ann");
    const QString source = dir.filePath(QStringLiteral("IMG_0003.jpg"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.left(2) + extra + bytes.mid(2));
    file.close();

    QString error;
    const std::optional<QString> copy = PhotoPrivacy::writeCleanCopy(source, QStringLiteral("-clean"), error);
    ASSERT_TRUE(copy.has_value()) << error.toStdString();
    const QByteArray written = bytesOf(*copy);
    for (const char *leak : {"GPSLatitude", "Ann", "12345", "xmp/extension"})
        EXPECT_FALSE(written.contains(leak)) << leak;
    QImageReader reader(*copy);
    EXPECT_EQ(reader.transformation(), QImageIOHandler::TransformationRotate180);
    EXPECT_EQ(reader.read().colorSpace(), QColorSpace(QColorSpace::DisplayP3));
    // plain.jpg is the same picture without the extra segments.
    EXPECT_EQ(storedPixels(*copy), storedPixels(plain));
}

// A PNG whose converter wrote its Exif tags again as text chunks: the copy
// has none of them, only the orientation, and the same pixels.
TEST(PhotoPrivacy, PngCopyDropsTagsWrittenAsText)
{
    QTemporaryDir dir;
    QImage picture = PhotoFixtures::scene(6, QSize(160, 120));
    // Qt's PNG writer stores these as text chunks, apart from the Exif data exiv2 adds below, so
    // the source has tags in both forms.
    picture.setText(QStringLiteral("exif:GPSLatitude"), QStringLiteral("31/1, 14/1, 0/1"));
    picture.setText(QStringLiteral("exif:Model"), QStringLiteral("X100"));
    picture.setText(QStringLiteral("Author"), QString::fromUtf8("李雷"));
    const QString source = dir.filePath(QStringLiteral("shot.png"));
    ASSERT_TRUE(PhotoFixtures::save(picture, source));
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(QFile::encodeName(source).toStdString());
    image->readMetadata();
    image->exifData()["Exif.Image.Make"] = std::string("Acme");
    image->exifData()["Exif.Image.Orientation"] = uint16_t(6);
    image->writeMetadata();

    QString error;
    const std::optional<QString> copy = PhotoPrivacy::writeCleanCopy(source, QStringLiteral("-clean"), error);
    ASSERT_TRUE(copy.has_value()) << error.toStdString();
    QFile written(*copy);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // A text chunk's keyword is stored uncompressed, so a leftover chunk shows up in a plain
    // search of the bytes.
    for (const char *leak : {"GPSLatitude", "X100", "Author", "Acme"})
        EXPECT_FALSE(bytes.contains(leak)) << leak;
    // Exif data inside a PNG can be compressed or encoded, where the search above would miss it,
    // so exiv2 is asked as well.
    EXPECT_FALSE(hasTag(*copy, "Exif.Image.Make"));
    EXPECT_TRUE(hasTag(*copy, "Exif.Image.Orientation"));
    EXPECT_EQ(storedPixels(*copy), storedPixels(source));
}

// Photos in a wide colour space: the copy keeps the colour profile, so it
// looks the same, while the location goes.
TEST(PhotoPrivacy, CopyKeepsTheColourProfile)
{
    QTemporaryDir dir;
    for (const char *name : {"wide.jpg", "wide.png"}) {
        SCOPED_TRACE(name);
        QImage picture = PhotoFixtures::scene(7, QSize(160, 120));
        picture.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
        const QString source = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(PhotoFixtures::save(picture, source));
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(QFile::encodeName(source).toStdString());
        image->readMetadata();
        image->exifData()["Exif.GPSInfo.GPSLatitude"] = std::string("31/1 14/1 0/1");
        image->writeMetadata();
        // Makes sure the source still has its profile after exiv2 rewrote it. Otherwise a failure
        // further down would seem to be the copy's doing.
        ASSERT_EQ(QImageReader(source).read().colorSpace(), QColorSpace(QColorSpace::DisplayP3));

        QString error;
        const std::optional<QString> copy = PhotoPrivacy::writeCleanCopy(source, QStringLiteral("-clean"), error);
        ASSERT_TRUE(copy.has_value()) << error.toStdString();
        EXPECT_FALSE(hasTag(*copy, "Exif.GPSInfo.GPSLatitude"));
        EXPECT_EQ(QImageReader(*copy).read().colorSpace(), QColorSpace(QColorSpace::DisplayP3));
        EXPECT_EQ(storedPixels(*copy), storedPixels(source));
    }
}

// A HEIC stored sideways comes out upright once, with no rotation of its own.
TEST(PhotoPrivacy, HeicCopyIsUprightWithoutRotation)
{
    QTemporaryDir dir;
    QByteArray heic;
    // The sides differ, 96 by 64, so a quarter turn shows in the size. A square picture would pass
    // the checks below whichever way it lay.
    ASSERT_TRUE(HeifImage::encode(PhotoFixtures::scene(4, QSize(96, 64)), 0.9, heic, 6));
    const QString source = dir.filePath(QStringLiteral("side.heic"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(heic);
    file.close();
    const std::optional<QSize> shown = HeifImage::size(source);
    ASSERT_TRUE(shown.has_value());
    // The test means something only if the source really relies on a rotation: its shown and
    // stored sizes must differ.
    ASSERT_NE(shown, HeifImage::storedSize(source));

    QString error;
    const std::optional<QString> copy = PhotoPrivacy::writeCleanCopy(source, QStringLiteral("-clean"), error);
    ASSERT_TRUE(copy.has_value()) << error.toStdString();
    EXPECT_EQ(HeifImage::size(*copy), shown);
    // Stored and shown size now agree, so the turn is in the pixels and no rotation is left to be
    // applied a second time.
    EXPECT_EQ(HeifImage::storedSize(*copy), shown);
}

// A HEIC in Display P3, as phones take them: the copy is stored in the same
// colour space, so it looks the same.
TEST(PhotoPrivacy, HeicCopyKeepsTheColourSpace)
{
    QTemporaryDir dir;
    QImage picture = PhotoFixtures::scene(9, QSize(96, 64));
    picture.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    QByteArray heic;
    ASSERT_TRUE(HeifImage::encode(picture, 0.9, heic));
    const QString source = dir.filePath(QStringLiteral("wide.heic"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(heic);
    file.close();
    // Checks the source first, so that a colour space lost in encoding isn't blamed on the copy.
    EXPECT_EQ(HeifImage::decode(source).colorSpace(), QColorSpace(QColorSpace::DisplayP3));

    QString error;
    const std::optional<QString> copy = PhotoPrivacy::writeCleanCopy(source, QStringLiteral("-clean"), error);
    ASSERT_TRUE(copy.has_value()) << error.toStdString();
    EXPECT_EQ(HeifImage::decode(*copy).colorSpace(), QColorSpace(QColorSpace::DisplayP3));
}

TEST(PhotoPrivacy, FailuresLeaveNothingBehind)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The name says JPEG but the content is 5000 letters, so the failure comes from reading the
    // picture and not from its extension.
    file.write(QByteArray(5000, 'x'));
    file.close();
    // The message is compared word for word, so the language has to be fixed.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    QString error;
    EXPECT_FALSE(PhotoPrivacy::writeCleanCopy(broken, QStringLiteral("-clean"), error).has_value());
    EXPECT_EQ(error, QStringLiteral("Couldn't read this image"));

    // A folder the user cannot write to: the copy fails and leaves nothing.
    // Run without root's rights, where permission bits really stop a write.
    const QString source = photoWith(dir.filePath(QStringLiteral("sub/IMG.jpg")), {});
    // QTemporaryDir makes its folder for its owner alone, which would keep the unprivileged run
    // from reaching the source at all.
    openUp(dir.path());
    // Read and execute without write: the folder can be listed and its files opened, but no new
    // file can be made in it.
    ASSERT_TRUE(QFile::setPermissions(dir.filePath(QStringLiteral("sub")), QFile::ReadOwner | QFile::ExeOwner
                                                                               | QFile::ReadOther | QFile::ExeOther
                                                                               | QFile::ReadGroup | QFile::ExeGroup));
    // The source stays readable for everyone, so the failure must come from writing the copy and
    // not from reading the photo.
    ASSERT_TRUE(QFile::setPermissions(source, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const std::optional<QByteArray> answer = runUnprivileged([&source] {
        // Set inside the run too, so the message is in English there whatever its defaults hold.
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        QString failure;
        const std::optional<QString> copy = PhotoPrivacy::writeCleanCopy(source, QStringLiteral("-clean"), failure);
        // The outcome comes back as bytes. Should a copy be made after all, the check below fails
        // and shows "written".
        return copy ? QByteArray("written") : failure.toUtf8();
    });
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(QString::fromUtf8(*answer), QStringLiteral("Couldn't write the new file"));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("sub"))).entryList(QDir::Files),
              QStringList({QStringLiteral("IMG.jpg")}));
}

// Three photos, "Make Clean Copies", and "Clear" while the copies run.
TEST(PhotoPrivacyModel, CopiesAndClearWhileRunning)
{
    QTemporaryDir dir;
    QStringList revealed;
    // Catches the requests to show a file, so the test can count them and no file manager is
    // needed.
    platform::setRevealHandler([&revealed](const QString &path) { revealed << path; });
    QStringList paths;
    for (int i = 1; i <= 3; ++i)
        paths << photoWith(dir.filePath(QStringLiteral("P%1.jpg").arg(i)),
                           {{"Exif.Image.Make", QStringLiteral("Acme")}}, i);
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();

    PhotoPrivacyModel model;
    model.addPaths(paths + QStringList({broken, dir.filePath(QStringLiteral("a.gif"))}));
    // Five paths go in and four are listed: the three photos and broken.png, whose content isn't
    // looked at for this. The GIF is turned away.
    ASSERT_EQ(model.count(), 4);
    EXPECT_TRUE(model.items().at(0).report.has_value());
    // An unreadable photo stays on the list without a report.
    EXPECT_FALSE(model.items().at(3).report.has_value());
    // A path that is already listed isn't added twice.
    model.addPaths({paths.first()});
    EXPECT_EQ(model.count(), 4);

    // The spy has to be in place before the call, since the signal may come while it runs.
    QSignalSpy finished(&model, &PhotoPrivacyModel::copiesFinished);
    model.makeCleanCopies();
    // The copies may all be written before the call returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, 60000));
    EXPECT_FALSE(model.busy());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(model.items().at(i).output, dir.filePath(QStringLiteral("P%1-clean.jpg").arg(i + 1)));
    EXPECT_FALSE(model.items().at(3).output.has_value());
    // One bad photo doesn't stop the batch; it gets an error of its own and the others get their
    // copies.
    EXPECT_TRUE(model.items().at(3).error.has_value());
    // One request for the whole batch, for its first copy, rather than one per photo.
    EXPECT_EQ(revealed, QStringList({dir.filePath(QStringLiteral("P1-clean.jpg"))}));
    // The unreadable photo still lacks its copy.
    EXPECT_TRUE(model.anyWithoutCopy());

    // Three more, cleared while their copies are written: no crash, what was
    // written stays on disk.
    model.clear();
    QStringList more;
    for (int i = 4; i <= 6; ++i)
        more << photoWith(dir.filePath(QStringLiteral("P%1.jpg").arg(i)), {}, i);
    model.addPaths(more);
    model.makeCleanCopies();
    model.clear();
    // The spy still holds the first batch's signal, so 2 means the cleared batch has reported its
    // end too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 2; }, 60000));
    // Copies that end after the clear don't bring their photos back to the list.
    EXPECT_EQ(model.count(), 0);
    EXPECT_FALSE(model.busy());
    int written = 0;
    for (int i = 4; i <= 6; ++i)
        written += QFile::exists(dir.filePath(QStringLiteral("P%1-clean.jpg").arg(i))) ? 1 : 0;
    // How many copies get written before the clear takes hold is a matter of timing, so one to
    // three are accepted.
    EXPECT_GE(written, 1);
    // The handler refers to the local list, so it must go before the list does.
    platform::setRevealHandler({});
}
