#include "design/BrandMark.h"
#include "design/DialogRules.h"
#include "design/DitheredGlow.h"
#include "design/Files.h"
#include "design/ScanningClock.h"
#include "design/ShortcutText.h"
#include "design/SoftShadow.h"
#include "design/Symbols.h"
#include "foundation/Defaults.h"
#include "platform/desktop/FileViewer.h"
#include "platform/system/SystemLocations.h"

#include <QFile>
#include <QKeySequence>
#include <QPainter>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(DialogRulesTest, BulletListOnlyWhenEveryLineIsABullet)
{
    const QString dot = QStringLiteral("\u00B7 ");
    EXPECT_EQ(DialogRules::bulletLines(dot + "one\n" + dot + "two"), QStringList({"one", "two"}));
    EXPECT_EQ(DialogRules::bulletLines(dot + "one\n\n" + dot + "two\n"), QStringList({"one", "two"}));
    EXPECT_TRUE(DialogRules::bulletLines(dot + "only one").isEmpty());
    EXPECT_TRUE(DialogRules::bulletLines(dot + "one\nplain").isEmpty());
    EXPECT_TRUE(DialogRules::bulletLines(QString()).isEmpty());
}

TEST(DialogRulesTest, ListHeightFollowsContentBetweenFortyFourAndTheCap)
{
    EXPECT_DOUBLE_EQ(DialogRules::listHeight(0, 240), 44);
    EXPECT_DOUBLE_EQ(DialogRules::listHeight(30, 240), 44);
    EXPECT_DOUBLE_EQ(DialogRules::listHeight(120, 240), 120);
    EXPECT_DOUBLE_EQ(DialogRules::listHeight(900, 240), 240);
}

TEST(ScanningClockTest, ElapsedTextInBothLanguages)
{
    const struct
    {
        double seconds;
        const char *en, *zh;
    } rows[] = {
        {0, "0s", "0 秒"},          {42.9, "42s", "42 秒"},      {59.99, "59s", "59 秒"},
        {60, "1m 0s", "1 分 0 秒"}, {125, "2m 5s", "2 分 5 秒"}, {3603, "60m 3s", "60 分 3 秒"},
    };
    for (const auto &row : rows) {
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        EXPECT_EQ(ScanningClock::elapsedText(row.seconds), QString::fromUtf8(row.en));
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
        EXPECT_EQ(ScanningClock::elapsedText(row.seconds), QString::fromUtf8(row.zh));
    }
    Defaults::shared().remove(QStringLiteral("language"));
}

TEST(SymbolsTest, EveryNameDrawsAShippedIcon)
{
    for (const QString &name : Symbols::knownSymbols())
        EXPECT_TRUE(QFile::exists(Symbols::resourcePath(name))) << name.toStdString();
    EXPECT_EQ(Symbols::fileFor(QStringLiteral("trash")), QStringLiteral("trash3"));
    EXPECT_EQ(Symbols::fileFor(QStringLiteral("trash.badge.unknown")), QStringLiteral("trash3"));
    EXPECT_EQ(Symbols::fileFor(QStringLiteral("no-such-symbol")), QStringLiteral("circle"));
}

TEST(FilesTest, RevealHandsTheExactPathToTheFileManager)
{
    QStringList revealed;
    platform::setRevealHandler([&](const QString &path) { revealed << path; });
    Files::reveal(QUrl::fromLocalFile(QStringLiteral("/tmp/some folder/a.txt")));
    // A path as it is: characters that mean something in an address stay.
    Files::revealPath(QStringLiteral("/tmp/50%20off #1?.txt"));
    Files::revealPath(QString());
    platform::setRevealHandler({});
    EXPECT_EQ(revealed,
              QStringList({QStringLiteral("/tmp/some folder/a.txt"), QStringLiteral("/tmp/50%20off #1?.txt")}));

    const QString home = platform::systemHome();
    EXPECT_EQ(Files::tildePath(home + "/Library/Caches/x"), QStringLiteral("~/Library/Caches/x"));
    EXPECT_EQ(Files::tildePath(QStringLiteral("/opt/x")), QStringLiteral("/opt/x"));
}

// A file name may hold line breaks; a label shows each as "⏎" so the whole
// name reads on one line.
TEST(FilesTest, LabelsShowLineBreaksAsASymbol)
{
    const QString home = platform::systemHome();
    const struct
    {
        QString path;
        QString name;
        QString tilde;
    } rows[] = {
        {"/opt/plain.txt", "plain.txt", "/opt/plain.txt"},
        {"/opt/two\nlines.txt", "two\u23CElines.txt", "/opt/two\u23CElines.txt"},
        {"/opt/dos\r\nbreak", "dos\u23CEbreak", "/opt/dos\u23CEbreak"},
        {"/opt/a\rb\u2028c\u2029d", "a\u23CEb\u23CEc\u23CEd", "/opt/a\u23CEb\u23CEc\u23CEd"},
        {home + "/Line\nFolder/f", "f", "~/Line\u23CEFolder/f"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        EXPECT_EQ(Files::lastComponent(row.path), row.name);
        EXPECT_EQ(Files::tildePath(row.path), row.tilde);
    }
}

// A menu entry's shortcut text, from each form an Action holds it in.
TEST(ShortcutTextTest, EveryFormOfAShortcutReadsInThePlatformsWriting)
{
    const auto native = [](const QKeySequence &keys) { return keys.toString(QKeySequence::NativeText); };
    const struct
    {
        const char *name;
        QVariant shortcut;
        QString text;
    } rows[] = {
        {"none", QVariant(), QString()},
        {"portable text", QStringLiteral("Meta+Ctrl+S"), native(QKeySequence(Qt::META | Qt::CTRL | Qt::Key_S))},
        {"key sequence", QVariant::fromValue(QKeySequence(Qt::CTRL | Qt::Key_Comma)),
         native(QKeySequence(Qt::CTRL | Qt::Key_Comma))},
        {"standard key", int(QKeySequence::Quit), native(QKeySequence::keyBindings(QKeySequence::Quit).value(0))},
        {"no standard key", int(QKeySequence::UnknownKey), QString()},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ShortcutText::of(row.shortcut), row.text);
    }
}

TEST(BrandMarkTest, MarkStaysInTheLeftSquare)
{
    const QRectF bounds = BrandMark::path(QRectF(0, 0, 100, 60)).boundingRect();
    EXPECT_GE(bounds.left(), 0);
    EXPECT_LE(bounds.right(), 60.5);
    EXPECT_NEAR(bounds.bottom(), 0.86 * 60, 0.5);
    EXPECT_NEAR(bounds.top(), 0.12 * 60, 0.5);
}

// A faint glow over a wide area steps by one colour level every few dozen
// pixels; undithered those steps show as rings. Along a radius the dithered
// glow never keeps one colour for long.
TEST(DitheredGlow, BreaksUpColourSteps)
{
    const QImage glow =
        DitheredGlow::render(QSize(600, 1), QColor::fromRgbF(0.9f, 0.64f, 0.38f, 0.1f), QPointF(0, 0.5), 480);
    int longest = 0;
    int run = 0;
    for (int x = 1; x < 470; ++x) {
        run = glow.pixel(x, 0) == glow.pixel(x - 1, 0) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LT(longest, 12);
    EXPECT_EQ(qAlpha(glow.pixel(590, 0)), 0);
    EXPECT_GT(qAlpha(glow.pixel(0, 0)), 20);
}

// The shadow under a card reaches past its edge and fades out: dense under
// the shape, thinning past its edge, clear a blur's width away.
TEST(SoftShadow, ReachesPastTheShapeAndFadesOut)
{
    const QImage shadow = SoftShadow::render(QSize(200, 200), QRectF(40, 48, 120, 104), 14, 30, QColor(0, 0, 0, 200));
    const auto alphaAt = [&](int x, int y) { return qAlpha(shadow.pixel(x, y)); };
    EXPECT_GT(alphaAt(100, 100), 150);
    EXPECT_GT(alphaAt(100, 156), alphaAt(100, 166));
    EXPECT_GT(alphaAt(100, 166), 0);
    EXPECT_EQ(alphaAt(100, 199), 0);
    EXPECT_EQ(alphaAt(2, 2), 0);
}

// Shadows of one look share one picture; any other size, shape, radius, blur
// or colour gets its own.
TEST(SoftShadow, ShadowsOfOneLookShareOnePicture)
{
    const auto look = [](QSize size, QRectF shape, double radius, double blur, QColor color) {
        return SoftShadow::render(size, shape, radius, blur, color);
    };
    const QSize size(120, 80);
    const QRectF shape(10, 12, 100, 60);
    const QColor color(0, 0, 0, 90);
    const QImage first = look(size, shape, 12, 10, color);
    EXPECT_EQ(look(size, shape, 12, 10, color).cacheKey(), first.cacheKey());
    const QImage others[] = {look(QSize(121, 80), shape, 12, 10, color),
                             look(size, shape.adjusted(0, 1, 0, 1), 12, 10, color), look(size, shape, 13, 10, color),
                             look(size, shape, 12, 11, color), look(size, shape, 12, 10, QColor(0, 0, 0, 91))};
    for (const QImage &other : others)
        EXPECT_NE(other.cacheKey(), first.cacheKey());
    EXPECT_NE(look(size, shape, 12, 10, QColor(0, 0, 0, 91)), first);
}

// A shadow shown in nine pieces (corners as they are, edges stretched, the
// middle one colour) looks like the shadow made whole, to a level of 1 in
// 255; every size with the same margins shares one small picture, and a shape
// too small for pieces is made whole.
TEST(SoftShadow, NinePiecesShowTheShadowMadeWhole)
{
    struct Look
    {
        QSize size;
        QRectF shape;
        double radius;
        double blur;
    };
    const Look looks[] = {
        {QSize(400, 300), QRectF(30, 33, 340, 240), 18, 30},          // a sheet, moved down
        {QSize(261, 97), QRectF(12.5, 14.25, 236, 70.5), 13.5, 12.5}, // fractional, as at a pixel ratio
        {QSize(500, 200), QRectF(8, 10, 484, 184), 70, 8},            // much rounded
    };
    const QColor color(20, 10, 0, 170);
    for (const Look &look : looks) {
        const SoftShadow::Layout layout = SoftShadow::layoutFor(look.size, look.shape, look.radius, look.blur);
        ASSERT_TRUE(layout.pieces) << look.size.width();
        EXPECT_LT(layout.picture.width() * layout.picture.height(), look.size.width() * look.size.height() / 2);
        const QImage picture = SoftShadow::render(layout.picture, layout.pictureShape, look.radius, look.blur, color);
        QImage shown(look.size, QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        {
            QPainter painter(&shown);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            for (const auto &[source, place] : SoftShadow::piecesOf(layout, look.size))
                painter.drawImage(place, picture, source);
        }
        const QImage whole = SoftShadow::render(look.size, look.shape, look.radius, look.blur, color);
        int worst = 0;
        for (int y = 0; y < look.size.height(); ++y)
            for (int x = 0; x < look.size.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = whole.pixel(x, y);
                worst = std::max({worst, std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                                  std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(worst, 1) << look.size.width() << "x" << look.size.height();

        // Wider and taller by the same margins: the same small picture.
        const QSize larger = look.size + QSize(150, 40);
        const QRectF largerShape(look.shape.topLeft(), look.shape.size() + QSizeF(150, 40));
        const SoftShadow::Layout grown = SoftShadow::layoutFor(larger, largerShape, look.radius, look.blur);
        EXPECT_EQ(grown.picture, layout.picture);
        EXPECT_EQ(SoftShadow::render(grown.picture, grown.pictureShape, look.radius, look.blur, color).cacheKey(),
                  picture.cacheKey());
    }
    EXPECT_FALSE(SoftShadow::layoutFor(QSize(60, 40), QRectF(10, 10, 40, 20), 10, 10).pieces);
}

} // namespace
