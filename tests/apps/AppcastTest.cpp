/*
 * Checks the reading of an update feed and the choice of items that suit a system. parse() turns
 * the bytes into items in feed order, and isEligible() then judges one item against a system
 * version. The parsing tests build their feeds as text through feed(), while the eligibility test
 * changes fields of an item directly, so a fault in one half does not hide in the other.
 */
#include "apps/Appcast.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

// A feed whose prefix "sparkle:" is used without being declared, as many are.
QByteArray feed(const QByteArray &items)
{
    // The text goes directly into the channel, so a caller can also place elements outside any
    // item. The truncation check below searches for the closing channel tag written here.
    return "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>App</title>" + items + "</channel></rss>";
}

// The baseline passes the check with only a version set, so each eligibility case can blame its
// result on the one field it changes.
Appcast::Item eligibleItem()
{
    Appcast::Item item;
    item.version = QStringLiteral("2.0");
    return item;
}

} // namespace

// sparkle:version fills the build and sparkle:shortVersionString the version; with no short
// version the build stands in for both. Whichever source comes later in the document wins, be it
// attribute or element: build 7 followed by an enclosure with 8 gives 8 and 8.
TEST(AppcastTest, ReadsVersionsFromEnclosuresAndElements)
{
    struct Case
    {
        const char *name;
        QByteArray items;
        QString version;
        // Empty when the feed names no build; a short version is not copied into it.
        QString build;
    };
    const QList<Case> cases = {
        {"enclosure short version and build",
         R"(<item><enclosure url="x" sparkle:version="120" sparkle:shortVersionString="1.2"/></item>)", "1.2", "120"},
        {"build alone stands for the version", R"(<item><enclosure url="x" sparkle:version="120"/></item>)", "120",
         "120"},
        {"element after the enclosure overrides it",
         R"(<item><enclosure sparkle:shortVersionString="1.2"/><sparkle:shortVersionString>1.3</sparkle:shortVersionString></item>)",
         "1.3", ""},
        {"enclosure after the element overrides it",
         R"(<item><sparkle:version>7</sparkle:version><enclosure sparkle:version="8"/></item>)", "8", "8"},
        {"text trimmed", "<item><sparkle:shortVersionString>\n   3.4.1 \n</sparkle:shortVersionString></item>", "3.4.1",
         ""},
        {"CDATA is not read", "<item><sparkle:version><![CDATA[9.9]]></sparkle:version></item>", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Appcast::Item> items = Appcast::parse(feed(c.items));
        // An item without a readable version, as in the CDATA case, is still returned. Leaving it
        // out is the work of isEligible(), not of the parser.
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0].version, c.version);
        EXPECT_EQ(items[0].build, c.build);
    }
}

TEST(AppcastTest, KeepsOrderFieldsAndItemsFinishedBeforeAnError)
{
    // The 99 stands in the channel, outside any item, and must not leak into the first item, which
    // is expected to read 1.
    const QByteArray data = feed(R"(<sparkle:version>99</sparkle:version>
        <item><sparkle:version>1</sparkle:version><sparkle:channel>beta</sparkle:channel>
          <sparkle:minimumSystemVersion>13.0</sparkle:minimumSystemVersion>
          <sparkle:hardwareRequirements>arm64</sparkle:hardwareRequirements></item>
        <item><enclosure sparkle:minimumSystemVersion="12"/><sparkle:version>2</sparkle:version></item>)");
    const QList<Appcast::Item> items = Appcast::parse(data);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].version, "1");
    EXPECT_EQ(items[0].channel, QString("beta"));
    EXPECT_EQ(items[0].minimumSystem, QString("13.0"));
    EXPECT_EQ(items[0].hardware, QString("arm64"));
    EXPECT_EQ(items[1].version, "2");
    EXPECT_EQ(items[1].minimumSystem, QString("12"));
    // Unset rather than "beta": nothing carries over from the item before.
    EXPECT_FALSE(items[1].channel.has_value());

    // Cut inside the third item: the two finished ones stay.
    const QByteArray truncated = data.left(data.lastIndexOf("</channel>")) + "<item><sparkle:version>3</spark";
    EXPECT_EQ(Appcast::parse(truncated).size(), 2);
    // Input that is no XML gives the same empty list as a valid feed without items, so a caller
    // cannot tell the two apart.
    EXPECT_TRUE(Appcast::parse("not xml at all").isEmpty());
    EXPECT_TRUE(Appcast::parse(feed("")).isEmpty());
}

// All cases are judged against 14.5.0. A minimum of 14.5 counts as equal and passes, 14.6 and 15
// do not. An empty channel, minimum or hardware string counts as no demand, and a hardware list
// passes when it names arm64 in either case.
TEST(AppcastTest, Eligibility)
{
    struct Case
    {
        const char *name;
        std::function<void(Appcast::Item &)> change;
        bool eligible;
    };
    const QList<Case> cases = {
        {"plain release", [](Appcast::Item &) {}, true},
        {"no version", [](Appcast::Item &i) { i.version.clear(); }, false},
        {"beta channel", [](Appcast::Item &i) { i.channel = "beta"; }, false},
        {"empty channel", [](Appcast::Item &i) { i.channel = ""; }, true},
        {"release candidate words", [](Appcast::Item &i) { i.version = "2.0 RC 1"; }, false},
        {"preview word", [](Appcast::Item &i) { i.version = "3.0-Preview"; }, false},
        {"minimum above the system", [](Appcast::Item &i) { i.minimumSystem = "14.6"; }, false},
        {"minimum equal, short form", [](Appcast::Item &i) { i.minimumSystem = "14.5"; }, true},
        {"minimum equal", [](Appcast::Item &i) { i.minimumSystem = "14.5.0"; }, true},
        {"next major", [](Appcast::Item &i) { i.minimumSystem = "15"; }, false},
        {"empty minimum", [](Appcast::Item &i) { i.minimumSystem = ""; }, true},
        {"arm64", [](Appcast::Item &i) { i.hardware = "arm64"; }, true},
        {"both architectures", [](Appcast::Item &i) { i.hardware = "ARM64,x86_64"; }, true},
        {"Intel only", [](Appcast::Item &i) { i.hardware = "x86_64"; }, false},
        {"empty requirement", [](Appcast::Item &i) { i.hardware = ""; }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh item for each case, so one change cannot affect the next.
        Appcast::Item item = eligibleItem();
        c.change(item);
        EXPECT_EQ(item.isEligible(QStringLiteral("14.5.0")), c.eligible);
    }
}
