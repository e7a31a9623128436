// The free-up plan: reading a target, building the steps on a temporary home
// (installers in Downloads, the Trash step's rule), running ticked steps with
// a host of the test's own (only this plan's clean records are emptied from
// the Trash), the sentence and the card's figures.
#include "storage/FreeUpPlan.h"
#include "foundation/CleanRecords.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/FileSnapshot.h"
#include "foundation/JournalNotes.h"
#include "support/Await.h"
#include "support/FakeFreeUpHost.h"
#include "support/Printers.h"
#include "support/TempHome.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks a clean-up plan from its making to its report. Tests on the fixture first set up files in
// a temporary home and a fake host, then build the plan, change its ticks, wait for the run, and
// read the outcome from the result sentence, the journal and what the host recorded. That order
// matters, because the steps are fixed from the home and host when the plan is made, while ticks
// count only before the run starts. Tests of figures and wording skip all this: they hand
// ready-made steps to the constructor with a null host, or call static functions directly.
constexpr qint64 GB = 1'000'000'000;
// Decimal units, as in the sentences checked below: 1 GB plus 200 MB has to read as 1.2 GB, which
// binary units would not give.
constexpr qint64 MB = 1'000'000;
// One fixed instant from which file ages are counted, so the three-day rule gives the same answer
// on whatever day the tests run.
const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

// The size is simply what the caller says and is not read from disk, so a 10-byte file can stand
// for 300 MB. The snapshot is captured here, at the time of the call, so a file that should have
// one must be written first.
FileItem item(const QString &url, qint64 size)
{
    FileItem file;
    file.url = url;
    file.snapshot = FileSnapshot::capture(url);
    file.size = size;
    file.selected = true;
    return file;
}

// Keeps the total equal to the sum of the item sizes. The result is shared, so a test can go on
// steering the junk clean-up, and counting its runs, through the host after the plan has been
// made.
std::shared_ptr<FakeFreeUpHost::Junk> junkOf(const QList<FileItem> &items)
{
    auto junk = std::make_shared<FakeFreeUpHost::Junk>();
    junk->list = items;
    for (const FileItem &file : items)
        junk->bytes += file.size;
    return junk;
}

// The bytes are given apart from the items and are not added up from them; a caller that passes
// both has to make them agree, as 10 MB and 20 MB do with 30 MB below. Only a purge step is marked
// permanent.
FreeUpPlan::Step step(FreeUpPlan::Kind kind, qint64 bytes, bool selected, QList<FileItem> items = {})
{
    FreeUpPlan::Step s;
    s.kind = kind;
    s.title = FreeUpPlan::kindName(kind);
    s.bytes = bytes;
    s.selected = selected;
    s.permanent = kind == FreeUpPlan::Kind::purge;
    s.items = items;
    return s;
}

// Lists step ids in plan order, so one comparison checks which steps are offered and also their
// sequence.
QStringList kinds(const FreeUpPlan &plan)
{
    QStringList out;
    for (const FreeUpPlan::Step &s : plan.steps())
        out << s.id();
    return out;
}

class FreeUpPlanTest : public ::testing::Test
{
protected:
    // The language is pinned because results are compared with whole English sentences, and stored
    // journal entries are removed because tests count the entries that a run adds.
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        Journal::removeStored();
        Clock::install(&clock);
    }
    // The installed clock is a member of the fixture, so it has to be taken out before the fixture
    // is destroyed, or the global pointer would dangle.
    void TearDown() override { Clock::install(nullptr); }

    // Waits for the asynchronous build and takes ownership of the plan it delivers. The plan keeps
    // working with the fixture's host, so changes a test makes to the host after this call still
    // reach the run.
    std::unique_ptr<FreeUpPlan> make()
    {
        return std::unique_ptr<FreeUpPlan>(awaitResult(FreeUpPlan::make(std::nullopt, host)));
    }
    // Puts a file in Downloads and dates it back by the given age. Qt sets file times only on an
    // open file, hence the open; read-write mode leaves the content in place.
    QString installer(const QString &name, qint64 ageSeconds)
    {
        const QString path = home.makeFile(QStringLiteral("Downloads/") + name, 4096);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(now.addSecs(-ageSeconds), QFileDevice::FileModificationTime));
        return path;
    }

    TempHome home;
    // Starts at the instant the files' ages are counted from, since making a plan takes no time
    // argument.
    ManualClock clock{now};
    FakeFreeUpHost host;
};

} // namespace

TEST(FreeUpPlanTarget, ReadsDecimalGigabytes)
{
    struct Case
    {
        const char *question;
        std::optional<qint64> target;
    };
    // The number may touch its unit and have other words around it: "Free 2.25gb please" gives
    // 2.25 × 1,000,000,000 = 2,250,000,000 bytes. Zero is no target, and neither is 100000 or
    // more, so 99999 is the last whole number accepted.
    const Case cases[] = {
        {"free 30 GB", 30 * GB},           {"清理出30个G", 30 * GB},
        {"腾出 1.5 吉", 1'500'000'000},    {"Free 2.25gb please", 2'250'000'000},
        {"free some space", std::nullopt}, {"0g", std::nullopt},
        {"200000 gb", std::nullopt},       {"100000 gb", std::nullopt},
        {"99999 gb", 99'999 * GB},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FreeUpPlan::parseTarget(QString::fromUtf8(c.question)), c.target) << c.question;
}

// Installers older than 3 days by modification date, whatever the case of
// their extension; newer ones and other archives stay out.
TEST_F(FreeUpPlanTest, UsedInstallersAreOlderThanThreeDays)
{
    const QString old = installer(QStringLiteral("Old.DMG"), 4 * 86'400);
    installer(QStringLiteral("New.pkg"), 86'400);
    installer(QStringLiteral("Tools.zip"), 30 * 86'400);
    // Exactly three days old is not yet older than three days, so this file pins the boundary as
    // exclusive.
    installer(QStringLiteral("Edge.pkg"), 3 * 86'400);
    // Old enough and of the right type, so it is the hidden name alone that keeps it out.
    installer(QStringLiteral(".Hidden.dmg"), 30 * 86'400);

    const QList<FileItem> found = FreeUpPlan::usedInstallers(now);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().url, old);
    EXPECT_TRUE(found.first().selected);
    EXPECT_TRUE(found.first().snapshot.has_value());
    EXPECT_GT(found.first().size, 0);
}

// On a Linux home the downloaded installers are the host's packages too:
// Debian and RPM packages and AppImages, by the same age rule.
TEST(FreeUpPlanLinuxHome, UsedInstallersIncludeTheHostsPackages)
{
    // This test stands outside the fixture because it needs a home with the Linux layout, and so
    // it carries its own helper for dating files. No clock is installed, as the search is handed
    // its time directly.
    TempHome home{TempHome::LinuxLayout{}};
    auto downloaded = [&](const QString &name, qint64 ageSeconds) {
        const QString path = home.makeFile(QStringLiteral("Downloads/") + name, 4096);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(now.addSecs(-ageSeconds), QFileDevice::FileModificationTime));
        return path;
    };
    const QStringList old = {downloaded(QStringLiteral("tool_1.0_amd64.deb"), 10 * 86'400),
                             downloaded(QStringLiteral("App-x86_64.AppImage"), 10 * 86'400),
                             downloaded(QStringLiteral("viewer.rpm"), 10 * 86'400),
                             downloaded(QStringLiteral("Old.dmg"), 10 * 86'400)};
    // Two files that must stay out, each for one reason: the first is a package but only a day
    // old, the second is old enough but a plain source archive.
    downloaded(QStringLiteral("new_2.0_amd64.deb"), 86'400);
    downloaded(QStringLiteral("src-2.3.tar.gz"), 10 * 86'400);

    QStringList found;
    for (const FileItem &item : FreeUpPlan::usedInstallers(now))
        found << item.url;
    // Both lists are sorted, so the order in which installers are found is not part of what is
    // tested.
    found.sort();
    QStringList expected = old;
    expected.sort();
    EXPECT_EQ(found, expected);
}

// A Downloads folder that cannot be listed gives no installer step.
TEST_F(FreeUpPlanTest, UnreadableDownloadsGiveNoInstallers)
{
    // At ten days old this file would be found if the folder could be listed, so a count of zero
    // can only come from the permissions set below.
    installer(QStringLiteral("Old.dmg"), 10 * 86'400);
    openUp(home.path());
    ASSERT_TRUE(QFile::setPermissions(home.filePath(QStringLiteral("Downloads")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // The count comes back as text in a byte array. The optional is checked before the value, so
    // that a call without an answer is not mistaken for a count of zero.
    const std::optional<QByteArray> count =
        runUnprivileged([] { return QByteArray::number(FreeUpPlan::usedInstallers(now).size()); });
    ASSERT_TRUE(count);
    EXPECT_EQ(*count, "0");
}

// The steps offered: junk (ticked), installers, and the Trash step when
// something is in the Trash or something of the plan goes there.
TEST_F(FreeUpPlanTest, MakeOffersEveryStepThatHasSomething)
{
    struct Case
    {
        const char *name;
        bool junk;
        bool installers;
        qint64 pending;
        QStringList kinds;
        qint64 purgeBytes;
    };
    // The Trash step appears beside installers even though they start unticked: it depends on what
    // the plan offers, not on what is ticked. Its bytes cover just what is pending already, so 300
    // MB of junk adds nothing and "all of it" stays at 7 MB.
    const Case cases[] = {
        {"nothing at all", false, false, 0, {}, 0},
        {"junk only: a 0-byte Trash step beside it", true, false, 0, {"junk", "purge"}, 0},
        {"installers only", false, true, 0, {"installers", "purge"}, 0},
        {"only the Trash", false, false, 5 * MB, {"purge"}, 5 * MB},
        {"all of it", true, true, 7 * MB, {"junk", "installers", "purge"}, 7 * MB},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one home, so an installer left from the case before would give the next
        // one a step it does not expect.
        QDir(home.filePath(QStringLiteral("Downloads"))).removeRecursively();
        if (c.installers)
            installer(QStringLiteral("Old.dmg"), 10 * 86'400);
        // A null junk stands for a scan with nothing to offer.
        host.junk =
            c.junk ? junkOf({item(home.makeFile(QStringLiteral("Library/Caches/a/1"), 10), 300 * MB)}) : nullptr;
        host.pending = c.pending;
        // Two records whenever something is pending, to match the "2 earlier cleanups" looked for
        // below; none otherwise, and then that opening must be absent.
        host.inTrash = c.pending ? QSet<QUuid>{QUuid::createUuid(), QUuid::createUuid()} : QSet<QUuid>{};
        const std::unique_ptr<FreeUpPlan> plan = make();
        EXPECT_EQ(kinds(*plan), c.kinds);
        for (const FreeUpPlan::Step &s : plan->steps()) {
            // Junk alone starts ticked; installers and the permanent step wait for the user's
            // choice.
            EXPECT_EQ(s.selected, s.kind == FreeUpPlan::Kind::junk) << s.id().toStdString();
            EXPECT_EQ(s.permanent, s.kind == FreeUpPlan::Kind::purge);
            if (s.kind == FreeUpPlan::Kind::purge) {
                EXPECT_EQ(s.bytes, c.purgeBytes);
                EXPECT_EQ(s.records.size(), host.inTrash.size());
                EXPECT_TRUE(s.items.isEmpty());
                EXPECT_EQ(s.detail.startsWith(QStringLiteral("Items from 2 earlier cleanups, plus this run's. ")),
                          c.pending > 0);
            }
        }
    }
}

// The Trash step is on offer too but starts unticked, so unticking junk leaves nothing to do. The
// run still goes through to its end: it refreshes the host once and writes one journal entry,
// whose detail is the same sentence the plan shows.
TEST_F(FreeUpPlanTest, NothingTickedRemovesNothing)
{
    host.junk = junkOf({item(QStringLiteral("/nowhere/a"), 10 * MB)});
    const std::unique_ptr<FreeUpPlan> plan = make();
    plan->setStepSelected(QStringLiteral("junk"), false);
    awaitFinished(plan->run());
    EXPECT_EQ(plan->resultText(), QStringLiteral("Nothing was removed this time."));
    EXPECT_EQ(host.junk->runs, 0);
    EXPECT_FALSE(plan->running());
    EXPECT_TRUE(plan->currentText().isEmpty());
    EXPECT_EQ(host.refreshes, 1);
    const QList<JournalEntry> notes = Journal::load();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.first().title, QStringLiteral("Freed up space by plan"));
    EXPECT_EQ(notes.first().detail, plan->resultText());
    EXPECT_EQ(notes.first().symbol, QStringLiteral("list.bullet.clipboard"));
    EXPECT_EQ(notes.first().page, QStringLiteral("journal"));
}

// A start while the plan runs, and one after it ran, do nothing; file ticks
// are ignored then too.
TEST_F(FreeUpPlanTest, RunsOnce)
{
    host.junk = junkOf({item(QStringLiteral("/nowhere/a"), 10 * MB), item(QStringLiteral("/nowhere/b"), 5 * MB)});
    // Holds the junk clean-up open until the test delivers its result, so the plan can be looked
    // at while it is surely still running.
    host.junk->held.emplace();
    const std::unique_ptr<FreeUpPlan> plan = make();
    QFuture<void> first = plan->run();
    EXPECT_TRUE(plan->running());
    EXPECT_EQ(plan->currentText(), plan->steps().first().title);
    plan->run();
    // The tick must not change under a running step; the item stays selected, and the second start
    // above has not begun another junk run.
    plan->setFile(QStringLiteral("junk"), QStringLiteral("/nowhere/a"), false);
    EXPECT_TRUE(plan->steps().first().items.first().selected);
    EXPECT_EQ(host.junk->runs, 1);

    // The sentence takes its figures from this result: 15 MB freed gives "15 MB moved", and the
    // one entry in the failed list gives "1 item was skipped".
    RemoveResult result;
    result.freed = 15 * MB;
    result.failed = {{QStringLiteral("/nowhere/b"), QStringLiteral("in use")}};
    host.junk->held->addResult(std::optional<RemoveResult>(result));
    host.junk->held->finish();
    awaitFinished(first);
    EXPECT_EQ(plan->resultText(),
              QStringLiteral("Done: 15 MB moved to the Trash (undo from What Pemmo Did). 1 item was "
                             "skipped — likely in use or not permitted."));
    // A finished plan stays finished. Neither the start nor the untick has an effect, and the
    // journal still holds the single entry from the first run.
    plan->run();
    plan->setStepSelected(QStringLiteral("junk"), false);
    EXPECT_TRUE(plan->steps().first().selected);
    EXPECT_EQ(host.junk->runs, 1);
    EXPECT_EQ(Journal::load().size(), 1);
}

// The Trash step empties the records it was built with and the ones this run
// wrote, each once, if still in the Trash; a clean-up recorded elsewhere
// while the plan ran keeps its Trash items.
TEST_F(FreeUpPlanTest, PurgeTouchesOnlyThisPlansRecords)
{
    // Three clean-ups with different fates: one still in the Trash when the step runs, one that
    // has left it by then, and one the plan never knew about.
    const QUuid earlier = QUuid::createUuid();
    const QUuid gone = QUuid::createUuid();
    const QUuid foreign = QUuid::createUuid();
    host.junk = junkOf({item(QStringLiteral("/nowhere/a"), 1 * GB)});
    host.pending = 200 * MB;
    host.inTrash = {earlier, gone};
    const std::unique_ptr<FreeUpPlan> plan = make();
    ASSERT_EQ(kinds(*plan), (QStringList{"junk", "purge"}));
    // What is in the Trash at the end of the run: not `gone` any more, but
    // this run's junk record and another clean-up's.
    host.junk->meanwhile = [&] { host.inTrash = {earlier, host.junk->recordID, foreign}; };
    // The sizes tell the records apart in the result: 200 MB plus 1 GB gives the expected 1.2 GB,
    // whereas touching the foreign record would add 3 GB.
    host.purgeBytes = {{earlier, 200 * MB}, {host.junk->recordID, 1 * GB}, {foreign, 3 * GB}};
    plan->setStepSelected(QStringLiteral("purge"), true);
    awaitFinished(plan->run());

    // Earlier records come first and this run's own after them. The run's 1 GB is counted twice in
    // the sentence, once as moved and once as deleted, since it went through both steps.
    EXPECT_EQ(host.purged, (QList<QUuid>{earlier, host.junk->recordID}));
    EXPECT_EQ(plan->resultText(),
              QStringLiteral(
                  "Done: 1 GB moved to the Trash (undo from What Pemmo Did); 1.2 GB deleted for good, space is back."));
}

// A junk clean-up that could not start counts its items as skipped.
TEST_F(FreeUpPlanTest, JunkThatDidNotStartIsSkipped)
{
    // Two items, so that the skipped count is seen to come from the step's list: no removal result
    // exists to count failures from.
    host.junk = junkOf({item(QStringLiteral("/nowhere/a"), 1 * MB), item(QStringLiteral("/nowhere/b"), 1 * MB)});
    host.junk->refuse = true;
    const std::unique_ptr<FreeUpPlan> plan = make();
    awaitFinished(plan->run());
    EXPECT_EQ(plan->resultText(),
              QStringLiteral("Nothing was removed this time. 2 items were skipped — likely in use or not permitted."));
}

// Installers go to the Trash through the deletion engine, only the ticked
// ones; a file changed since the plan was made is skipped.
TEST_F(FreeUpPlanTest, InstallersGoToTheTrash)
{
    const QString old = installer(QStringLiteral("Old.dmg"), 10 * 86'400);
    const QString kept = installer(QStringLiteral("Kept.pkg"), 10 * 86'400);
    const QString changed = installer(QStringLiteral("Changed.dmg"), 10 * 86'400);
    const std::unique_ptr<FreeUpPlan> plan = make();
    ASSERT_EQ(kinds(*plan), (QStringList{"installers", "purge"}));
    // Installers start unticked, so without this the run would leave all three files where they
    // are.
    plan->setStepSelected(QStringLiteral("installers"), true);
    plan->setFile(QStringLiteral("installers"), kept, false);
    // Growing the file after the plan was made puts it out of step with the snapshot taken then.
    // It is closed before the run so that the added bytes have reached the disk.
    QFile file(changed);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(QByteArray(10000, 'x'));
    file.close();
    awaitFinished(plan->run());

    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_TRUE(QFileInfo::exists(changed));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral(".Trash/Old.dmg"))));
    // The beginning and end are compared, leaving the amount between them open. The one skipped
    // item is the changed file; the unticked one was never part of the run and is not counted.
    EXPECT_TRUE(plan->resultText().startsWith(QStringLiteral("Done: ")));
    EXPECT_TRUE(plan->resultText().endsWith(QStringLiteral(
        "moved to the Trash (undo from What Pemmo Did). 1 item was skipped — likely in use or not permitted.")));
}

TEST(FreeUpPlanText, Sentence)
{
    Defaults::useMemoryBackend();
    struct Case
    {
        const char *language;
        FreeUpPlan::Totals totals;
        const char *text;
    };
    // Each part of the sentence shows up only when its figure is set, and skipped items get a
    // sentence of their own even when nothing was removed. Evictions are worded as accepted, with
    // the freed bytes given as what was observed so far.
    const Case cases[] = {
        {"en", {}, "Nothing was removed this time."},
        {"zh", {}, "这次没有删掉任何东西。"},
        {"en",
         {.moved = 0, .deleted = 0, .freed = 0, .evicted = 0, .skipped = 3},
         "Nothing was removed this time. 3 items were skipped — likely in use or not permitted."},
        {"en",
         {.moved = 0, .deleted = 0, .freed = 40 * MB, .evicted = 2, .skipped = 0},
         "Done: 2 iCloud evictions accepted; 40 MB observed local reduction, further release may be delayed."},
        // One of each is one, not "1 items".
        {"en",
         {.moved = 0, .deleted = 0, .freed = 1 * MB, .evicted = 1, .skipped = 1},
         "Done: 1 iCloud eviction accepted; 1 MB observed local reduction, further release may be delayed. 1 item "
         "was skipped — likely in use or not permitted."},
        {"zh",
         {.moved = 1 * GB, .deleted = 200 * MB, .freed = 0, .evicted = 0, .skipped = 1},
         "做完了：1 GB 移进了废纸篓（在「做过的事」里能撤回）；永久删除了 200 MB，空间已经腾出来了。1 "
         "项没处理成，多半是正在使用或没有权限。"},
    };
    for (const Case &c : cases) {
        // Set anew for each case, as the sentence is put together in whatever language is current
        // when it is asked for.
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.language));
        EXPECT_EQ(FreeUpPlan::sentence(c.totals), QString::fromUtf8(c.text));
    }
}

// The card's figures: what the ticked steps add up to and what comes back.
TEST(FreeUpPlanFigures, SelectedAndEstimated)
{
    Defaults::useMemoryBackend();
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    using K = FreeUpPlan::Kind;
    struct Case
    {
        const char *name;
        QList<FreeUpPlan::Step> steps;
        qint64 selected;
        qint64 estimated;
        bool purge;
    };
    // Moving junk to the Trash frees nothing by itself: with the Trash step unticked, 1 GB is
    // selected but 0 is expected back, and with it ticked the whole 1 GB + 200 MB = 1200 MB is.
    // iCloud bytes come back without that step. A ticked Trash step counts as selected even at 0
    // bytes.
    const Case cases[] = {
        {"junk and purge ticked",
         {step(K::junk, 1 * GB, true), step(K::purge, 200 * MB, true)},
         1200 * MB,
         1200 * MB,
         true},
        {"purge unticked", {step(K::junk, 1 * GB, true), step(K::purge, 200 * MB, false)}, 1 * GB, 0, false},
        {"iCloud alone",
         {step(K::icloud, 300 * MB, true), step(K::installers, 50 * MB, false)},
         300 * MB,
         300 * MB,
         false},
        {"purge alone at 0 bytes", {step(K::purge, 0, true)}, 0, 0, true},
    };
    for (const Case &c : cases) {
        // No host is needed, because the plan is only asked for its figures and is not run.
        FreeUpPlan plan(std::nullopt, c.steps, nullptr);
        EXPECT_EQ(plan.selectedBytes(), c.selected) << c.name;
        EXPECT_EQ(plan.estimatedRecovery(), c.estimated) << c.name;
        EXPECT_EQ(plan.purgeSelected(), c.purge) << c.name;
    }
}

// Unticking every file of a step leaves it ticked at 0 bytes, and its box
// cannot be changed then; a permanent step at 0 bytes still can.
TEST(FreeUpPlanFigures, FileTicksSetTheStepsBytes)
{
    Defaults::useMemoryBackend();
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    using K = FreeUpPlan::Kind;
    FreeUpPlan plan(std::nullopt,
                    {step(K::installers, 30 * MB, true,
                          {item(QStringLiteral("/d/a.dmg"), 10 * MB), item(QStringLiteral("/d/b.pkg"), 20 * MB)}),
                     step(K::purge, 0, false)},
                    nullptr);
    // The step's bytes follow its ticked files: 30 MB less the 10 MB file leaves 20 MB.
    plan.setFile(QStringLiteral("installers"), QStringLiteral("/d/a.dmg"), false);
    EXPECT_EQ(plan.steps().first().bytes, 20 * MB);
    // An unknown file in a known step, and a known file under an unknown step, are both ignored
    // and leave the bytes at 20 MB.
    plan.setFile(QStringLiteral("installers"), QStringLiteral("/d/nothing"), false);
    plan.setFile(QStringLiteral("nothing"), QStringLiteral("/d/b.pkg"), false);
    EXPECT_EQ(plan.steps().first().bytes, 20 * MB);
    plan.setFile(QStringLiteral("installers"), QStringLiteral("/d/b.pkg"), false);
    EXPECT_EQ(plan.steps().first().bytes, 0);
    EXPECT_TRUE(plan.steps().first().selected);
    // With 0 bytes left, the request to untick is ignored, which agrees with the row's "checkable"
    // being false below.
    plan.setStepSelected(QStringLiteral("installers"), false);
    EXPECT_TRUE(plan.steps().first().selected);

    const QVariantList rows = plan.stepRows();
    ASSERT_EQ(rows.size(), 2);
    const QVariantMap installers = rows.first().toMap();
    EXPECT_EQ(installers.value("sizeText").toString(), QStringLiteral("0 KB"));
    EXPECT_FALSE(installers.value("checkable").toBool());
    EXPECT_FALSE(installers.value("last").toBool());
    const QVariantMap purge = rows.last().toMap();
    // At 0 bytes the Trash step shows words in place of a size, because it will also empty what
    // this run moves there; that is why it can still be ticked.
    EXPECT_EQ(purge.value("sizeText").toString(), QStringLiteral("incl. this run"));
    EXPECT_TRUE(purge.value("checkable").toBool());
    EXPECT_TRUE(purge.value("last").toBool());
    plan.setStepSelected(QStringLiteral("purge"), true);
    EXPECT_TRUE(plan.purgeSelected());
    EXPECT_EQ(plan.purgeWarning(),
              QStringLiteral(
                  "Permanently deletes 0 KB left in the Trash by 0 earlier cleanups, plus what this run moves there. "
                  "Anything else added to the Trash meanwhile is left alone. This can't be undone."));
}

// The Trash step and its warning count the earlier clean-ups, one as one.
TEST(FreeUpPlanFigures, TheTrashStepCountsEarlierCleanUps)
{
    Defaults::useMemoryBackend();
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    // The text after the noun is part of each match, so "1 earlier cleanup," would not be
    // satisfied by a plural "cleanups,".
    const struct
    {
        int records;
        const char *detail;
        const char *warning;
    } cases[] = {
        {1, "Items from 1 earlier cleanup, plus this run's. ", "left in the Trash by 1 earlier cleanup, plus"},
        {2, "Items from 2 earlier cleanups, plus this run's. ", "left in the Trash by 2 earlier cleanups, plus"},
    };
    for (const auto &c : cases) {
        QList<QUuid> records;
        for (int i = 0; i < c.records; ++i)
            records << QUuid::createUuid();
        // The step is optional, so it is checked before use. A ticked copy of it then goes into a
        // plan of its own, which builds the warning from the step's record count.
        const std::optional<FreeUpPlan::Step> purge = FreeUpPlan::purgeStep(5 * MB, records, true);
        ASSERT_TRUE(purge) << c.records;
        EXPECT_TRUE(purge->detail.startsWith(QString::fromUtf8(c.detail))) << purge->detail.toStdString();
        FreeUpPlan::Step ticked = *purge;
        ticked.selected = true;
        FreeUpPlan plan(std::nullopt, {ticked}, nullptr);
        EXPECT_TRUE(plan.purgeWarning().contains(QString::fromUtf8(c.warning))) << plan.purgeWarning().toStdString();
    }
}
