/*
 * Checks the two places where the overview gives a single piece of advice: the verdict from
 * SpaceAdvice::current and the optional item from AttentionRules::widgetAdvice. Facts come from
 * disk(), then scanned() adds cleanable caches where a case needs them. Both functions rank their
 * candidates, so many cases hold several reasons at once and expect the strongest. Texts depend on
 * the language setting, so useLanguage() has to run before the advice is asked for.
 */
#include "overview/SpaceAdvice.h"
#include "foundation/Defaults.h"
#include "overview/AttentionRules.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 GB = 1'000'000'000LL;

// Switching to the memory store first keeps the user's real settings out of the test and leaves
// them unchanged.
void useLanguage(const char *language)
{
    Defaults::useMemoryBackend();
    Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
}

// A finished scan whose plan holds `bytes` of selected caches.
void scanned(OverviewFacts &f, qint64 bytes)
{
    // Marks the scan as done and replaces the categories instead of adding to them, so a second
    // call on the same facts would leave just the later amount. The item's path need not exist:
    // the size is given here, not read from disk.
    f.junkScannedOnce = true;
    JunkCategory c;
    c.id = QStringLiteral("userCache");
    FileItem item;
    item.url = QStringLiteral("/nonexistent/cache.bin");
    item.size = bytes;
    item.selected = true;
    c.items << item;
    f.categories = {c};
}

// The free space goes into the monitor reading, not into diskFree. Cases about the fallback to the
// disk status set diskFree themselves.
OverviewFacts disk(qint64 free, qint64 total)
{
    OverviewFacts f;
    f.monitorFree = free;
    f.diskTotal = total;
    f.hasFDA = true;
    return f;
}

} // namespace

// The order under test is very low or tight space, then memory, then caches to clean, then "All
// good". The boolean in the expected advice is true for low space and critical memory, but false
// for a mere memory warning.
TEST(SpaceAdviceTest, VerdictsInOrder)
{
    useLanguage("en");
    // Both space and memory are in trouble, and space must win. The 30 GB left are just under the
    // threshold for 256 GB, and the small gap is raised to the 10 GB shown in the text.
    OverviewFacts tightBusy = disk(30 * GB, 256 * GB);
    tightBusy.memory = MemoryPressure::critical;
    // This pair brackets the limit for the cleaning verdict: 999,999,999 bytes are not enough,
    // 1,000,000,000 are.
    OverviewFacts plentyJust = disk(300 * GB, 500 * GB);
    scanned(plentyJust, 999'999'999);
    OverviewFacts plentyOne = disk(300 * GB, 500 * GB);
    scanned(plentyOne, 1'000'000'000);
    // Same caches as plentyOne, but a running scan holds back the cleaning verdict, so "All good"
    // is expected.
    OverviewFacts scanning = plentyOne;
    scanning.junkScanning = true;
    OverviewFacts busy = disk(300 * GB, 500 * GB);
    busy.memory = MemoryPressure::warning;
    OverviewFacts pressed = busy;
    pressed.memory = MemoryPressure::critical;
    // Without a capacity no share can be worked out, so the space counts as neither tight nor
    // plenty. The text then names the free amount instead of saying "Plenty of space".
    OverviewFacts unknown;
    unknown.diskFree = 50 * GB; // no capacity, no monitor reading
    // The capacity is derived from the monitor: 5 GB free with half of the volume used gives 5 /
    // (1 - 0.5) = 10 GB.
    OverviewFacts fromFraction = disk(5 * GB, 0);
    fromFraction.monitorUsedFraction = 0.5; // 10 GB volume
    // A monitor reading of 0 counts as no reading, so the 8 GB from the disk status are used.
    OverviewFacts statusOnly = disk(0, 512 * GB);
    statusOnly.diskFree = 8 * GB;

    const struct
    {
        const char *name;
        OverviewFacts facts;
        SpaceAdvice advice;
    } cases[] = {
        {"critical",
         disk(8 * GB, 512 * GB),
         {PemmoMood::worried, "Very low on space", "Only 8 GB left — tap to free some", true, "dashboard"}},
        {"tight beats critical memory",
         tightBusy,
         {PemmoMood::worried, "Space is tight", "30 GB left — free up 10 GB", true, "dashboard"}},
        {"memory warning", busy, {PemmoMood::focused, "Memory is busy", "Close a few apps or tabs", false, "monitor"}},
        {"memory critical",
         pressed,
         {PemmoMood::dizzy, "Memory is tight", "Quit apps you're not using", true, "monitor"}},
        {"one byte short of the cleanable verdict",
         plentyJust,
         {PemmoMood::proud, "All good", "Plenty of space — nothing to do", false, "dashboard"}},
        {"cleanable",
         plentyOne,
         {PemmoMood::happy, "1 GB to clean", "Caches only — goes to Trash, can undo", false, "junk"}},
        {"scanning", scanning, {PemmoMood::proud, "All good", "Plenty of space — nothing to do", false, "dashboard"}},
        {"capacity missing", unknown, {PemmoMood::proud, "All good", "50 GB free — nothing to do", false, "dashboard"}},
        {"capacity from the used fraction",
         fromFraction,
         {PemmoMood::worried, "Very low on space", "Only 5 GB left — tap to free some", true, "dashboard"}},
        {"no monitor reading: the disk status",
         statusOnly,
         {PemmoMood::worried, "Very low on space", "Only 8 GB left — tap to free some", true, "dashboard"}},
    };
    // A failure also prints the title and detail that were really produced, which tells at once
    // which verdict was chosen.
    for (const auto &c : cases)
        EXPECT_EQ(SpaceAdvice::current(c.facts), c.advice)
            << c.name << ": " << qPrintable(SpaceAdvice::current(c.facts).title) << " / "
            << qPrintable(SpaceAdvice::current(c.facts).detail);
}

// Runs the main verdicts in the second language. The last row has 100 GB of 500 GB free, which is
// neither tight nor plenty, so its detail names the amount left.
TEST(SpaceAdviceTest, ChineseTexts)
{
    useLanguage("zh");
    OverviewFacts cleanable = disk(300 * GB, 500 * GB);
    scanned(cleanable, 2 * GB);
    const struct
    {
        OverviewFacts facts;
        const char *title, *detail;
    } cases[] = {
        {disk(30 * GB, 256 * GB), "空间偏紧", "还剩 30 GB，建议腾出 10 GB"},
        {disk(8 * GB, 512 * GB), "空间很紧张", "只剩 8 GB，点我腾一些"},
        {cleanable, "能清出 2 GB", "都是缓存，移到废纸篓可撤销"},
        {disk(100 * GB, 500 * GB), "一切正常", "还剩 100 GB，不用管"},
    };
    for (const auto &c : cases) {
        const SpaceAdvice advice = SpaceAdvice::current(c.facts);
        // The table holds plain UTF-8 bytes; reading them as Latin-1 would garble the Chinese
        // texts.
        EXPECT_EQ(advice.title, QString::fromUtf8(c.title));
        EXPECT_EQ(advice.detail, QString::fromUtf8(c.detail));
    }
}

// The widget shows at most one item. Free space comes first, then an entry from the startup list,
// then a first scan, then cleaning; when none applies the result is empty.
TEST(SpaceAdviceTest, WidgetAdviceItems)
{
    useLanguage("en");
    OverviewFacts tight = disk(30 * GB, 256 * GB);
    OverviewFacts tightButStatusUnknown = tight;
    // With 0.9 used, 30 GB free would point to a volume of 300 GB. The expected "scan" shows that
    // this estimate is not made for the widget.
    tightButStatusUnknown.diskTotal = 0; // no fallback to the monitor here
    tightButStatusUnknown.monitorUsedFraction = 0.9;
    OverviewFacts review = disk(300 * GB, 500 * GB);
    scanned(review, 2 * GB);
    // The 2 GB would be enough for "clean", but a category that needs review is put forward first.
    review.categories.first().review = true;
    OverviewFacts fresh = disk(300 * GB, 500 * GB);
    fresh.junkScanning = true; // the first scan counts as never checked
    OverviewFacts clean = disk(300 * GB, 500 * GB);
    scanned(clean, 600'000'000);
    // Differs from the first scan: earlier results exist, so "scan" would be wrong, and "clean"
    // waits until the new scan ends. No advice remains.
    OverviewFacts rescanning = clean;
    rescanning.junkScanning = true;
    OverviewFacts small = disk(300 * GB, 500 * GB);
    scanned(small, 400'000'000);
    // The limit itself is included. It is half of the 1 GB the verdict in SpaceAdvice asks for, so
    // the widget can offer cleaning while the verdict says "All good".
    OverviewFacts edge = disk(300 * GB, 500 * GB);
    scanned(edge, 500'000'000);

    const struct
    {
        const char *name;
        OverviewFacts facts;
        // A null id stands for a case that expects no advice.
        const char *id;
    } cases[] = {
        {"tight", tight, "freeUp"},         {"no capacity", tightButStatusUnknown, "scan"},
        {"startup list", review, "review"}, {"first scan running", fresh, "scan"},
        {"600 MB", clean, "clean"},         {"rescanning", rescanning, nullptr},
        {"400 MB", small, nullptr},         {"500 MB exactly", edge, "clean"},
    };
    for (const auto &c : cases) {
        const std::optional<HomeAttention> item = AttentionRules::widgetAdvice(c.facts);
        if (!c.id)
            EXPECT_FALSE(item.has_value()) << c.name;
        else
            EXPECT_EQ(item ? item->id : QString(), QString::fromLatin1(c.id)) << c.name;
    }

    const HomeAttention freeUp = *AttentionRules::widgetAdvice(tight);
    EXPECT_EQ(freeUp, (HomeAttention{"freeUp",
                                     "arrow.up.bin",
                                     "Free up 10 GB",
                                     QStringLiteral("Pemmo picks what's safe"),
                                     true,
                                     {HomeAttention::Action::ask, "Free up 10 GB"}}));
    EXPECT_EQ(*AttentionRules::widgetAdvice(clean), (HomeAttention{"clean",
                                                                   "sparkles",
                                                                   "Clean 600 MB of caches",
                                                                   QStringLiteral("Goes to Trash, can undo"),
                                                                   false,
                                                                   {HomeAttention::Action::page, "junk"}}));
    EXPECT_EQ(*AttentionRules::widgetAdvice(disk(300 * GB, 500 * GB)),
              (HomeAttention{"scan",
                             "stethoscope",
                             "Not checked yet",
                             QStringLiteral("Let Pemmo take a look"),
                             false,
                             {HomeAttention::Action::page, "dashboard"}}));

    // The same facts are used again after the switch: texts are made when the rule is called, so
    // nothing has to be rebuilt.
    useLanguage("zh");
    const HomeAttention zh = *AttentionRules::widgetAdvice(tight);
    EXPECT_EQ(zh.title, QStringLiteral("帮我腾出 10 GB"));
    EXPECT_EQ(zh.detail, QStringLiteral("空间偏紧，Pemmo帮你挑能删的"));
    EXPECT_EQ(zh.action.payload, QStringLiteral("帮我腾出 10GB")); // no space before GB in the question
    EXPECT_EQ(AttentionRules::widgetAdvice(clean)->title, QStringLiteral("清出 600 MB 缓存"));
}
