/*
 * Exercises the rules that turn disk, scan, security and process figures into advice: the amount
 * to free, the memory pressure level, the attention list and the shorter startup list. Each test
 * runs a table of cases, and the facts in it start from calm() with only the fields under test
 * changed, so an expected entry can be traced to those changes. Titles are translated texts, so
 * the tests that compare them first switch the settings to memory and set the language to English.
 */
#include "foundation/Defaults.h"
#include "foundation/MemoryPressure.h"
#include "overview/AttentionRules.h"
#include "overview/FreeUpTarget.h"
#include "platform/sensors/MemoryPressureSource.h"

#include <gtest/gtest.h>

namespace {

// Decimal gigabytes, 10^9 bytes rather than 2^30; the expected amounts in the titles count the
// same way.
constexpr qint64 GB = 1'000'000'000LL;

QStringList ids(const QList<HomeAttention> &items)
{
    QStringList out;
    for (const HomeAttention &item : items)
        out << item.id;
    return out;
}

// Builds one junk category. A category with no positive itemBytes gets no items at all, which lets
// a test set unchecked paths without also giving the rules something to review or clean.
JunkCategory category(const QStringList &unchecked, bool review = false, qint64 itemBytes = 0)
{
    JunkCategory c;
    c.unchecked = unchecked;
    c.review = review;
    if (itemBytes > 0) {
        FileItem item;
        item.url = QStringLiteral("/tmp/x");
        item.size = itemBytes;
        c.items << item;
    }
    return c;
}

// Facts with plenty of space and access, nothing scanned.
OverviewFacts calm()
{
    OverviewFacts f;
    f.diskTotal = 500 * GB;
    f.diskFree = 300 * GB;
    f.hasFDA = true;
    return f;
}

} // namespace

// The rows fit a threshold of 12 percent of the capacity, held between 20 and 40 GB. What is
// missing up to it is raised to the next ten, with 10 as the smallest answer even when nothing is
// missing. An exact ten stays as it is: with no capacity and nothing free, 20 missing gives 20,
// not 30.
TEST(OverviewRulesTest, SuggestedAmountRoundsUpToTens)
{
    const struct
    {
        qint64 free, total;
        int expected;
    } cases[] = {
        {15 * GB, 250 * GB, 20},          // threshold 30 GB, 15 missing
        {300 * GB, 500 * GB, 10},         // nothing missing
        {8'800'000'000LL, 1000 * GB, 40}, // threshold 40 GB, 31.2 missing
        {0, 0, 20},                       // no capacity: the 20 GB threshold
    };
    for (const auto &c : cases)
        EXPECT_EQ(FreeUpTarget::suggestedGB(c.free, c.total), c.expected) << c.free << " of " << c.total;
}

// Checks two steps in a row: stall text to kernel level, then kernel level to pressure value. In
// the table 4 is critical, 2 is warning and 1 is normal. Text without figures gives no level,
// which must still end as normal instead of raising an alarm.
TEST(OverviewRulesTest, MemoryPressureFromStallFiguresAndKernelLevels)
{
    const struct
    {
        const char *text;
        std::optional<int> kernel;
        MemoryPressure::Value level;
    } cases[] = {
        {"some avg10=20.00 avg60=1 avg300=0 total=1\nfull avg10=12.00 avg60=0 avg300=0 total=1\n", 4,
         MemoryPressure::critical},
        {"some avg10=15.00 avg60=1 avg300=0 total=1\nfull avg10=3.00 avg60=0 avg300=0 total=1\n", 2,
         MemoryPressure::warning},
        {"some avg10=0.00 avg60=0.00 avg300=0.00 total=0\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=0\n", 1,
         MemoryPressure::normal},
        {"", std::nullopt, MemoryPressure::normal}, // no figures at all
    };
    for (const auto &c : cases) {
        // The level is kept and compared on its own, so a failure shows whether the parsing or the
        // mapping went wrong.
        const std::optional<int> kernel = platform::MemoryPressureSource::levelFromStallFigures(c.text);
        EXPECT_EQ(kernel, c.kernel) << c.text;
        EXPECT_EQ(MemoryPressure::fromKernel(kernel), c.level) << c.text;
    }
    // The kernel's other values read as normal.
    EXPECT_EQ(MemoryPressure::fromKernel(7), MemoryPressure::normal);
}

TEST(OverviewRulesTest, AttentionListOrderAndCoverage)
{
    Defaults::useMemoryBackend();
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    // Sets off four entries at once: 15 GB of 250 GB free, a review category holding 2 GB, no
    // access, and a crash. This is the case that fixes the order of the list.
    OverviewFacts tight = calm();
    tight.diskTotal = 250 * GB;
    tight.diskFree = 15 * GB;
    tight.hasFDA = false;
    tight.junkScannedOnce = true;
    tight.categories = {category({}, true, 2 * GB)};
    tight.crash = OverviewFacts::Crash{true, false, std::nullopt};

    // Access is missing here too, but a path was left unchecked. The list then holds one
    // "unchecked" entry whose action leads to the permissions, with no separate "fda" entry beside
    // it.
    OverviewFacts gaps = calm();
    gaps.hasFDA = false;
    gaps.junkScannedOnce = true;
    gaps.categories = {category({QStringLiteral("/a")})};

    // Three unchecked paths over two categories, but /a is in both. Paths are counted once each,
    // hence "2 spots" in the title below. Access is granted, so the action leads to the junk
    // page's unchecked part instead of the permissions.
    OverviewFacts twice = calm();
    twice.junkScannedOnce = true;
    twice.categories = {category({QStringLiteral("/a"), QStringLiteral("/b")}), category({QStringLiteral("/a")})};

    const struct
    {
        const char *name;
        OverviewFacts facts;
        QStringList ids;
    } cases[] = {
        {"tight, no access, crash", tight, {"freeUp", "review", "fda", "crash"}},
        {"gaps without access", gaps, {"unchecked"}},
        {"a path unchecked twice", twice, {"unchecked"}},
    };
    // Whole lists are compared, so a wrong order or an extra entry fails as well as a missing one.
    for (const auto &c : cases)
        EXPECT_EQ(ids(AttentionRules::attentionItems(c.facts)), c.ids) << c.name;

    const QList<HomeAttention> tightItems = AttentionRules::attentionItems(tight);
    EXPECT_EQ(tightItems.first().title, QStringLiteral("Free up 20 GB"));
    EXPECT_EQ(tightItems.first().action,
              (HomeAttention::Action{HomeAttention::Action::ask, QStringLiteral("Free up 20 GB")}));
    EXPECT_EQ(AttentionRules::attentionItems(gaps).first().action.kind, HomeAttention::Action::permissions);
    EXPECT_EQ(AttentionRules::attentionItems(twice).first().title, QStringLiteral("2 spots unchecked"));
    EXPECT_EQ(AttentionRules::attentionItems(twice).first().action,
              (HomeAttention::Action{HomeAttention::Action::junkFocus, QStringLiteral("unchecked")}));
}

// Covers startupAttention, which is a separate list from attentionItems. Facts that were never
// gathered must stay silent, and counts must pick the right singular or plural wording.
TEST(OverviewRulesTest, CheckupFindings)
{
    Defaults::useMemoryBackend();
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    // Two protections are off here, yet only the warning finding is expected in the list. The
    // oneOff facts below have no finding, and there the switched-off protection gets its own
    // title.
    OverviewFacts security = calm();
    security.securityScannedOnce = true;
    security.findings = {{QStringLiteral("adware"), SecurityFinding::Level::warning}};
    security.checks = {{QStringLiteral("a"), false}, {QStringLiteral("b"), false}};

    OverviewFacts allOn = calm();
    allOn.securityScannedOnce = true;
    allOn.checks = {{QStringLiteral("a"), true}};

    OverviewFacts busy = calm();
    busy.heavyChecked = true;
    HeavyProcess hot;
    hot.name = QStringLiteral("Renderer");
    // The fraction separates cutting from rounding: 187.9 must show as 187%, not 188%.
    hot.cpu = 187.9;
    busy.heavy = {hot};
    busy.loginItemCount = 20;

    // loginItemCount keeps its initial value, which stands for not counted, so no title about
    // launch items may appear.
    OverviewFacts unknownCount = calm();
    unknownCount.heavyChecked = true;

    OverviewFacts oneOff = calm();
    oneOff.securityScannedOnce = true;
    oneOff.checks = {{QStringLiteral("a"), false}, {QStringLiteral("b"), true}};

    OverviewFacts oneReview = calm();
    oneReview.junkScannedOnce = true;
    // Three bytes are enough for a review entry; the amount is not held against a minimum such as
    // the one for cleaning caches.
    oneReview.categories = {category({}, true, 3)};

    // A copy of its own, so adding the second category leaves oneReview with one.
    OverviewFacts twoReview = oneReview;
    twoReview.categories << category({}, true, 4);

    const struct
    {
        const char *name;
        OverviewFacts facts;
        QStringList titles;
    } cases[] = {
        {"a warning finding and two checks off", security, {"1 background item to review"}},
        {"all protections on", allOn, {}},
        {"hot process and many launch items", busy, {"Renderer is using a lot of CPU", "20 items start at login"}},
        {"launch items not counted", unknownCount, {}},
        {"one protection off", oneOff, {"1 protection is off"}},
        {"one category to pick from", oneReview, {"1 category for you to pick from"}},
        {"two categories to pick from", twoReview, {"2 categories for you to pick from"}},
    };
    for (const auto &c : cases) {
        QStringList titles;
        for (const HomeAttention &item : AttentionRules::startupAttention(c.facts))
            titles << item.title;
        EXPECT_EQ(titles, c.titles) << c.name;
    }
    EXPECT_EQ(AttentionRules::startupAttention(busy).first().detail,
              QStringLiteral("About 187% — quit it if you don't need it"));
}
