/*
 * Runs the real printer on generated pictures: each test writes files to a temporary folder,
 * prints them and compares the prints by distance. A print can be absent, so the tests assert that
 * it has a value before they use it. The limits line up with the thresholds in SimilarModelTest: a
 * copy below 0.15 still counts as alike at strictness 1, and a scene above 0.45 stays apart even
 * at strictness 0.
 */
#include "photos/PixelFeaturePrinter.h"
#include "PhotoFixtures.h"
#include "platform/images/HeifImage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTransform>
#include <gtest/gtest.h>

// The real prints on generated pictures: copies of one scene (re-encoded,
// halved, brightened, stored as HEIC) lie close to it; other scenes far.
TEST(PixelFeaturePrinter, CalibratedOnGeneratedVariants)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage original = PhotoFixtures::scene(1);
    const QString base = dir.filePath(QStringLiteral("original.jpg"));
    // The reference is a JPEG too, so every row compares two files and not a file with the image
    // in memory.
    ASSERT_TRUE(PhotoFixtures::save(original, base, 92));

    // Both limits are checked in every row, so the one a row does not need is set where it cannot
    // matter: -1 as the lower limit for copies, and 3 as the upper limit for other scenes, because
    // the last check already caps the distance at 2.
    struct Case
    {
        const char *what;
        QImage image;
        const char *file;
        // It is -1 for the PNG rows, where no JPEG quality applies.
        int quality;
        float below;
        float above;
    };
    const Case cases[] = {
        {"re-encoded", original, "reencoded.jpg", 60, 0.15f, -1},
        {"as PNG", original, "lossless.png", -1, 0.15f, -1},
        {"halved", original.scaled(320, 240, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), "half.jpg", 85, 0.15f,
         -1},
        {"brightened", PhotoFixtures::brightened(original, 25), "bright.jpg", 85, 0.30f, -1},
        {"other scene 2", PhotoFixtures::scene(2), "other2.jpg", 85, 3, 0.45f},
        {"other scene 3", PhotoFixtures::scene(3), "other3.png", -1, 3, 0.45f},
        {"other scene 4", PhotoFixtures::scene(4), "other4.jpg", 85, 3, 0.45f},
        {"other scene 5", PhotoFixtures::scene(5), "other5.jpg", 85, 3, 0.45f},
    };
    PixelFeaturePrinter printer;
    const std::optional<ImageFeaturePrinter::Print> reference = printer.print(base);
    ASSERT_TRUE(reference.has_value());
    // A print compared with itself must give exactly 0, with no rounding left over.
    EXPECT_EQ(printer.distance(*reference, *reference), 0.0f);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        ASSERT_TRUE(PhotoFixtures::save(c.image, path, c.quality));
        const std::optional<ImageFeaturePrinter::Print> print = printer.print(path);
        ASSERT_TRUE(print.has_value());
        const std::optional<float> d = printer.distance(*reference, *print);
        ASSERT_TRUE(d.has_value());
        EXPECT_LT(*d, c.below);
        EXPECT_GT(*d, c.above);
        EXPECT_LE(*d, 2.0f);
    }
}

// Evenly brightened copies of busy, noisy scenes stay within a burst's reach.
// These scenes once fell apart from their copies: brightening moved their
// colours between histogram bins.
TEST(PixelFeaturePrinter, BrightenedNoisyScenesStayClose)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PixelFeaturePrinter printer;
    for (const int seed : {143, 192, 206, 254}) {
        SCOPED_TRACE(seed);
        const QImage original = PhotoFixtures::noisy(seed, QSize(640, 480));
        const QString a = dir.filePath(QStringLiteral("%1-a.jpg").arg(seed));
        const QString d = dir.filePath(QStringLiteral("%1-d.jpg").arg(seed));
        ASSERT_TRUE(PhotoFixtures::save(original, a, 92));
        ASSERT_TRUE(PhotoFixtures::save(PhotoFixtures::brightened(original, 20), d, 85));
        const auto pa = printer.print(a);
        const auto pd = printer.print(d);
        ASSERT_TRUE(pa.has_value() && pd.has_value());
        // 0.30 is the model's threshold at its starting strictness of 0.5, so these copies would
        // still be grouped by default.
        EXPECT_LT(*printer.distance(*pa, *pd), 0.30f);
    }
}

// HEIC goes through libheif; its size comes from the header.
TEST(PixelFeaturePrinter, ReadsHeic)
{
    QTemporaryDir dir;
    const QImage original = PhotoFixtures::scene(7);
    QByteArray heic;
    ASSERT_TRUE(HeifImage::encode(original, 0.9, heic));
    // The upper-case suffix is part of the test: HEIC must be recognised whatever the case of the
    // name.
    const QString path = dir.filePath(QStringLiteral("copy.HEIC"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(heic);
    // Closing flushes the buffered bytes, so the printer reads a complete file.
    file.close();
    PixelFeaturePrinter printer;
    EXPECT_EQ(printer.pixelSize(path), QSize(640, 480));
    const auto a = printer.print(path);
    // This print comes straight from the image in memory, so the distance measures only what HEIC
    // encoding and decoding changed.
    const auto b = PixelFeaturePrinter::printOf(original);
    ASSERT_TRUE(a.has_value());
    EXPECT_LT(*printer.distance(*a, b), 0.15f);
}

// Files that are not pictures give no print and no size, never a crash.
TEST(PixelFeaturePrinter, UndecodableFiles)
{
    QTemporaryDir dir;
    const QString fake = dir.filePath(QStringLiteral("broken.jpg"));
    QFile file(fake);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(30000, 'x'));
    file.close();
    PixelFeaturePrinter printer;
    // The last two paths are never created, so a missing file is tried with a HEIC suffix as well
    // as an ordinary one.
    for (const QString &path :
         {fake, dir.filePath(QStringLiteral("missing.heic")), dir.filePath(QStringLiteral("gone.png"))}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(printer.print(path).has_value());
        EXPECT_FALSE(printer.pixelSize(path).has_value());
    }
    // Two empty prints have no distance; a 0 here would make undecodable files look identical.
    EXPECT_FALSE(printer.distance({}, {}).has_value());
}
