#include "design/BrandMark.h"
#include "design/DialogRules.h"
#include "design/DitheredGlow.h"
#include "design/Files.h"
#include "design/ScanningClock.h"
#include "design/SoftShadow.h"
#include "design/Symbols.h"
#include "foundation/Defaults.h"
#include "platform/desktop/FileViewer.h"
#include "platform/system/SystemLocations.h"

#include <QFile>
#include <QUrl>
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

} // namespace
