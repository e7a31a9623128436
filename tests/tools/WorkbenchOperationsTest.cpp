/*
 * Runs the workbench's image, PDF, rename and ZIP operations on real files and checks the results
 * on disk. A test makes its inputs under a temporary home, passes them to `build`, and then reads
 * the outputs from `preview`, which the fixture shares between its helpers. `build` returns an
 * empty string on success and the failure message otherwise, so one comparison covers both
 * outcomes. A failed build leaves `preview` as it was, so outputs may be read only after a build
 * that succeeded. Most tests are tables whose rows run one after another in the same fixture.
 */
#include "WorkbenchFixtures.h"
#include "foundation/Defaults.h"
#include "support/TempHome.h"
#include "tools/FileWorkbench.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace WorkbenchFixtures;

namespace {

// Members are destroyed in reverse order, so the preview goes first, then its folder, then the
// home with the inputs.
class WorkbenchOperationsTest : public ::testing::Test
{
protected:
    // The tests compare messages and details word for word in English, so the language is fixed
    // here. The members are constructed before this body runs, so `home` already exists when the
    // setting is written.
    WorkbenchOperationsTest() { Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en")); }

    // Builds a preview of `inputs`; its failure text when it fails.
    QString build(const QStringList &inputs, const WorkbenchOptions &options)
    {
        // Taken before the call so that the failure branch can tell a leftover folder from those
        // that earlier successful builds of the same test left in `root`.
        const QStringList before = namesIn(root.path());
        try {
            // The assignment happens only if nothing is thrown, so after a failure `preview` still
            // describes the last build that worked.
            preview = FileWorkbench::buildPreview(urls(inputs), options, root.path());
            return {};
        } catch (const WorkbenchFailure &failure) {
            // An EXPECT rather than an ASSERT: an ASSERT returns without a value, which does not
            // compile in a function that returns a string.
            EXPECT_EQ(namesIn(root.path()), before) << "a failed preview leaves its folder";
            return failure.message();
        }
    }
    QStringList outputNames() const
    {
        QStringList names;
        for (const WorkbenchOutput &output : preview.outputs)
            names << QFileInfo(output.url.toLocalFile()).fileName();
        return names;
    }
    QStringList details() const
    {
        QStringList list;
        for (const WorkbenchOutput &output : preview.outputs)
            list << output.detail;
        return list;
    }

    // Changes only the operation. Options left entirely at their defaults make JPEG images, which
    // the image tests rely on.
    static WorkbenchOptions with(WorkbenchOperation operation)
    {
        WorkbenchOptions options;
        options.operation = operation;
        return options;
    }

    TempHome home;
    // Previews are built in here, apart from the inputs, so `build` can look for leftovers without
    // seeing the source files.
    QTemporaryDir root;
    WorkbenchPreview preview;
};

} // namespace

// One factor scales both sides: 4000 × 3000 with an edge of 1920 is scaled by 0.48, which gives
// 1920 × 1440. The 1000 × 500 image is already under 1920 and keeps its size, and an edge of 0
// sets no limit.
TEST_F(WorkbenchOperationsTest, ImagesShrinkToTheLongestEdgeAndNeverGrow)
{
    const QString large = makeImage(home.filePath(QStringLiteral("large.jpg")), {4000, 3000}, "jpeg");
    const QString wide = makeImage(home.filePath(QStringLiteral("wide.png")), {1000, 500}, "png");
    struct Case
    {
        QString input;
        int maxEdge;
        QSize size;
    };
    const Case cases[] = {
        {large, 1920, {1920, 1440}},
        {wide, 1920, {1000, 500}},
        {large, 0, {4000, 3000}},
        {wide, 640, {640, 320}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(QString::number(row.maxEdge).toStdString() + " " + row.input.toStdString());
        WorkbenchOptions options;
        options.maxEdge = row.maxEdge;
        ASSERT_EQ(build({row.input}, options), QString());
        // Stops the test here if the count is wrong, since `first()` must not be called on an
        // empty list.
        ASSERT_EQ(preview.outputs.size(), 1);
        const QString output = preview.outputs.first().url.toLocalFile();
        EXPECT_EQ(QImageReader(output).size(), row.size);
        EXPECT_EQ(QImageReader(output).format(), "jpeg");
        EXPECT_EQ(preview.outputs.first().detail,
                  QStringLiteral("%1 × %2").arg(row.size.width()).arg(row.size.height()));
        // Both totals are compared with sizes on disk: `bytes` with the written output,
        // `inputBytes` with the untouched source.
        EXPECT_EQ(preview.outputs.first().bytes, QFileInfo(output).size());
        EXPECT_EQ(preview.inputBytes, QFileInfo(row.input).size());
    }
}

TEST_F(WorkbenchOperationsTest, TransparencyBecomesWhiteInJpegAndStaysInPng)
{
    // The pixels are fully transparent and their colour channels are zero, so merely dropping the
    // alpha would turn the JPEG black instead of white.
    const QString clear = makeImage(home.filePath(QStringLiteral("clear.png")), {40, 30}, "png", 0x00000000);
    struct Case
    {
        const char *format;
        const char *name;
        QRgb pixel;
    };
    // The format "jpeg" gives the extension `.jpg`, and the extension of the input is replaced,
    // not kept.
    const Case cases[] = {
        {"jpeg", "01-clear.jpg", qRgb(255, 255, 255)},
        {"png", "01-clear.png", qRgba(0, 0, 0, 0)},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.format);
        WorkbenchOptions options;
        options.format = QString::fromLatin1(row.format);
        ASSERT_EQ(build({clear}, options), QString());
        EXPECT_EQ(outputNames(), QStringList{QString::fromLatin1(row.name)});
        const QImage image(preview.outputs.first().url.toLocalFile());
        // The centre of the 40 × 30 image. JPEG is lossy, so the checks below allow a difference
        // of 2 per channel.
        const QRgb pixel = image.pixel(20, 15);
        EXPECT_NEAR(qAlpha(pixel), qAlpha(row.pixel), 2);
        EXPECT_NEAR(qRed(pixel), qRed(row.pixel), 2);
    }
}

TEST_F(WorkbenchOperationsTest, ShrunkTwoColourImagesKeepTheirColours)
{
    // A two-colour picture is stored with one bit per pixel and a palette:
    // red on the left half, green on the right.
    QImage twoColours(QSize(2000, 1000), QImage::Format_Mono);
    // Index 0 is green and index 1 is red. The fill makes the whole picture green, and the loop
    // then sets the left half to red.
    twoColours.setColorTable({qRgb(0, 160, 0), qRgb(220, 0, 0)});
    twoColours.fill(0);
    for (int y = 0; y < twoColours.height(); ++y)
        for (int x = 0; x < twoColours.width() / 2; ++x)
            twoColours.setPixel(x, y, 1);
    const QString input = home.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(twoColours.save(input, "png"));
    // Confirms that the file really came back with one bit per pixel. If it had been saved in a
    // deeper format, the test would pass without touching the palette case.
    ASSERT_EQ(QImageReader(input).imageFormat(), QImage::Format_Mono);
    for (const char *format : {"jpeg", "png"}) {
        SCOPED_TRACE(format);
        WorkbenchOptions options;
        options.format = QString::fromLatin1(format);
        options.maxEdge = 640;
        ASSERT_EQ(build({input}, options), QString());
        const QImage image(preview.outputs.first().url.toLocalFile());
        ASSERT_EQ(image.size(), QSize(640, 320));
        // The sample points lie at a quarter and three quarters of the 640 width, far from the
        // border at 320, where scaling and JPEG compression mix the two colours. The tolerance of
        // 12 covers what JPEG loses in flat areas.
        const QRgb left = image.pixel(160, 160);
        const QRgb right = image.pixel(480, 160);
        EXPECT_NEAR(qRed(left), 220, 12);
        EXPECT_NEAR(qGreen(left), 0, 12);
        EXPECT_NEAR(qRed(right), 0, 12);
        EXPECT_NEAR(qGreen(right), 160, 12);
    }
}

TEST_F(WorkbenchOperationsTest, ImageNamesSettingsAndRefusals)
{
    // Each é takes 2 bytes in UTF-8, so this name is 184 bytes long. It fits on disk, yet its 90
    // characters exceed the 80 that an output name keeps.
    const QString longName = QString(90, QChar(u'é')) + QStringLiteral(".png");
    const QString picture = makeImage(home.filePath(longName), {20, 10}, "png");
    const QString notes = home.makeFile(QStringLiteral("notes.txt"), 20);
    struct Case
    {
        const char *name;
        QStringList inputs;
        WorkbenchOptions options;
        // Empty when the build must succeed.
        QString failure;
    };
    WorkbenchOptions bmp, quality, edge, heic;
    bmp.format = QStringLiteral("bmp");
    // The values sit just outside the limits: 0.05 is below the lowest quality of 0.1, and 10001
    // is one above the largest edge.
    quality.quality = 0.05;
    edge.maxEdge = 10001;
    heic.format = QStringLiteral("heic");
    const QString invalid = QStringLiteral("Invalid image settings");
    // The heic row is the only one that succeeds, so the checks after the loop read its output. In
    // the "not an image" row a valid picture comes first, which shows that one bad input refuses
    // the whole batch and that the message names the bad file.
    const Case cases[] = {
        {"unknown format", {picture}, bmp, invalid},
        {"quality below 0.1", {picture}, quality, invalid},
        {"edge above 10000", {picture}, edge, invalid},
        {"not an image",
         {picture, notes},
         {},
         QStringLiteral("Use single-frame images under 64 MB and 40 MP: notes.txt")},
        {"heic", {picture}, heic, {}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(build(row.inputs, row.options), row.failure);
    }
    // The last build made a HEIC image named by the first 80 characters.
    EXPECT_EQ(outputNames(), QStringList{QStringLiteral("01-") + QString(80, QChar(u'é')) + QStringLiteral(".heic")});
    EXPECT_GT(preview.outputs.first().bytes, 0);

    // A HEIC picture reads back (through libheif) at its size.
    const QString heicCopy = home.filePath(QStringLiteral("copy.heic"));
    // The copy gets a short name of its own outside the preview folder, and the next output is
    // named after it.
    ASSERT_TRUE(QFile::copy(preview.outputs.first().url.toLocalFile(), heicCopy));
    ASSERT_EQ(build({heicCopy}, {}), QString());
    EXPECT_EQ(outputNames(), QStringList{QStringLiteral("01-copy.jpg")});
    EXPECT_EQ(details(), QStringList{QStringLiteral("20 × 10")});
}

// A name within 80 characters can still be too long for a file once the
// number and extension join it (an emoji with a skin tone takes 8 bytes): it
// is cut at a character so that the copy is made.
TEST_F(WorkbenchOperationsTest, ImageNamesAreCutToFitAFileName)
{
    // Each emoji with its skin tone is two code points, 8 bytes in UTF-8 but 4 units in a QString,
    // so the 31 of them make 248 bytes and 124 units.
    QString thumbs;
    for (int i = 0; i < 31; ++i)
        thumbs += QString::fromUtf8("👍🏽");
    // With "ab.png" the input name is 254 bytes, just inside the limit of 255. The outputs lose
    // the "ab", because "01-", 248 bytes of emoji, one more letter and ".jpg" would already make
    // 256.
    const QString picture = makeImage(home.filePath(thumbs + QStringLiteral("ab.png")), {12, 8}, "png");
    struct Case
    {
        const char *format;
        int kept; // of the 31 emoji
        const char *extension;
    };
    // For jpeg and png, 3 + 248 + 4 is exactly 255 bytes, so all the emoji stay. For heic, 3 + 248
    // + 5 is 256, so the last emoji goes together with its skin tone, leaving 3 + 240 + 5 = 248.
    const Case cases[] = {{"jpeg", 31, ".jpg"}, {"png", 31, ".png"}, {"heic", 30, ".heic"}};
    for (const Case &row : cases) {
        SCOPED_TRACE(row.format);
        WorkbenchOptions options;
        options.format = QString::fromLatin1(row.format);
        ASSERT_EQ(build({picture}, options), QString());
        // `left` counts QString units, not emoji: keeping 30 of 31 means 30 * 124 / 31 = 120
        // units.
        EXPECT_EQ(outputNames(), QStringList{QStringLiteral("01-") + thumbs.left(row.kept * thumbs.size() / 31)
                                             + QString::fromLatin1(row.extension)});
        // Measured in UTF-8 because the file system limits the bytes of a name, not its
        // characters.
        EXPECT_LE(outputNames().value(0).toUtf8().size(), 255);
    }
}

TEST_F(WorkbenchOperationsTest, PdfMergeSplitAndExtract)
{
    const QString seven = makePdf(home.filePath(QStringLiteral("seven.pdf")), 7);
    const QString three = makePdf(home.filePath(QStringLiteral("three.pdf")), 3);
    const QString big = makePdf(home.filePath(QStringLiteral("big.pdf")), 300);
    const QString locked = makeEncryptedPdf(home.filePath(QStringLiteral("locked.pdf")));
    const QString form = makeFormPdf(home.filePath(QStringLiteral("form.pdf")));
    WorkbenchOptions merge = with(WorkbenchOperation::mergePDF);
    // By default a split writes one file per page. Turning `eachPage` off, as `extract` does, puts
    // the chosen pages into a single PDF.
    WorkbenchOptions each = with(WorkbenchOperation::splitPDF);
    WorkbenchOptions extract = each;
    extract.eachPage = false;
    WorkbenchOptions someEach = each;
    // Out of order on purpose: the outputs follow the order as typed, and each is named after its
    // page number in the source.
    someEach.pages = QStringLiteral("5,1-2");
    struct Case
    {
        const char *name;
        QStringList inputs;
        WorkbenchOptions options;
        QString failure;
        QStringList outputs;
        QList<int> pages;
    };
    // The limits differ by operation. Four files of 300 pages make 1200 and exceed the 1,000
    // allowed in a batch, and 300 single pages exceed the 200 allowed for a split, yet the same
    // 300 pages may be extracted because they become one file.
    const Case cases[] = {
        {"merge in list order", {seven, three}, merge, {}, {"Pemmo-Merged.pdf"}, {10}},
        {"merge an encrypted one",
         {seven, locked},
         merge,
         QStringLiteral("Invalid or encrypted PDF: locked.pdf"),
         {},
         {}},
        {"merge a form",
         {form},
         merge,
         QStringLiteral("PDFs with forms or signature widgets must be handled in their original app"),
         {},
         {}},
        {"merge beyond 1000 pages", {big, big, big, big}, merge, QStringLiteral("Up to 1,000 pages per batch"), {}, {}},
        {"split two", {seven, three}, each, QStringLiteral("Select one PDF to split"), {}, {}},
        {"split some pages", {seven}, someEach, {}, {"Page-0005.pdf", "Page-0001.pdf", "Page-0002.pdf"}, {1, 1, 1}},
        {"split 300 pages each", {big}, each, QStringLiteral("Split up to 200 individual pages per batch"), {}, {}},
        {"extract 300 pages", {big}, extract, {}, {"Pemmo-Extracted.pdf"}, {300}},
        {"split a text file",
         {home.makeFile(QStringLiteral("x.pdf"), 5)},
         each,
         QStringLiteral("Invalid or encrypted PDF: x.pdf"),
         {},
         {}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(build(row.inputs, row.options), row.failure);
        // After an expected failure `preview` still holds the result of an earlier row, so there
        // is nothing of this row to compare.
        if (!row.failure.isEmpty())
            continue;
        EXPECT_EQ(outputNames(), row.outputs);
        QList<int> pages;
        for (const WorkbenchOutput &output : preview.outputs)
            pages << pageCount(output.url.toLocalFile());
        EXPECT_EQ(pages, row.pages);
        EXPECT_EQ(preview.outputs.first().detail, row.pages.first() == 1
                                                      ? QStringLiteral("1 page")
                                                      : QStringLiteral("%1 pages").arg(row.pages.first()));
    }
}

TEST_F(WorkbenchOperationsTest, RenamedCopiesAreNumberedInListOrder)
{
    const QString photo = home.makeFile(QStringLiteral("a.JPG"), 3);
    const QString notes = home.makeFile(QStringLiteral("notes"), 4);
    home.makeFile(QStringLiteral("album.d/inner.txt"), 5);
    const QString album = home.filePath(QStringLiteral("album.d"));
    struct Case
    {
        int start;
        QStringList inputs;
        QStringList names;
    };
    // Numbers are padded to at least three digits and grow when they need more. Only the start is
    // limited, so the second file after 999999 becomes 1000000. The extension keeps its case, a
    // name without one stays without, and a folder's ".d" is treated like an extension.
    const Case cases[] = {
        {9, {photo, notes}, {"Trip-009.JPG", "Trip-010"}},
        {999999, {photo, notes}, {"Trip-999999.JPG", "Trip-1000000"}},
        {0, {album}, {"Trip-000.d"}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.start);
        WorkbenchOptions options = with(WorkbenchOperation::rename);
        // The surrounding spaces are trimmed, as the expected names show.
        options.prefix = QStringLiteral(" Trip ");
        options.start = row.start;
        ASSERT_EQ(build(row.inputs, options), QString());
        EXPECT_EQ(outputNames(), row.names);
    }
    // These checks read the preview of the last row, so the album row has to stay at the end of
    // the table.
    EXPECT_EQ(details(), QStringList{QStringLiteral("album.d → Trip-000.d")});
    EXPECT_EQ(preview.outputs.first().bytes, 5); // a folder measures what it holds
    // The source folder is still in place: renaming works on copies.
    EXPECT_TRUE(QFileInfo::exists(album + QStringLiteral("/inner.txt")));

    WorkbenchOptions tooFar = with(WorkbenchOperation::rename);
    // One above the highest start that the table accepts.
    tooFar.start = 1000000;
    EXPECT_EQ(build({photo}, tooFar), QStringLiteral("Start number must be 0–999999"));
}

TEST_F(WorkbenchOperationsTest, ZipNamesDuplicatesWithoutRegardToCase)
{
    const QString first = home.makeFile(QStringLiteral("one/Photo.jpg"), 10);
    const QString second = home.makeFile(QStringLiteral("two/photo.JPG"), 20);
    const QString third = home.makeFile(QStringLiteral("three/PHOTO.jpg"), 30);
    // Gives the folder "one" a nested level. That folder is zipped as a whole although its
    // Photo.jpg is also an input of its own.
    home.makeFile(QStringLiteral("one/sub/deeper.txt"), 7);
    ASSERT_EQ(build({first, second, third, home.filePath(QStringLiteral("one"))}, with(WorkbenchOperation::zip)),
              QString());
    EXPECT_EQ(outputNames(), QStringList{QStringLiteral("Pemmo-Files.zip")});
    // Counts the four inputs, not the seven members that the archive lists below.
    EXPECT_EQ(details(), QStringList{QStringLiteral("4 entries")});
    QStringList entries = zipEntries(preview.outputs.first().url.toLocalFile());
    // The test does not depend on the order inside the archive. Sorting is by character code, so
    // digits come before capitals and capitals before small letters.
    entries.sort();
    EXPECT_EQ(entries, (QStringList{"2-photo.JPG", "3-PHOTO.jpg", "Photo.jpg", "one/", "one/Photo.jpg", "one/sub/",
                                    "one/sub/deeper.txt"}));
    // Nothing but the archive may remain in the preview folder, so working copies would show up
    // here.
    EXPECT_EQ(namesIn(preview.directory.toLocalFile()), QStringList{QStringLiteral("Pemmo-Files.zip")});
}
