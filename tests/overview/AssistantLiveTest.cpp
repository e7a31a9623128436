/*
 * Checks the assistant's live replies at two levels. The table-driven tests hand facts straight to
 * the reply builders and compare wording, buttons and, where there is one, the attached plan, in
 * English and Chinese. The last two tests go through AssistantModel::send(), with a fake source
 * whose free-up answer is a promise the test completes by hand, and a manual clock that moves the
 * pause before the reply. The language is a shared setting read when a reply is built, so it has
 * to be set before the builder runs.
 */
#include "overview/AssistantLive.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "overview/AssistantLiveReplies.h"
#include "overview/AssistantModel.h"
#include "overview/AssistantPages.h"
#include "storage/FreeUpPlans.h"
#include "support/Printers.h"

#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace R = AssistantLiveReplies;
using namespace AssistantFacts;
// Sizes in the replies are printed in decimal units, while the swap limit is probed in binary
// ones. That is why 2 GiB + 1 B (2,147,483,649 bytes) reads as 2.15 GB further down.
constexpr qint64 GB = 1'000'000'000;
constexpr qint64 GiB = 1024LL * 1024 * 1024;

// Derives both strings from the page id, so replies can be built without the application's real
// pages. buttons() prints the id of a page action, so these titles don't turn up in the expected
// lists.
class TitlePages : public AssistantPages
{
public:
    QString title(const QString &page) const override { return "title:" + page; }
    QString symbol(const QString &page) const override { return "symbol:" + page; }
};

// kind:page for page buttons, kind:title for the others.
QStringList buttons(const AssistantMessage &message)
{
    QStringList out;
    // Keeps the order of the actions, so comparing two lists also checks the order of the buttons.
    // A page action for diskMap gives "page:diskMap"; a scan action titled Run Checkup gives
    // "scan:Run Checkup".
    for (const AssistantAction &a : message.actions)
        out << AssistantAction::kindName(a.kind) + ':' + (a.kind == AssistantAction::Kind::page ? a.page : a.title);
    return out;
}

// The language is written before and after each test, because Defaults::shared() outlives the
// fixture. A test that ends in Chinese, or leaves early through an ASSERT, would otherwise change
// the wording the next test gets.
class AssistantLiveTest : public ::testing::Test
{
protected:
    AssistantLiveTest() { Defaults::shared().setValue("language", "en"); }
    ~AssistantLiveTest() override { Defaults::shared().setValue("language", "en"); }
    void language(const char *lang) { Defaults::shared().setValue("language", QString::fromLatin1(lang)); }
    TitlePages pages;
};

} // namespace

TEST_F(AssistantLiveTest, FreeUpPlanReplies)
{
    // Only the address is compared, so a plain QObject can stand for the plan. It is declared
    // before the replies that point to it and so outlives them.
    QObject plan;
    struct Case
    {
        const char *name;
        const char *lang;
        // Without a target there is nothing to fall short of, so the reply leaves out the
        // shortfall sentence and both page buttons.
        std::optional<qint64> target;
        // Each step is a size and a flag for permanent deletion. Flagged steps stay out of the
        // promised total.
        QList<PlanStep> steps;
        QString text;
        QStringList buttons;
        // The plan is attached as soon as one step has something to remove, even if that step is
        // permanent. A list with only a 0-byte step gives a reply without a plan, although a plan
        // object was passed in.
        bool carriesPlan;
    };
    // In the first case 9 GB + 3 GB make the 12 GB in the text. The 5 GB permanent step is not
    // added, so the shortfall is 20 − 12 = 8 GB and not 3. With only 2 GB of permanent removal the
    // total is 0, and the reply says there isn't much to remove instead of naming a size.
    const Case cases[] = {
        {"12 GB safe of 20 GB",
         "zh",
         20 * GB,
         {{9 * GB, false}, {3 * GB, false}, {5 * GB, true}},
         QString::fromUtf8(
             "我看了一圈，拼了一份方案，大约能腾出 12 GB。离 20 GB 还差 8 "
             "GB，剩下的多半是你自己的大文件，可以去空间地图看看。勾好以后点「开始」，移到废纸篓的都能撤回。"),
         {"page:diskMap", "page:largeFiles"},
         true},
        {"12 GB safe of 20 GB, English",
         "en",
         20 * GB,
         {{12 * GB, false}},
         "I put together a plan that can free about 12 GB. That's 8 GB short of 20 GB — the rest is likely your own "
         "big files; check the Space Map. Tick what you want and press Start — anything moved to the Trash can be "
         "undone.",
         {"page:diskMap", "page:largeFiles"},
         true},
        {"no target",
         "en",
         std::nullopt,
         {{3 * GB, false}},
         "I put together a plan that can free about 3 GB. Tick what you want and press Start — anything moved to the "
         "Trash can be undone.",
         {},
         true},
        {"only a permanent step",
         "zh",
         std::nullopt,
         {{0, false}, {2 * GB, true}},
         QString::fromUtf8("能放心清的东西不多。勾好以后点「开始」，移到废纸篓的都能撤回。"),
         {},
         true},
        {"nothing at all",
         "en",
         std::nullopt,
         {{0, false}},
         "There isn't much that's safe to remove. Tick what you want and press Start — anything moved to the Trash "
         "can be undone.",
         {},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        language(c.lang);
        const AssistantMessage reply = R::freeUp({c.target, c.steps, &plan}, &pages);
        EXPECT_EQ(reply.text, c.text);
        EXPECT_EQ(buttons(reply), c.buttons);
        // A null pointer is the expected value for a reply without a plan, so this line checks
        // both that the right plan is attached and that none is attached by mistake.
        EXPECT_EQ(reply.plan.data(), c.carriesPlan ? &plan : nullptr);
    }
}

TEST_F(AssistantLiveTest, ToDoFromTheLastCheckup)
{
    // The four findings differ in their action, which decides the button: page opens the named
    // page, junkFocus opens the junk page, release gives a release button, and ask gives none.
    HomeAttention pageItem{
        "disk", "internaldrive", "Disk almost full", std::nullopt, true, {HomeAttention::Action::page, "diskMap"}};
    HomeAttention junkItem{"logs", "doc", "Old logs", std::nullopt, false, {HomeAttention::Action::junkFocus, "logs"}};
    HomeAttention busyItem{"busy", "bolt", "A busy app", std::nullopt, false, {HomeAttention::Action::release, {}}};
    HomeAttention askItem{"ask", "bubble", "Ask me", std::nullopt, false, {HomeAttention::Action::ask, "q"}};
    struct Case
    {
        const char *name;
        // Default facts mean that no checkup has run. Otherwise they hold true, the selected
        // bytes, the item count, the findings and, last, how many of the items are deleted for
        // good.
        Checkup facts;
        QString text;
        QStringList buttons;
    };
    const Case cases[] = {
        {"before any scan",
         {},
         "No checkup yet — run one first. It takes about a minute and changes nothing.",
         {"scan:Run Checkup"}},
        {"nothing selected, no findings",
         {true, 0, 0, {}},
         "Based on the last checkup, nothing needs you right now.",
         {"page:dashboard"}},
        {"junk and four findings",
         {true, 1'500'000'000, 12, {pageItem, junkItem, busyItem, askItem}},
         "From the last checkup, worth doing now:\n1. Clean 1.5 GB (12 items, undoable)\n2. Disk almost full\n3. Old "
         "logs\n4. A busy app",
         {"page:dashboard", "page:diskMap", "page:junk", "release:See What's Busy"}},
        {"one junk item, counted as one",
         {true, 4096, 1, {}},
         "From the last checkup, worth doing now:\n1. Clean 4 KB (1 item, undoable)",
         {"page:dashboard"}},
        {"everything deleted for good (the permanent delete mode)",
         {true, 1'500'000'000, 12, {}, 12},
         "From the last checkup, worth doing now:\n1. Clean 1.5 GB (12 items, can't be undone)",
         {"page:dashboard"}},
        {"a part deleted for good",
         {true, 1'500'000'000, 12, {}, 2},
         "From the last checkup, worth doing now:\n1. Clean 1.5 GB (12 items, some can't be undone)",
         {"page:dashboard"}},
        {"an ask finding has no button",
         {true, 0, 0, {askItem}},
         "From the last checkup, worth doing now:\n1. Ask me",
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const AssistantMessage reply = R::todo(c.facts, &pages);
        EXPECT_EQ(reply.text, c.text);
        EXPECT_EQ(buttons(reply), c.buttons);
    }
    // buttons() leaves out the symbol, so the scan button's icon is checked on its own. The size
    // check has to stop the test, since first() needs a non-empty list.
    const AssistantMessage scan = R::todo({}, &pages);
    ASSERT_EQ(scan.actions.size(), 1);
    EXPECT_EQ(scan.actions.first().symbol, "magnifyingglass");
}

TEST_F(AssistantLiveTest, SlowReadsTheSamples)
{
    const QDateTime at(QDate(2026, 3, 9), QTime(10, 0));
    // Takes the values in the order of the Snapshot fields and fixes the sampling time. CPU and
    // memory are fractions of 1, swap is in bytes, and a missing CPU or temperature means it could
    // not be measured.
    auto snapshot = [&](std::optional<double> cpu, double memory, qint64 swap, std::optional<double> temperature,
                        bool hot) { return Snapshot{at, cpu, memory, swap, temperature, hot}; };
    const QString calm = "Things look calm right now. Occasional lag is often a nearly full disk or too many startup "
                         "items — I can check those.";
    struct Case
    {
        const char *name;
        Activity facts;
        QString line1Tail; // after the time
        QStringList rest;
    };
    // The values sit on both sides of the limits. A process at 29.9 % and memory at 0.85 still
    // count as calm. Memory at 0.851 counts as high, yet exactly 2 GiB of swap isn't reported as
    // swapping; one byte more is. Figures are cut, not rounded: 0.4567 reads 45%, 61.9 reads 61°C
    // and 187.6 reads 187%. So 0.85 and 0.851 both print as 85% although the advice differs.
    const Case cases[] = {
        {"top process at 29.9 %, memory 0.85",
         {{{"Safari", 29.9}}, snapshot(0.4567, 0.85, 0, 61.9, false)},
         "): CPU 45%, memory 85%, temperature 61°C.",
         {calm}},
        {"memory 0.851 with 2 GiB of swap",
         {{}, snapshot(0.1, 0.851, 2 * GiB, std::nullopt, false)},
         "): CPU 10%, memory 85%, temperature unavailable.",
         {"Memory use is high, but macOS isn't swapping to disk yet, so it's handling it fine."}},
        {"memory 0.851 with 2 GiB + 1 B of swap",
         {{}, snapshot(0.1, 0.851, 2 * GiB + 1, std::nullopt, false)},
         "): CPU 10%, memory 85%, temperature unavailable.",
         {"Memory is tight — macOS is using 2.15 GB of disk as memory. Closing some tabs and apps will help."}},
        {"thermal serious, CPU unmeasured, busy processes",
         {{{"ffmpeg", 187.6}, {"Chrome", 40}, {"Slack", 31}}, snapshot(std::nullopt, 0.5, 0, std::nullopt, true)},
         "): CPU unknown, memory 50%, temperature unavailable.",
         {"macOS reports it's running hot and is throttling to protect itself.",
          "The busiest is \"ffmpeg\" (CPU 187%), then Chrome, Slack. That's likely why the fan is spinning.",
          "If you don't need them right now, you can quit them — I'll ask first."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const AssistantMessage reply = R::slow(c.facts, &pages);
        QStringList lines = reply.text.split('\n');
        ASSERT_FALSE(lines.isEmpty());
        // The first line carries the sampling time, so only its start and its end are compared
        // here. The time itself has its own table below. Taking the line off leaves the advice,
        // which must match line for line.
        const QString first = lines.takeFirst();
        EXPECT_TRUE(first.startsWith("Sampled just now (")) << first.toStdString();
        EXPECT_TRUE(first.endsWith(c.line1Tail)) << first.toStdString();
        EXPECT_EQ(lines, c.rest);
        // The three buttons are the same whatever the samples say, so they aren't part of the
        // table.
        EXPECT_EQ(buttons(reply), QStringList({"page:diagnose", "release:Check Busy Apps", "page:loginItems"}));
    }
    language("zh");
    // Chinese has its own punctuation, quotation marks and degree sign, and 48.2 is cut to 48. The
    // checks look for parts of the text because the time stands in front of them.
    const AssistantMessage zh = R::slow({{{"微信", 55}, {"Chrome", 40}}, snapshot(0.3, 0.2, 0, 48.2, false)}, &pages);
    EXPECT_TRUE(zh.text.contains(QString::fromUtf8("）现采：CPU 30%，内存 20%，温度 48℃。"))) << zh.text.toStdString();
    EXPECT_TRUE(zh.text.contains(
        QString::fromUtf8("最忙的是「微信」（CPU 55%），其次是 Chrome。风扇转、机器热，多半是它们在忙。")));

    // The sampling time reads in the reply's language, whatever the system's.
    struct Time
    {
        const char *lang;
        QTime time;
        QString opening;
    };
    // English uses the 12-hour clock with AM or PM and Chinese the 24-hour clock. The 30 seconds
    // are dropped, so 16:05:30 reads as 4:05 PM or 16:05.
    const Time times[] = {
        {"en", QTime(10, 0), "Sampled just now (10:00 AM): "},
        {"en", QTime(16, 5, 30), "Sampled just now (4:05 PM): "},
        {"zh", QTime(16, 5, 30), QString::fromUtf8("刚才（16:05）现采：")},
    };
    for (const Time &t : times) {
        SCOPED_TRACE(t.opening.toStdString());
        language(t.lang);
        // No processes and low figures keep the rest of the reply short; only the opening matters
        // here.
        const Snapshot sample{QDateTime(at.date(), t.time), 0.1, 0.2, 0, std::nullopt, false};
        const QString text = R::slow({{}, sample}, &pages).text;
        EXPECT_TRUE(text.startsWith(t.opening)) << text.toStdString();
    }
}

TEST_F(AssistantLiveTest, SpaceDiskBatteryStartupCloudAndDrives)
{
    QObject plan;
    struct Case
    {
        const char *name;
        const char *lang;
        // The builders take different facts, so each row holds a call instead of the facts. The
        // call must not run while the table is being built: the row's language is set only in the
        // loop below, and a reply made earlier would come out in the wrong one. The lambdas
        // capture by reference, which works because plan and pages outlive the table.
        std::function<AssistantMessage()> reply;
        QString text;
        QStringList buttons;
    };
    const Case cases[] = {
        {"space after a scan",
         "en",
         [&] {
             // The first figure is the free space and the second what the last scan found.
             return R::space({120 * GB, 3 * GB}, &pages);
         },
         "120 GB is available right now. The last scan found 3 GB of caches and temporary files.",
         {"scan:Start Scan", "page:spaceGrowth", "page:systemData", "page:diskMap"}},
        {"space before a scan",
         "zh",
         [&] {
             // No scan result is different from a scan that found 0 bytes: the reply then names
             // the usual causes and suggests a scan. Free space of 0 still prints, as "0 KB".
             return R::space({0, std::nullopt}, &pages);
         },
         QString::fromUtf8("现在还剩 0 KB 可用。空间常被这几样悄悄吃掉：聊天文件、截图录屏、App 缓存。先扫一遍最快。"),
         {QString::fromUtf8("scan:开始扫描"), "page:spaceGrowth", "page:systemData", "page:diskMap"}},
        {"disk 52 % used, no errors",
         "en",
         [&] {
             // Life left is 100 minus the percentage used, so 52 gives 48%, and 80e12 bytes read
             // as 80 TB.
             return R::diskHealth(DiskWear{52, 80e12, 0, 0}, &pages);
         },
         "By the manufacturer's wear indicator the internal disk has about 48% left (a health indicator, not a "
         "lifetime guarantee), with 80 TB written so far. It's seen a lot of use — keep backups.",
         {"page:diskHealth"}},
        {"disk 130 % used",
         "en",
         [&] {
             // An NVMe disk may report more than 100 % used. 100 − 130 would be −30, so the reply
             // stops at 0%.
             return R::diskHealth(DiskWear{130, 1e12, 0, 0}, &pages);
         },
         "By the manufacturer's wear indicator the internal disk has about 0% left (a health indicator, not a lifetime "
         "guarantee), with 1 TB written so far. It's seen a lot of use — keep backups.",
         {"page:diskHealth"}},
        {"disk with errors",
         "zh",
         [&] {
             // Hardly any wear, 100 − 3 = 97% left, so the non-zero error count alone brings the
             // advice to copy important files.
             return R::diskHealth(DiskWear{3, 1e12, 0, 2}, &pages);
         },
         QString::fromUtf8("内置硬盘按厂商的磨损指标还剩约 97%（这是健康指标，不等于还能用多久），一共写入过 1 "
                           "TB。但它报告了错误，重要的文件请尽快另存一份。"),
         {"page:diskHealth"}},
        {"no health log",
         "en",
         [&] { return R::diskHealth(std::nullopt, &pages); },
         "This Mac's disk doesn't report detailed health data. You can test its speed to see if it's slowing things "
         "down.",
         {"page:diskHealth"}},
        {"battery 80",
         "en",
         [&] {
             // 80 is the lowest health still called good; the next case has 79 and is called low.
             // With no drain rate the line about use per hour is left out.
             return R::battery(Battery{80, 312, 1000, std::nullopt}, &pages);
         },
         "Battery health 80%, 312 cycles (rated for about 1000). It's in good shape.\nTip: avoid sitting at 100% on "
         "power all day, avoid running it flat, and let it cool down when hot.",
         {"page:batteryCare", "page:monitor"}},
        {"battery 79 with a drain rate",
         "en",
         [&] {
             // The drain rate is cut to a whole number, 12.9 to 12. The 900 cycles are still under
             // the rated 1000, so the low-capacity advice comes from the health figure.
             return R::battery(Battery{79, 900, 1000, 12.9}, &pages);
         },
         "Battery health 79%, 900 cycles (rated for about 1000). Capacity is getting low, so faster drain is expected "
         "— consider a checkup.\nRecently it uses about 12% per hour.\nTip: avoid sitting at 100% on power all day, "
         "avoid running it flat, and let it cool down when hot.",
         {"page:batteryCare", "page:monitor"}},
        {"battery 100 after its first cycle",
         "en",
         [&] {
             // A count of one needs its own wording: "1 cycle", not "1 cycles".
             return R::battery(Battery{100, 1, 1000, std::nullopt}, &pages);
         },
         "Battery health 100%, 1 cycle (rated for about 1000). It's in good shape.\nTip: avoid sitting at 100% on "
         "power all day, avoid running it flat, and let it cool down when hot.",
         {"page:batteryCare", "page:monitor"}},
        {"battery health unknown",
         "zh",
         [&] {
             // A missing health figure prints as "未知" in place of a percentage and doesn't bring
             // up the low-capacity advice.
             return R::battery(Battery{std::nullopt, 5, 1000, std::nullopt}, &pages);
         },
         QString::fromUtf8("电池健康 未知，循环 5 次（设计寿命约 1000 "
                           "次）。状态很好。\n小建议：别总插着电充到 100%，也别经常用到见底，温度高时让它歇歇。"),
         {"page:batteryCare", "page:monitor"}},
        {"no battery",
         "en",
         [&] { return R::battery(std::nullopt, &pages); },
         "This Mac has no battery, so no worries there!",
         {}},
        {"startup",
         "en",
         [&] { return R::startup(7, &pages); },
         "There are 7 background items that start automatically. Turning off the ones you don't need makes startup "
         "and everyday use lighter.",
         {"page:loginItems", "page:security"}},
        {"one startup item",
         "en",
         [&] { return R::startup(1, &pages); },
         "There is 1 background item that starts automatically. Turning it off if you don't need it makes startup "
         "and everyday use lighter.",
         {"page:loginItems", "page:security"}},
        {"no cloud folder",
         "en",
         [&] {
             // The first value says whether the folder exists. Without it the other values don't
             // matter and no button is offered.
             return R::icloud({false, 0, 0, nullptr}, &pages);
         },
         "There's no iCloud Drive folder on this Mac — iCloud Drive may be off.",
         {}},
        {"no cloud step",
         "zh",
         [&] {
             // The folder exists but there is no plan, so the reply says there is nothing to do
             // and still offers the Space Map.
             return R::icloud({true, 0, 0, nullptr}, &pages);
         },
         QString::fromUtf8("iCloud 云盘里没有「已经下载到本机、30 天没打开」的大文件，不用处理～"),
         {"page:diskMap"}},
        {"a cloud step",
         "en",
         [&] {
             // With a plan the reply gives the number of files and their total size.
             return R::icloud({true, 4, 6 * GB, &plan}, &pages);
         },
         "4 large iCloud files (6 GB) are downloaded here and unopened for 30 days. Keeping them in the cloud only "
         "removes the local copy — open one to get it back.",
         {"page:diskMap"}},
        {"one cloud file",
         "en",
         [&] {
             // One file changes the noun, the verb and the pronouns, so the whole sentence is
             // compared.
             return R::icloud({true, 1, 2 * GB, &plan}, &pages);
         },
         "1 large iCloud file (2 GB) is downloaded here and unopened for 30 days. Keeping it in the cloud only "
         "removes the local copy — open it to get it back.",
         {"page:diskMap"}},
        {"no drives",
         "en",
         [&] { return R::drive({}, &pages); },
         "No external drive is connected. If one won't eject, I'll tell you what's using it so you can quit it.",
         {"page:diskMap"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before c.reply(), which builds the text in the language set at that moment.
        language(c.lang);
        const AssistantMessage reply = c.reply();
        EXPECT_EQ(reply.text, c.text);
        EXPECT_EQ(buttons(reply), c.buttons);
    }
    // The table compares only text and buttons, so the plan attached to the cloud reply is checked
    // here.
    EXPECT_EQ(R::icloud({true, 4, 6 * GB, &plan}, &pages).plan.data(), &plan);
}

TEST_F(AssistantLiveTest, DrivesReportOnThreeAndEjectTwo)
{
    // A drive has a name, a mount point, the apps using it and a piece of advice. The fourth one
    // is in use, so it would add a line of its own if the reply went past three drives.
    const QList<Drive> drives{
        {"Photos", QUrl::fromLocalFile("/media/u/Photos"), {"Preview", "Finder"}, "Quit it first"},
        {"Backup", QUrl::fromLocalFile("/media/u/Backup"), {}, {}},
        {"Stick", QUrl::fromLocalFile("/media/u/Stick"), {}, {}},
        {"Fourth", QUrl::fromLocalFile("/media/u/Fourth"), {"Music"}, "Quit it"},
    };
    const AssistantMessage reply = R::drive(drives, &pages);
    // Three drives are described but only the first two get an eject button, so "Stick" has a line
    // and no button. "Photos" gets one even while it is in use. The advice comes without a full
    // stop; the reply adds it.
    EXPECT_EQ(reply.text, QString::fromUtf8("“Photos” is in use by Preview, Finder. Quit it first.\n"
                                            "“Backup” isn't in use — you can eject it.\n"
                                            "“Stick” isn't in use — you can eject it.\n"
                                            "Quit them from the top of the Space Map — it ejects automatically once "
                                            "they're gone."));
    EXPECT_EQ(buttons(reply), QStringList({QString::fromUtf8("eject:Eject “Photos”"),
                                           QString::fromUtf8("eject:Eject “Backup”"), "page:diskMap"}));
    // buttons() shows only the title of an eject action, so the mount point it acts on and its
    // icon are checked apart.
    EXPECT_EQ(reply.actions[0].url, QUrl::fromLocalFile("/media/u/Photos"));
    EXPECT_EQ(reply.actions[1].symbol, "eject");
    language("zh");
    // App names are joined with "、" in Chinese. The advice stays in English because it arrives as
    // finished text in the facts.
    EXPECT_TRUE(R::drive(drives, &pages)
                    .text.startsWith(QString::fromUtf8("「Photos」正在被 Preview、Finder 使用。 Quit it first。\n")));
}

namespace {

// Readings the test hands out: a promise per free-up question.
class FakeLive : public AssistantLive
{
public:
    // Empty until the first question arrives, which lets a test wait for has_value(). Later
    // questions replace the promise, so for those a test has to look at asked instead.
    std::optional<QPromise<FreeUp>> plan;
    QString asked;
    Checkup checked;

    QFuture<FreeUp> freeUp(const QString &question) override
    {
        asked = question;
        plan.emplace();
        // The future stays pending from here until the test adds a result and finishes the
        // promise, or destroys it.
        plan->start();
        return plan->future();
    }
    Checkup checkup() override { return checked; }
    QFuture<Activity> activity() override { return QtFuture::makeReadyFuture(Activity{}); }
    QFuture<Space> space() override { return QtFuture::makeReadyFuture(Space{}); }
    QFuture<std::optional<DiskWear>> diskWear() override
    {
        return QtFuture::makeReadyFuture(std::optional<DiskWear>());
    }
    QFuture<std::optional<Battery>> battery() override { return QtFuture::makeReadyFuture(std::optional<Battery>()); }
    QFuture<int> launchItemCount() override { return QtFuture::makeReadyFuture(3); }
    QFuture<Cloud> cloud() override { return QtFuture::makeReadyFuture(Cloud{}); }
    QFuture<QList<Drive>> drives() override { return QtFuture::makeReadyFuture(QList<Drive>()); }
};

} // namespace

TEST_F(AssistantLiveTest, TheSendFlowWaitsForTheReadings)
{
    // The clock and the fake source are declared before the model, so they are destroyed after it
    // and the model doesn't outlive what it uses.
    ManualClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
    Clock::install(&clock);
    FakeLive live;
    AssistantModel assistant{nullptr};
    assistant.setPages(&pages);
    assistant.setLive(&live);
    QObject plan;
    language("zh");

    assistant.send(QString::fromUtf8("腾出 20G 空间"));
    // Runs the event loop until the question has reached the fake source. The 30 seconds are only
    // an upper limit; the wait ends as soon as the condition holds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return live.plan.has_value(); }, 30000));
    EXPECT_TRUE(assistant.thinking());
    // The pause before the reply starts once the reading is in, not when the question is sent.
    // Until then the assistant is thinking with no pause running.
    EXPECT_FALSE(assistant.replyPause().isActive());
    // 12 GB against a target of 20 GB gives the 8 GB shortfall looked for below.
    live.plan->addResult(FreeUp{20 * GB, {{12 * GB, false}}, &plan});
    live.plan->finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return assistant.replyPause().isActive(); }, 30000));
    // Moves the manual clock to the end of the pause and has the timer check it, so the test
    // doesn't wait in real time.
    clock.advance(AssistantModel::replyPauseMs);
    assistant.replyPause().check();
    EXPECT_FALSE(assistant.thinking());
    const AssistantMessage reply = assistant.messages()->messages().last();
    EXPECT_TRUE(reply.text.contains(QString::fromUtf8("还差 8 GB"))) << reply.text.toStdString();
    EXPECT_EQ(buttons(reply), QStringList({"page:diskMap", "page:largeFiles"}));
    EXPECT_EQ(reply.plan.data(), &plan);

    // A reading that never comes in still ends in a reply.
    assistant.send(QString::fromUtf8("帮我腾出 5GB"));
    // has_value() would be true at once here, because the first promise is still in place. The
    // text of the question tells the two apart.
    ASSERT_TRUE(QTest::qWaitFor([&] { return live.asked == QString::fromUtf8("帮我腾出 5GB"); }, 30000));
    live.plan.reset(); // the promise goes without a result: cancelled
    ASSERT_TRUE(QTest::qWaitFor([&] { return assistant.replyPause().isActive(); }, 30000));
    clock.advance(AssistantModel::replyPauseMs);
    assistant.replyPause().check();
    EXPECT_FALSE(assistant.thinking());
    // Two questions and two replies: the cancelled reading added its reply like the first one.
    EXPECT_EQ(assistant.messages()->count(), 4);
    // The clock is local to the test, so it is uninstalled before it goes out of scope.
    Clock::install(nullptr);
}

// Each free-up reply keeps its own plan, as the plans are made: the next
// question's plan leaves the earlier card whole, and Start Over lets both go.
TEST_F(AssistantLiveTest, AReplyKeepsItsPlanUntilTheConversationIsCleared)
{
    ManualClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
    Clock::install(&clock);
    FakeLive live;
    AssistantModel assistant{nullptr};
    assistant.setPages(&pages);
    assistant.setLive(&live);
    language("en");
    // Sends one question through the whole flow and returns a guarded pointer to its plan. The
    // checks inside are EXPECTs because an ASSERT returns without a value, which a lambda
    // returning a pointer can't do. Each call needs a different question, or the wait for it would
    // end at once.
    const auto ask = [&](const QString &question) {
        assistant.send(question);
        EXPECT_TRUE(QTest::qWaitFor([&] { return live.asked == question; }, 30000));
        // As the application makes them: the shared place shows the new
        // plan, and the one before goes unless a reply holds it.
        FreeUpPlan::Step junk;
        junk.bytes = 12 * GB;
        auto *plan = new FreeUpPlan(20 * GB, {junk}, nullptr);
        FreeUpPlans::shared().show(plan);
        live.plan->addResult(FreeUp{20 * GB, {{12 * GB, false}}, plan});
        live.plan->finish();
        EXPECT_TRUE(QTest::qWaitFor([&] { return assistant.replyPause().isActive(); }, 30000));
        clock.advance(AssistantModel::replyPauseMs);
        assistant.replyPause().check();
        // Objects released with deleteLater() go only when their deferred-delete events are
        // delivered. Sending them now means that a plan nobody holds is really gone before the
        // pointers are looked at.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Turns null when the plan is destroyed, so the caller can tell without touching a deleted
        // object.
        return QPointer<QObject>(plan);
    };

    const QPointer<QObject> first = ask(QStringLiteral("Free up 20 GB"));
    const QPointer<QObject> second = ask(QStringLiteral("Free up 20 GB again"));
    // Showing the second plan pushed the first out of the shared place, so the first is still
    // alive only because its reply holds it.
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    const QList<AssistantMessage> shown = assistant.messages()->messages();
    // Questions and replies alternate, so the replies are at 1 and 3. The size is asserted because
    // those positions are read next.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[1].plan.data(), first.data());
    EXPECT_EQ(shown[3].plan.data(), second.data());

    // The copies in shown are still alive at this point, so the null pointers below also show that
    // a copied message doesn't keep its plan.
    assistant.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    // The second plan was also in the shared place, which must give it up as well and not point to
    // a deleted object.
    EXPECT_EQ(FreeUpPlans::shared().plan(), nullptr);
    Clock::install(nullptr);
}
