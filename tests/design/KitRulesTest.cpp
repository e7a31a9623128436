#include "design/BrandMark.h"
#include "design/DialogRules.h"
#include "design/Files.h"
#include "design/ScanningClock.h"
#include "design/Symbols.h"
#include "foundation/Defaults.h"
#include "platform/FileViewer.h"
#include "platform/SystemLocations.h"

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
    platform::setRevealHandler({});
    EXPECT_EQ(revealed, QStringList({QStringLiteral("/tmp/some folder/a.txt")}));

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

} // namespace
