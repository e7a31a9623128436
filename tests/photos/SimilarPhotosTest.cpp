/*
 * Checks the search for similar photos stage by stage, on sparse files and made-up paths with a
 * fake printer in place of real image analysis. collect() picks the files, group() gathers photos
 * by the distance between their prints, and finish() orders each group and then the groups.
 * analyze() takes folders to a result in one call and reports its progress as texts. The fake
 * printer is told distances, pixel sizes and unreadable photos by base name, and it logs what it
 * was asked to print and compare, so the tests can check the work done as well as the result.
 */
#include "photos/SimilarPhotos.h"
#include "FakePrinter.h"
#include "foundation/Defaults.h"
#include "foundation/Task.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using SimilarPhotos::Group;
using SimilarPhotos::Photo;

// A file of `bytes` bytes (sparse: only its size matters here).
QString makeSized(const QString &path, qint64 bytes)
{
    // QFile creates the file but not the folders above it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.resize(bytes);
    return path;
}

// Sorted, because the order in which a folder is read is not part of what is tested. The extension
// stays, as it decides whether a file is taken.
QStringList names(const QList<Photo> &photos)
{
    QStringList out;
    for (const Photo &photo : photos)
        out << QFileInfo(photo.url).fileName();
    out.sort();
    return out;
}

// Unlike the overload above this keeps the order: the anchor or the keeper comes first, and the
// tests check that.
QStringList names(const Group &group)
{
    QStringList out;
    for (const Photo &photo : group.photos)
        out << QFileInfo(photo.url).completeBaseName();
    return out;
}

// Photos named `names` in that (date) order, with their fake prints.
struct Line
{
    // Both lists run in step: prints[i] belongs to photos[i], and group() is given the two
    // together.
    QList<Photo> photos;
    // Empty where the printer could not read the photo.
    QList<std::optional<ImageFeaturePrinter::Print>> prints;
};
Line line(const QStringList &names, const FakePrinter &printer)
{
    Line out;
    for (const QString &name : names) {
        Photo photo;
        // No such file exists. Grouping works on the prints, and the fake printer knows a photo by
        // its name.
        photo.url = QStringLiteral("/photos/") + name + QStringLiteral(".jpg");
        photo.size = 100000;
        out.photos << photo;
        out.prints << printer.print(photo.url);
    }
    return out;
}

// Padded to four digits, so 7 becomes "p0007" and the names match the pairs in the window test,
// such as "p0000|p0150".
QStringList numbered(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("p%1").arg(i, 4, 10, QLatin1Char('0'));
    return out;
}

} // namespace

// Which files the search takes: size over 20,000 bytes, the ten extensions in
// any case, nothing hidden, nothing inside a package, each file once.
TEST(SimilarPhotosCollect, TakesPictureFilesOnce)
{
    TempHome home;
    const QString root = home.filePath(QStringLiteral("Pictures"));
    struct Case
    {
        const char *file;
        qint64 bytes;
        bool taken;
    };
    // Apart from the first row, which tests the size limit itself, every rejected file has 30,000
    // bytes. Its size can't be the reason, so each row tests only its name or its place.
    const Case cases[] = {
        {"exact.jpg", 20000, false},
        {"over.jpg", 20001, true},
        {"A.JPG", 30000, true},
        {"shot.jpe", 30000, false},
        {"noextension", 30000, false},
        {"notes.txt", 30000, false},
        {"deep/er/still.webp", 30000, true},
        {".hidden.png", 30000, false},
        {".cache/inside.png", 30000, false},
        {"Photos Library.photoslibrary/originals/x.heic", 30000, false},
    };
    QStringList expected;
    for (const Case &c : cases) {
        makeSized(root + u'/' + QString::fromUtf8(c.file), c.bytes);
        // Only the file name is compared, so "deep/er/still.webp" is expected as "still.webp".
        if (c.taken)
            expected << QFileInfo(QString::fromUtf8(c.file)).fileName();
    }
    expected.sort();
    // The same folder twice, and once more through a link to it.
    ASSERT_TRUE(QFile::link(root, home.filePath(QStringLiteral("Linked"))));
    // A folder that doesn't exist adds nothing and doesn't stop the others from being read.
    const QList<Photo> photos = SimilarPhotos::collect(
        {root, root, home.filePath(QStringLiteral("Linked")), home.filePath(QStringLiteral("Missing"))});
    EXPECT_EQ(names(photos), expected);
    for (const Photo &photo : photos) {
        // The fields that later stages or the user fill are still at their defaults here; finish()
        // sets the pixel size. The snapshot is the exception and is already taken when the file is
        // collected.
        EXPECT_FALSE(photo.selected);
        EXPECT_FALSE(photo.pixels.has_value());
        EXPECT_EQ(photo.distance, 0.0f);
        EXPECT_TRUE(photo.snapshot.has_value());
    }
}

TEST(SimilarPhotosCollect, StopsAtFourThousand)
{
    TempHome home;
    // 6,000 files in two folders of 3,000. The limit holds for the whole search: counted for each
    // folder it would let all of them through.
    for (const char *root : {"One", "Two"}) {
        for (int i = 0; i < 3000; ++i)
            makeSized(home.filePath(QStringLiteral("%1/%2.png").arg(QString::fromLatin1(root)).arg(i)), 20001);
    }
    FakePrinter printer;
    const SimilarPhotos::Result result = SimilarPhotos::analyze(
        {home.filePath(QStringLiteral("One")), home.filePath(QStringLiteral("Two"))}, 0.3f, {}, printer);
    EXPECT_EQ(result.photoCount, 4000);
    // The limit applies before the costly step, so no print is made for a photo that is then left
    // out.
    EXPECT_EQ(printer.printed().size(), 4000);
}

TEST(SimilarPhotosCollect, CancelledSearchFindsNothing)
{
    TempHome home;
    makeSized(home.filePath(QStringLiteral("Pictures/a.jpg")), 30000);
    Task::Token token;
    token.cancel();
    // analyze() takes no token, so the cancellation reaches it through this scope, which has to
    // stay alive during the call.
    Task::Scope scope(token);
    FakePrinter printer;
    const SimilarPhotos::Result result =
        SimilarPhotos::analyze({home.filePath(QStringLiteral("Pictures"))}, 0.3f, {}, printer);
    EXPECT_TRUE(result.groups.isEmpty());
    // The one file is large enough and would count in a search that was not cancelled.
    EXPECT_EQ(result.photoCount, 0);
}

// Status texts before photos 1, 6, 11, … and once after the last print, in
// both languages; with nothing to analyse only the comparing text.
TEST(SimilarPhotosAnalyze, StatusTexts)
{
    struct Case
    {
        const char *language;
        int photos;
        QStringList texts;
    };
    // A text comes before every fifth photo, counted from the first: 12 photos give 1, 6 and 11.
    // With 6 photos the last one falls on a step and is still announced.
    const Case cases[] = {
        {"en",
         12,
         {QStringLiteral("Analyzing photo 1 of 12"), QStringLiteral("Analyzing photo 6 of 12"),
          QStringLiteral("Analyzing photo 11 of 12"), QStringLiteral("Comparing similarity…")}},
        {"zh",
         6,
         {QStringLiteral("正在分析第 1 / 6 张照片"), QStringLiteral("正在分析第 6 / 6 张照片"),
          QStringLiteral("正在比对相似度…")}},
        {"en", 0, {QStringLiteral("Comparing similarity…")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.photos);
        TempHome home;
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.language));
        for (int i = 0; i < c.photos; ++i)
            makeSized(home.filePath(QStringLiteral("Pictures/%1.jpg").arg(i)), 30000);
        FakePrinter printer;
        QStringList texts;
        const SimilarPhotos::Result result = SimilarPhotos::analyze(
            {home.filePath(QStringLiteral("Pictures"))}, 0.3f, [&](const QString &text) { texts << text; }, printer);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(result.photoCount, c.photos);
    }
}

// A photo whose print fails is in no group but still counted.
TEST(SimilarPhotosAnalyze, UnreadablePhotoCountsButStaysOut)
{
    TempHome home;
    for (const char *name : {"a", "b", "c"})
        makeSized(home.filePath(QStringLiteral("Pictures/%1.jpg").arg(QString::fromLatin1(name))), 30000);
    FakePrinter printer;
    printer.setDistance(QStringLiteral("a"), QStringLiteral("b"), 0.1f);
    printer.setDistance(QStringLiteral("a"), QStringLiteral("c"), 0.1f);
    // "c" is as near to "a" as "b" is and would make a group of three if it could be read. The
    // group of two below is therefore due to the failed print alone.
    printer.setUnreadable(QStringLiteral("c"));
    const SimilarPhotos::Result result =
        SimilarPhotos::analyze({home.filePath(QStringLiteral("Pictures"))}, 0.3f, {}, printer);
    EXPECT_EQ(result.photoCount, 3);
    ASSERT_EQ(result.groups.size(), 1);
    EXPECT_EQ(result.groups.first().photos.size(), 2);
}

// Anchor grouping: strictly below the threshold, members compared with the
// anchor only, a member never anchors or joins again.
TEST(SimilarPhotosGroup, AnchorRules)
{
    struct Case
    {
        const char *what;
        QList<std::tuple<QString, QString, float>> distances;
        QList<QStringList> groups;
    };
    const QString a = QStringLiteral("a"), b = QStringLiteral("b"), c = QStringLiteral("c");
    // In the fourth row "a" takes "b", "c" is compared with "a" alone and misses, and "b" can't
    // anchor since it is already a member, so "c" stays out. In the last row "a" finds nobody,
    // which leaves "b" free to anchor "c".
    const Case cases[] = {
        {"distance equal to the threshold", {{a, b, 0.3f}}, {}},
        {"just below", {{a, b, 0.29f}}, {{a, b}}},
        {"B and C near A, far from each other", {{a, b, 0.1f}, {a, c, 0.2f}}, {{a, b, c}}},
        {"C near B only", {{a, b, 0.1f}, {b, c, 0.1f}}, {{a, b}}},
        {"C near B only, A far from both", {{b, c, 0.1f}}, {{b, c}}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        FakePrinter printer;
        // Pairs that are not listed count as too far apart, so a row names only the distances that
        // matter.
        for (const auto &[x, y, d] : test.distances)
            printer.setDistance(x, y, d);
        const Line photos = line({a, b, c}, printer);
        const QList<Group> groups = SimilarPhotos::group(photos.photos, photos.prints, 0.3f, printer);
        QList<QStringList> got;
        for (const Group &group : groups)
            got << names(group);
        EXPECT_EQ(got, test.groups);
    }
}

// Up to 1,500 photos every pair is compared; above, each photo meets the
// next 150 only.
TEST(SimilarPhotosGroup, ComparisonWindow)
{
    struct Case
    {
        int count;
        QString pair;
        bool compared;
    };
    // With 1,501 photos the window applies: 0 meets 150 but not 151, and at the far end 1350 meets
    // 1500 (150 apart) while 1349 does not (151 apart). With 1,500 even the first and the last are
    // compared.
    const Case cases[] = {
        {1500, QStringLiteral("p0000|p1499"), true},  {1501, QStringLiteral("p0000|p0150"), true},
        {1501, QStringLiteral("p0000|p0151"), false}, {1501, QStringLiteral("p1350|p1500"), true},
        {1501, QStringLiteral("p1349|p1500"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pair.toStdString());
        FakePrinter printer;
        const Line photos = line(numbered(c.count), printer);
        // The groups are ignored and only the log of compared pairs counts. No distance is set, so
        // no group forms and no photo is skipped as a member, which would take pairs out of the
        // log.
        SimilarPhotos::group(photos.photos, photos.prints, 0.3f, printer);
        EXPECT_EQ(printer.compared().contains(c.pair), c.compared);
    }
}

// The keeper is the largest picture, then the largest file; an unreadable
// size sorts last. Groups come by what they free, the keeper not counted.
TEST(SimilarPhotosFinish, KeeperFirstAndGroupsBySaving)
{
    FakePrinter printer;
    // "wide" and "tall" both have 4032 x 3024 = 12,192,768 pixels, so the file size decides and
    // "tall" wins with 3,000,000 bytes against 2,000,000.
    printer.setPixels(QStringLiteral("wide"), QSize(4032, 3024));
    printer.setPixels(QStringLiteral("tall"), QSize(3024, 4032));
    printer.setPixels(QStringLiteral("small"), QSize(640, 480));
    const auto photo = [](const QString &name, qint64 size) {
        Photo p;
        p.url = QStringLiteral("/photos/") + name + QStringLiteral(".jpg");
        p.size = size;
        return p;
    };
    Group first;
    first.photos = {photo(QStringLiteral("unknown"), 9000000), photo(QStringLiteral("small"), 1000),
                    photo(QStringLiteral("wide"), 2000000), photo(QStringLiteral("tall"), 3000000)};
    Group second;
    // Neither photo has a known pixel size and both files are equally large, so they keep the
    // order in which they were given.
    second.photos = {photo(QStringLiteral("x"), 12000000), photo(QStringLiteral("y"), 12000000)};
    QList<Group> groups = {first, second};
    SimilarPhotos::finish(groups, printer);
    ASSERT_EQ(groups.size(), 2);
    // 12,000,000 bytes to free come before 11,001,000.
    EXPECT_EQ(names(groups.at(0)), QStringList({QStringLiteral("x"), QStringLiteral("y")}));
    // "unknown" comes last although its file of 9,000,000 bytes is the largest, as the pixel size
    // is compared first.
    EXPECT_EQ(names(groups.at(1)), QStringList({QStringLiteral("tall"), QStringLiteral("wide"), QStringLiteral("small"),
                                                QStringLiteral("unknown")}));
    EXPECT_EQ(groups.at(1).photos.first().pixels, QSizeF(3024, 4032));
    EXPECT_FALSE(groups.at(1).photos.last().pixels.has_value());
    // The whole group has 14,001,000 bytes. Without the keeper's 3,000,000 that leaves 11,001,000.
    EXPECT_EQ(groups.at(1).saving(), 2000000 + 1000 + 9000000);
}
