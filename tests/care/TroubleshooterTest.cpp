// The troubleshooter: each symptom with and without its finding, the page
// state's run over fake sources, the buttons, and the page's pictures.
#include "care/Troubleshooter.h"
#include "care/CarePages.h"
#include "care/DiagnoseModel.h"
#include "foundation/CoreSettings.h"
#include "foundation/Format.h"
#include "foundation/PowerManager.h"
#include "support/Await.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Troubleshooter::Readings;
using Troubleshooter::Symptom;
// 64 bits wide so that products such as 2048 * MiB, which is 2147483648, do not overflow an int.
constexpr qint64 MiB = 1024 * 1024;

// Hands out whatever its public fields hold at the time of the call, so a test can change them
// between runs. An empty `space` stands for no records yet. The test owns the object and only its
// address is installed, so it has to be taken out before the object's scope ends.
class FakeSources : public DiagnosisSources
{
public:
    QList<BusyProcess> busy;
    std::optional<SpaceGrowth> space;
    QList<BusyProcess> busyProcesses() const override { return busy; }
    std::optional<SpaceGrowth> spaceGrowth() const override { return space; }
};

// Keeps the order of the findings, so comparing the lists also checks which finding comes first.
QStringList ids(const QList<Troubleshooter::Finding> &findings)
{
    QStringList list;
    for (const Troubleshooter::Finding &finding : findings)
        list << finding.id;
    return list;
}

// This builder and those below each fill in one kind of reading and leave the rest at their
// defaults, so a row's finding can come only from the value it names.
Readings busy(double cpu)
{
    Readings r;
    r.busy = {{QStringLiteral("Encoder"), cpu}};
    return r;
}

// `used` is a fraction, 0.85 for 85 %, and `swap` is in bytes.
Readings memory(double used, qint64 swap)
{
    Readings r;
    r.memoryUsed = used;
    r.swapUsed = swap;
    return r;
}

Readings hot()
{
    Readings r;
    r.hot = true;
    return r;
}

// The battery is set even when the percentage is not: an unknown capacity is not the same as
// having no battery.
Readings capacity(std::optional<int> percent)
{
    Readings r;
    platform::BatteryInfo battery;
    battery.maxCapacityPercent = percent;
    r.battery = battery;
    return r;
}

Readings logins(std::optional<int> count)
{
    Readings r;
    r.loginItems = count;
    return r;
}

// All sizes are in bytes. The closing 7 is the number of days, which GrowthFindingCountsItsDays
// replaces with its own.
Readings space(qint64 drop, qint64 grew, qint64 unexplained)
{
    Readings r;
    r.space = DiagnosisSources::SpaceGrowth{drop, QStringLiteral("Downloads"), grew, unexplained, 7};
    return r;
}

} // namespace

TEST(Troubleshooter, EachSymptomWithAndWithoutItsFinding)
{
    // The pairs sit on either side of each limit. A program counts from 30 % on. Memory must be
    // over 85 % and swap over 2 GiB, and 2147483649 is one byte past that. Capacity counts below
    // 80 %, login items above 15. Free space must drop by more than 512 MiB before anything is
    // reported: at exactly 512 neither the folder nor the unexplained 1 GiB counts. Past that, a
    // folder counts from 1 MiB and the unexplained part from 1 GiB.
    const struct
    {
        const char *name;
        Symptom symptom;
        Readings readings;
        QStringList found;
    } rows[] = {
        {"slow: a program at 30 %", Symptom::slow, busy(30), {"busy"}},
        {"slow: a program at 29.9 %", Symptom::slow, busy(29.9), {}},
        {"slow: memory over 85 % with over 2 GiB of swap", Symptom::slow, memory(0.851, 2147483649), {"memory"}},
        {"slow: memory at 85 %", Symptom::slow, memory(0.85, 4LL << 30), {}},
        {"slow: 2 GiB of swap exactly", Symptom::slow, memory(0.9, 2147483648), {}},
        {"slow: running hot", Symptom::slow, hot(), {"hot"}},
        {"hot: running hot", Symptom::hot, hot(), {"hot"}},
        {"hot: a busy program", Symptom::hot, busy(150), {"busy"}},
        {"hot: calm", Symptom::hot, Readings{}, {}},
        {"battery: capacity 79 %", Symptom::battery, capacity(79), {"capacity"}},
        {"battery: capacity 80 %", Symptom::battery, capacity(80), {}},
        {"battery: capacity unknown", Symptom::battery, capacity(std::nullopt), {}},
        {"battery: none", Symptom::battery, Readings{}, {"noBattery"}},
        {"battery: none, a busy program", Symptom::battery, busy(150), {"noBattery", "busy"}},
        {"startup: 16 login items", Symptom::startup, logins(16), {"login"}},
        {"startup: 15 login items", Symptom::startup, logins(15), {}},
        {"startup: not counted", Symptom::startup, logins(std::nullopt), {}},
        {"space: a folder grew as free space dropped", Symptom::space, space(513 * MiB, MiB, 0), {"grew"}},
        {"space: 1 GiB unexplained", Symptom::space, space(2048 * MiB, 0, 1024 * MiB), {"unexplained"}},
        {"space: a drop of 512 MiB exactly", Symptom::space, space(512 * MiB, 400 * MiB, 1024 * MiB), {}},
        {"space: a folder grew by less than 1 MiB", Symptom::space, space(600 * MiB, MiB - 1, 0), {}},
        {"space: no ledger yet", Symptom::space, Readings{}, {"ledger"}},
    };
    // The order counts too: without a battery, "noBattery" comes before "busy".
    for (const auto &row : rows)
        EXPECT_EQ(ids(Troubleshooter::findings(row.symptom, row.readings)), row.found) << row.name;
}

// The growth finding tells over how many days free space dropped, in
// either language, one day as one day.
TEST(Troubleshooter, GrowthFindingCountsItsDays)
{
    const struct
    {
        const char *lang;
        int days;
        const char *detail;
    } rows[] = {
        {"en", 1, "Free space dropped by %1 over 1 day"},
        {"en", 3, "Free space dropped by %1 over 3 days"},
        {"zh", 1, "最近 1 天可用空间少了 %1"},
        {"zh", 3, "最近 3 天可用空间少了 %1"},
    };
    // Kept so that the language the test started with can be set again at the end.
    const QString language = CoreSettings::language.get();
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.lang) + ' ' + std::to_string(row.days));
        CoreSettings::language.set(QString::fromLatin1(row.lang));
        // 600 MiB is past the 512 MiB limit and 2 MiB past the folder's 1 MiB, with nothing
        // unexplained, so the growth finding stands alone.
        Readings readings = space(600 * MiB, 2 * MiB, 0);
        readings.space->days = row.days;
        const QList<Troubleshooter::Finding> found = Troubleshooter::findings(Symptom::space, readings);
        // An ASSERT because first() below needs a list that is not empty.
        ASSERT_EQ(ids(found), (QStringList{"grew"}));
        // The size goes through formatBytes in the row's language on this side as well, so the
        // test is about the sentence and not about how sizes are written.
        EXPECT_EQ(found.first().detail.toStdString(),
                  QString::fromUtf8(row.detail).arg(formatBytes(600 * MiB)).toStdString());
    }
    CoreSettings::language.set(language);
}

// With no space records yet the finding sends the user to the Space Growth
// page, and names it as the sidebar and the page's own title do.
TEST(Troubleshooter, NoLedgerFindingNamesThePageItOpens)
{
    const struct
    {
        const char *lang, *page;
    } rows[] = {{"en", "Space Growth"}, {"zh", "空间增长"}};
    const QString language = CoreSettings::language.get();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.lang);
        CoreSettings::language.set(QString::fromLatin1(row.lang));
        // Default readings hold no space growth at all, which is the case that gives the "ledger"
        // finding.
        const QList<Troubleshooter::Finding> found = Troubleshooter::findings(Symptom::space, Readings{});
        ASSERT_EQ(ids(found), (QStringList{"ledger"}));
        // Only the page's name has to be in the sentence; the words around it are free to change.
        EXPECT_TRUE(found.first().detail.contains(QString::fromUtf8(row.page))) << found.first().detail.toStdString();
    }
    CoreSettings::language.set(language);
}

TEST(DiagnoseModel, RunsOverTheSourcesAndOffersItsButtons)
{
    TempHome home;
    FakeSources sources;
    sources.busy = {{QStringLiteral("Encoder"), 180}};
    // Installed before the model is made, so that its runs read the fake processes and space
    // records.
    DiagnosisSources::install(&sources);
    DiagnoseModel model;
    EXPECT_TRUE(model.symptom().isEmpty());
    EXPECT_FALSE(model.running());
    EXPECT_TRUE(model.findings().isEmpty());
    EXPECT_EQ(model.symptoms().size(), 5);

    // 180 % is far above the 30 % limit, so the busy program has to be found.
    model.diagnose(QStringLiteral("hot"));
    // The run is under way as soon as diagnose() returns; its findings arrive later through the
    // event loop.
    EXPECT_TRUE(model.running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.checked(); }, 30'000));
    EXPECT_DOUBLE_EQ(model.progress(), 1);
    EXPECT_EQ(ids(model.findings()), (QStringList{"busy"}));
    QSignalSpy release(&model, &DiagnoseModel::releaseRequested);
    // The number is the finding's place in the current list. For a busy program its button asks
    // for a release.
    model.perform(0);
    EXPECT_EQ(release.count(), 1);

    // `space` was never filled in, so this run has to end with the "ledger" finding.
    sources.busy.clear();
    model.diagnose(QStringLiteral("space"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.checked(); }, 30'000));
    EXPECT_EQ(ids(model.findings()), (QStringList{"ledger"}));
    QSignalSpy feedback(&model, &DiagnoseModel::feedback);
    // The same index now means the new run's finding: it sends feedback that names a page instead
    // of asking for a release.
    model.perform(0);
    ASSERT_EQ(feedback.count(), 1);
    // The outer first() is the first signal, the inner one that signal's first argument.
    EXPECT_EQ(feedback.first().first().value<Feedback>().page, "spaceGrowth");

    model.diagnose(QStringLiteral("startup")); // the fresh home has no login items
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.checked(); }, 30'000));
    EXPECT_TRUE(model.findings().isEmpty());

    // A run dropped by a reset leaves nothing behind.
    sources.busy = {{QStringLiteral("Encoder"), 180}};
    model.diagnose(QStringLiteral("slow"));
    model.reset();
    // Gives the dropped run time to finish on its worker. Without the wait the checks below would
    // pass even if its result came in later.
    ASSERT_TRUE(awaitQuiet());
    EXPECT_TRUE(model.symptom().isEmpty());
    EXPECT_FALSE(model.running());
    EXPECT_FALSE(model.checked());
    EXPECT_TRUE(model.findings().isEmpty());
    // Taken out before `sources` goes out of scope, or the installed pointer would outlive it.
    DiagnosisSources::install(nullptr);
}

TEST(DiagnoseView, PicturesWithFindings)
{
    TempHome home;
    FakeSources sources;
    sources.busy = {{QStringLiteral("Video Encoder"), 212}};
    // Free space fell by 6 GiB, 4 of them in the folder and 2 unexplained. Each is past its limit,
    // so one run gives both findings.
    sources.space = DiagnosisSources::SpaceGrowth{6LL << 30, QStringLiteral("Downloads"), 4LL << 30, 2LL << 30, 7};
    DiagnosisSources::install(&sources);
    const QString folder = SceneItems::screensDir(QStringLiteral("care"));
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        CoreSettings::language.set(QString::fromLatin1(lang));
        DiagnoseModel model;
        ViewHarness harness;
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Care"), QStringLiteral("DiagnoseView"),
                                        {{QStringLiteral("model"), QVariant::fromValue(&model)}});
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        QQuickItem *chip = SceneItems::named(view, QStringLiteral("symptom_space"));
        ASSERT_NE(chip, nullptr);
        // Measured before the click, to be compared with the chosen chip's size afterwards.
        const QSizeF chipSize = chip->size();
        SceneItems::click(harness.window(), view, QStringLiteral("symptom_space"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.checked(); }, 30'000));
        // The chosen chip is filled in at the size it had: the row does not jump.
        EXPECT_EQ(chip->size(), chipSize);
        EXPECT_NE(SceneItems::named(view, QStringLiteral("finding_grew")), nullptr);
        EXPECT_NE(SceneItems::named(view, QStringLiteral("finding_unexplained")), nullptr);
        SceneItems::savePicture(harness.window(), folder, QString::fromLatin1(lang) + "-diagnose-findings");
        // A finding's button does what it says: "Review" opens its page.
        QSignalSpy feedback(&model, &DiagnoseModel::feedback);
        // The clicked button belongs to the growth finding, so exactly one feedback is expected,
        // naming the page of the space records.
        SceneItems::click(harness.window(), view, QStringLiteral("findingAction_grew"));
        ASSERT_EQ(feedback.count(), 1);
        EXPECT_EQ(feedback.first().first().value<Feedback>().page, "spaceGrowth");
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
    DiagnosisSources::install(nullptr);
}

// The page shows the one state the window's buttons are wired to: a state
// of its own would take the clicks of "Review" and "See What's Busy" to
// nobody.
TEST(DiagnosePage, ShowsTheStateTheWindowIsWiredTo)
{
    TempHome home;
    ViewHarness harness;
    // Loaded without a model from the test, so the page has to find its state by itself.
    QQuickItem *page = harness.load(QStringLiteral("Vesk.Care"), QStringLiteral("DiagnosePage"));
    ASSERT_NE(page, nullptr) << harness.errors().toStdString();
    // Compares the objects themselves: another model with equal contents would not do.
    EXPECT_EQ(page->property("model").value<QObject *>(), CarePages::shared().diagnose());
}
