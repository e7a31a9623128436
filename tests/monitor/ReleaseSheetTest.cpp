// The "Check Busy Apps" sheet: quitting real child processes pinned to their
// start, the sheet's texts, the local model server over a loopback fake, and
// the sheet offscreen from measuring to the result.
#include "monitor/ReleaseSheet.h"
#include "foundation/Defaults.h"
#include "foundation/JournalNotes.h"
#include "foundation/Lang.h"
#include "monitor/LocalModels.h"
#include "platform/processes/ProcessTable.h"
#include "platform/windows/WindowedPrograms.h"
#include "support/Await.h"
#include "support/LoopbackHttpServer.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPromise>
#include <QQuickItem>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The choice is written to the shared defaults and outlasts the test that made it, so tests that
// switch to Chinese go back to English when they are done.
void setLanguage(const char *lang)
{
    Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
}

// A child that prints "ready" once its signal handling is set, then idles.
std::unique_ptr<QProcess> child(bool ignoreTerm)
{
    auto process = std::make_unique<QProcess>();
    // The trap comes before the echo, so once "ready" is read the signal is already ignored. In
    // the other script exec replaces the shell, so the pid that QProcess knows is that of sleep
    // itself and a terminate signal ends it directly.
    const QString script = ignoreTerm ? QStringLiteral("trap '' TERM; echo ready; while :; do sleep 1; done")
                                      : QStringLiteral("echo ready; exec sleep 600");
    process->start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    EXPECT_TRUE(process->waitForStarted(30'000));
    // Without this wait a quit could reach the stubborn child before its trap is set and end it. A
    // child still running when its QProcess is destroyed is killed there, so none outlives its
    // test.
    EXPECT_TRUE(process->waitForReadyRead(30'000));
    return process;
}

// Describes a real child as the sheet would list it, already selected and with a made-up CPU
// share. Callers overwrite what their case needs.
HeavyProcess target(const QProcess &process, const QString &name,
                    HeavyProcess::Kind kind = HeavyProcess::Kind::background)
{
    HeavyProcess p;
    p.pid = process.processId();
    p.name = name;
    p.kind = kind;
    p.cpu = 40;
    p.selected = true;
    // The start is read from the system's process table because pid and start together pin a
    // process. If the child is not in the table, started keeps its default.
    for (const platform::ProcessRecord &record : platform::ProcessTable().read())
        if (record.pid == p.pid)
            p.started = quint64(record.started);
    return p;
}

// Runs the event loop until `done` holds; false after a generous minute.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 60'000)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so it is checked at least once and one that
    // already holds returns at once.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Answers arrive through the event loop, which has to run here for the condition to
        // change. The short sleep after it keeps the loop from spinning when no events are
        // pending.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return true;
}

// Builds the server's list of loaded models from name, size and size_vram. Names go in unescaped,
// so they must not contain quotes or backslashes.
QByteArray modelsBody(const QList<std::tuple<const char *, qint64, qint64>> &models)
{
    QByteArray body = "{\"models\":[";
    for (int i = 0; i < models.size(); ++i) {
        const auto &[name, size, vram] = models.at(i);
        body += (i ? "," : "") + QByteArray("{\"name\":\"") + name + "\",\"size\":" + QByteArray::number(size)
                + ",\"size_vram\":" + QByteArray::number(vram) + ",\"digest\":\"x\"}";
    }
    return body + "]}";
}

// No desktop windows: every quit request is the terminate signal.
class NoWindows : public platform::WindowedPrograms
{
public:
    // The instance installs itself for its own lifetime. Tests declare it before their children
    // and sheets, so it is destroyed after them and stays in place during each quit.
    NoWindows() { setForTesting(this); }
    ~NoWindows() override { setForTesting(nullptr); }
    QList<qint64> pids() const override { return {}; }
    qint64 activePid() const override { return 0; }
    bool closeWindows(qint64) override { return false; }
};

} // namespace

TEST(ReleaseSheet, QuitsOnlyThePinnedProcess)
{
    NoWindows desktop;
    auto ends = child(false);
    auto stubborn = child(true);
    auto reused = child(false);
    auto unknown = child(false);
    HeavyProcess moved = target(*reused, QStringLiteral("moved"));
    moved.started += 7; // the number now names a process that started later
    // A start of 0 pins nothing, so this target has to be left alone even though its process is
    // running.
    HeavyProcess blank = target(*unknown, QStringLiteral("blank"));
    blank.started = 0;
    // Shares its process with blank but has the right start, so only its kind can spare it. It is
    // expected in neither list of the outcome, not even among the remaining.
    HeavyProcess system = target(*unknown, QStringLiteral("system"), HeavyProcess::Kind::system);

    QObject context;
    const ReleaseSheet::QuitOutcome outcome = awaitResult(ReleaseSheet::quitTargets(
        {target(*ends, QStringLiteral("ends")), target(*stubborn, QStringLiteral("stubborn")), moved, blank, system},
        &context, {25, 200}));
    EXPECT_EQ(outcome.quit, QStringList{QStringLiteral("ends")});
    // Left alone first, in order, then the one that stayed.
    EXPECT_EQ(outcome.remaining,
              (QStringList{QStringLiteral("moved"), QStringLiteral("blank"), QStringLiteral("stubborn")}));
    // QProcess may not have noticed the exit yet, hence the wait. The state is asked first because
    // waitForFinished returns false for a process already known to have ended.
    EXPECT_TRUE(ends->state() == QProcess::NotRunning || ends->waitForFinished(30'000));
    EXPECT_EQ(stubborn->state(), QProcess::Running);
    EXPECT_EQ(reused->state(), QProcess::Running);
    EXPECT_EQ(unknown->state(), QProcess::Running);
}

TEST(ReleaseSheet, Texts)
{
    setLanguage("en");
    struct Summary
    {
        int count;
        double cpu, gpu;
        const char *en;
    };
    // Shares are cut, not rounded: 99.9 reads 99% and 31.7 reads 31%. A GPU share of 0.9 is cut to
    // 0 and its part of the sentence is left out.
    for (const Summary &s : {Summary{0, 0, 0, "Click cards to choose apps to quit"},
                             Summary{1, 99.9, 0.9, "1 selected · about 99% CPU less"},
                             Summary{2, 60.2, 31.7, "2 selected · about 60% CPU less, 31% GPU"}})
        EXPECT_EQ(ReleaseSheet::summaryText(s.count, s.cpu, s.gpu), QString::fromUtf8(s.en));
    // The arguments are the number quit, CPU before, GPU before, CPU after, GPU after and the
    // names that stayed. The totals are cut as well, so 180.6 reads 180% and 0.5 reads 0%.
    EXPECT_EQ(ReleaseSheet::resultText(2, 180.6, 40.2, 60.9, 0.5, {QStringLiteral("Editor")}),
              QString::fromUtf8("Quit 2. Listed totals: CPU 180% → 60%, GPU 40% → 0%. Editor didn't quit; check "
                                "for unsaved work"));
    setLanguage("zh");
    EXPECT_EQ(ReleaseSheet::summaryText(1, 99.9, 1.2), QString::fromUtf8("已选 1 个 · 预计降低 99% CPU、1% GPU"));
    // With nothing quit the sentence still gives the count and both totals, and several names are
    // joined with the Chinese list mark.
    EXPECT_EQ(ReleaseSheet::resultText(0, 10, 0, 10, 0, {QStringLiteral("A"), QStringLiteral("B")}),
              QString::fromUtf8(
                  "已退出 0 个程序。列表合计：CPU 10% → 10%，GPU 0% → 0%。A、B 没有退出，请检查是否需要保存文档"));
    setLanguage("en");
    struct Tone
    {
        double value;
        bool byGPU;
        bool orange;
        const char *text;
    };
    // A card's value is rounded, unlike the sentences above, but its colour follows the exact
    // number: 49.9 reads 50% and is not orange, while 50 is. By GPU, 30 is already enough. A small
    // share such as 0.6 shows a dash rather than 1%, and 250 is not capped.
    for (const Tone &t : {Tone{50, false, true, "50%"}, Tone{49.9, false, false, "50%"}, Tone{30, true, true, "30%"},
                          Tone{0.6, false, false, "—"}, Tone{250, false, true, "250%"}}) {
        EXPECT_EQ(ReleaseSheet::isOrange(t.value, t.byGPU), t.orange) << t.value;
        EXPECT_EQ(ReleaseSheet::valueText(t.value), QString::fromUtf8(t.text));
    }
}

TEST(ReleaseSheet, LocalModelServer)
{
    setLanguage("en");
    // Nothing listening: an empty list stays empty, unannounced.
    LocalModels::setPortForTesting(QUrl(LoopbackHttpServer::refusingAddress()).port());
    LocalModels models;
    QSignalSpy changes(&models, &LocalModels::loadedChanged);
    bool done = false;
    // The callback has to run even when the connection is refused, or a caller waiting for it
    // would never go on.
    models.refresh([&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(changes.count(), 0);

    LoopbackHttpServer server;
    LocalModels::setPortForTesting(server.port());
    // Sets the next answer and waits until it has been taken in, so the checks after each call see
    // the new list. The assertion inside returns from the lambda only, not from the test.
    const auto refresh = [&](const QByteArray &body) {
        server.setBody("/api/ps", body);
        bool finished = false;
        models.refresh([&] { finished = true; });
        ASSERT_TRUE(waitUntil([&] { return finished; }));
    };
    const QByteArray two = modelsBody({{"llama3:8b", 5'000'000'000, 5'000'000'000}, {"qwen2:7b", 4'000'000'000, 0}});
    // The same body is read twice on purpose: the second reading changes nothing and must not be
    // announced, which leaves the count at 1.
    refresh(two);
    refresh(two);
    EXPECT_EQ(changes.count(), 1);
    ASSERT_EQ(models.loaded().size(), 2);
    EXPECT_EQ(models.loaded().at(1), (LocalModels::Loaded{QStringLiteral("qwen2:7b"), 4'000'000'000, 0}));
    // Only the video memory of the first model differs, and that alone counts as a change.
    refresh(modelsBody({{"llama3:8b", 5'000'000'000, 4'000'000'000}, {"qwen2:7b", 4'000'000'000, 0}}));
    EXPECT_EQ(changes.count(), 2);
    // An array at the top level is not the expected object, so the answer empties the list instead
    // of leaving the old one.
    refresh("[{\"name\":\"x\"}]");
    EXPECT_TRUE(models.loaded().isEmpty());
    // Fills the list again, so that the empty answer after it has something to clear.
    refresh(two);
    refresh("{\"models\":[]}");
    EXPECT_TRUE(models.loaded().isEmpty());
    // An entry with missing or mistyped fields is kept, not dropped: the name becomes "?" and a
    // size that is no number becomes 0.
    EXPECT_EQ(LocalModels::parse("{\"models\":[{\"size\":\"big\"}]}").value(),
              (QList<LocalModels::Loaded>{{QStringLiteral("?"), 0, 0}}));

    // Unload: exactly the two keys; the toast follows the list read after it.
    QSignalSpy toasts(&models, &LocalModels::feedback);
    server.setBody("/api/ps", modelsBody({{"qwen2:7b", 4'000'000'000, 0}}));
    models.unload(QStringLiteral("llama3:8b"), 5'000'000'000);
    ASSERT_TRUE(waitUntil([&] { return toasts.count() == 1; }));
    // The last request is the list read that follows the unload, so the unload itself is the one
    // before it.
    const LoopbackHttpServer::Request unload = server.requests().at(server.requests().size() - 2);
    EXPECT_EQ(unload.method, "POST");
    EXPECT_EQ(unload.path, "/api/generate");
    EXPECT_EQ(QJsonDocument::fromJson(unload.body).object(),
              (QJsonObject{{QStringLiteral("model"), QStringLiteral("llama3:8b")}, {QStringLiteral("keep_alive"), 0}}));
    EXPECT_EQ(toasts.at(0).at(0).value<Feedback>().message->title, QStringLiteral("Unloaded llama3:8b"));
    // A server that keeps the model: the toast says so.
    models.unload(QStringLiteral("qwen2:7b"), 4'000'000'000);
    ASSERT_TRUE(waitUntil([&] { return toasts.count() == 2; }));
    EXPECT_EQ(toasts.at(1).at(0).value<Feedback>().message->title, QStringLiteral("Couldn't unload qwen2:7b"));
    // The port is static and outlives this test, so it must not keep pointing at the fake server
    // that is about to be destroyed.
    LocalModels::setPortForTesting(11434);
}

TEST(ReleaseSheet, EndToEndOffscreen)
{
    TempHome home;
    NoWindows desktop;
    setLanguage("en");
    // Pictures of the settled state, not of the rings growing.
    Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
    auto busy = child(false);
    auto stubborn = child(true);
    auto third = child(false);
    // The processes are real, so that they can be quit, but their shares are fixed here so that
    // the totals below can be worked out: CPU 180 + 55 + 12, plus 9 for the system process, and
    // GPU 20 + 35.
    HeavyProcess a = target(*busy, QStringLiteral("Busy Worker"), HeavyProcess::Kind::app);
    a.cpu = 180;
    a.gpu = 20;
    a.memory = 1'300'000'000;
    HeavyProcess b = target(*stubborn, QStringLiteral("Stubborn Editor"), HeavyProcess::Kind::app);
    b.cpu = 55;
    b.memory = 640'000'000;
    HeavyProcess c = target(*third, QStringLiteral("render-helper"));
    c.cpu = 12;
    c.gpu = 35;
    c.memory = 88'000'000;
    HeavyProcess sys;
    sys.pid = 1;
    sys.name = QStringLiteral("Xorg");
    sys.kind = HeavyProcess::Kind::system;
    sys.cpu = 9;
    // target() selects what it builds. The cards must start unchosen, because the clicks below
    // toggle them.
    for (HeavyProcess *p : {&a, &b, &c})
        p->selected = false;

    LoopbackHttpServer server;
    LocalModels::setPortForTesting(server.port());
    server.setBody("/api/ps",
                   modelsBody({{"llama3:8b", 5'000'000'000, 5'000'000'000}, {"qwen2:7b", 4'000'000'000, 0}}));
    LocalModels models;
    ReleaseSheet sheet(models);
    // The sample answers when the test says so, first; then the processes
    // still running.
    auto held = std::make_shared<QPromise<QList<HeavyProcess>>>();
    QList<HeavyProcess> sampled{a, b, c, sys};
    bool hold = true;
    sheet.setScanForTesting([&] {
        // While hold is set the scan hands out an unfinished future, which keeps the sheet
        // measuring until the test supplies the sample.
        if (hold) {
            held->start();
            return held->future();
        }
        // Later scans drop each process whose pid and start no longer match a running one, so a
        // child that has quit leaves the totals. The system row has no recorded start and is
        // passed through unchecked.
        QList<HeavyProcess> still;
        for (const HeavyProcess &p : sampled)
            if (p.kind == HeavyProcess::Kind::system || platform::openProcessStartedAt(p.pid, qint64(p.started)))
                still << p;
        return QtFuture::makeReadyFuture(still);
    });

    const QString folder = SceneItems::screensDir(QStringLiteral("release"));
    // Declared after the sheet and the models, so the view is destroyed before the objects it is
    // bound to.
    ViewHarness harness;
    QQuickItem *view = harness.load(QStringLiteral("Vesk.Monitor"), QStringLiteral("ReleaseSheetView"),
                                    {{QStringLiteral("release"), QVariant::fromValue(&sheet)},
                                     {QStringLiteral("models"), QVariant::fromValue(&models)}},
                                    QSize(650, 860));
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    sheet.open();
    EXPECT_TRUE(sheet.sampling());
    SceneItems::settle();
    SceneItems::savePicture(harness.window(), folder, QStringLiteral("measuring"));

    QSignalSpy measured(&sheet, &ReleaseSheet::measured);
    held->addResult(sampled);
    held->finish();
    // The measurement after the quit has to take the second path of the scan. With hold still set
    // it would get the finished promise again.
    hold = false;
    ASSERT_TRUE(waitUntil([&] { return measured.count() == 1; }));
    // The models come from the server, separately from the process sample, so they need a wait of
    // their own.
    ASSERT_TRUE(waitUntil([&] { return models.loaded().size() == 2; }));
    EXPECT_EQ(sheet.cards().size(), 3);
    // The system process is kept apart from the cards and is listed here although its group has
    // not been opened yet.
    EXPECT_EQ(sheet.systemRows().size(), 1);
    SceneItems::settle();
    SceneItems::savePicture(harness.window(), folder, QStringLiteral("cards-by-cpu"));
    sheet.setSortByGPU(true);
    // By CPU the order is 180, 55, 12; by GPU render-helper leads with 35 against 20.
    EXPECT_EQ(sheet.cards().first().toMap().value(QStringLiteral("name")).toString(), QStringLiteral("render-helper"));
    SceneItems::settle();
    SceneItems::savePicture(harness.window(), folder, QStringLiteral("cards-by-gpu"));
    sheet.setSortByGPU(false);
    sheet.setShowSystem(true);
    SceneItems::settle();
    SceneItems::savePicture(harness.window(), folder, QStringLiteral("system-group"));
    sheet.setShowSystem(false);

    // Choose all three and quit them: the stubborn one stays.
    for (const HeavyProcess *p : {&a, &b, &c})
        SceneItems::click(harness.window(), *SceneItems::named(view, QStringLiteral("releaseCard_%1").arg(p->pid)));
    EXPECT_EQ(sheet.selectedCount(), 3);
    // Only the chosen cards count: 180 + 55 + 12 = 247 and 20 + 35 = 55.
    EXPECT_EQ(sheet.summary(), QString::fromUtf8("3 selected · about 247% CPU less, 55% GPU"));
    sheet.setPaceForTesting({25, 200});
    SceneItems::click(harness.window(), *SceneItems::named(view, QStringLiteral("quitSelected")));
    // The sheet has to be working as soon as the click returns. Otherwise the wait below could end
    // before the quit began.
    EXPECT_TRUE(sheet.working());
    ASSERT_TRUE(waitUntil([&] { return !sheet.working(); }));
    // These totals cover the whole list, system row included: 180 + 55 + 12 + 9 = 256 before, and
    // 55 + 9 = 64 once only the stubborn child and the system process are left.
    EXPECT_EQ(sheet.result(), QString::fromUtf8("Quit 2. Listed totals: CPU 256% → 64%, GPU 55% → 0%. Stubborn Editor "
                                                "didn't quit; check for unsaved work"));
    const QList<JournalEntry> notes = Journal::load();
    ASSERT_FALSE(notes.isEmpty());
    EXPECT_EQ(notes.first().title, QStringLiteral("Quit 2 busy apps"));
    // The note names just the programs that did quit, so the stubborn one is absent.
    EXPECT_EQ(notes.first().detail, QStringLiteral("Busy Worker, render-helper"));
    // The one still running stays chosen.
    EXPECT_EQ(sheet.selectedCount(), 1);

    // Unload a model: the list shrinks and a toast tells it.
    QSignalSpy toasts(&models, &LocalModels::feedback);
    // Set before the click, because the toast depends on the list read after the unload.
    server.setBody("/api/ps", modelsBody({{"qwen2:7b", 4'000'000'000, 0}}));
    SceneItems::click(harness.window(), *SceneItems::named(view, QStringLiteral("unload_llama3:8b")));
    ASSERT_TRUE(waitUntil([&] { return toasts.count() == 1; }));
    EXPECT_EQ(models.loaded().size(), 1);
    SceneItems::settle();
    SceneItems::savePicture(harness.window(), folder, QStringLiteral("result"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    LocalModels::setPortForTesting(11434);
}

// At the Extra Large text size the action bar's two lines keep clear of
// "Done" and "Quit Selected" and inside the bar, in both languages, with
// nothing chosen and with a card chosen.
TEST(ReleaseSheet, TheActionBarKeepsItsTextsClearOfItsButtonsAtTheLargestText)
{
    TempHome home;
    NoWindows desktop;
    Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
    Defaults::shared().setValue(QStringLiteral("textScale"), 1.4);
    // No such process has to exist: the scan below returns this entry unchecked and nothing is
    // quit.
    HeavyProcess busy;
    busy.pid = 4242;
    busy.name = QStringLiteral("Busy Worker");
    busy.kind = HeavyProcess::Kind::app;
    busy.cpu = 180;
    busy.gpu = 20;
    LocalModels models;
    // The bar, its texts and its buttons may have different parents, so their rectangles are
    // compared in scene coordinates.
    const auto rect = [](const QQuickItem &item) {
        return item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
    };
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        setLanguage(lang);
        // A new sheet for each language starts with nothing chosen, which the first pass of the
        // inner loop relies on.
        ReleaseSheet sheet(models);
        sheet.setScanForTesting([&] { return QtFuture::makeReadyFuture(QList<HeavyProcess>{busy}); });
        ViewHarness harness;
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Monitor"), QStringLiteral("ReleaseSheetView"),
                                        {{QStringLiteral("release"), QVariant::fromValue(&sheet)},
                                         {QStringLiteral("models"), QVariant::fromValue(&models)}},
                                        QSize(650, 860));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        // Watching starts before open(), since the sample is ready at once and its signal must not
        // be missed.
        QSignalSpy measured(&sheet, &ReleaseSheet::measured);
        sheet.open();
        ASSERT_TRUE(waitUntil([&] { return measured.count() == 1; }));
        // The order matters: the same sheet is measured first without a choice, then after a
        // single toggle has chosen the card.
        for (const bool chosen : {false, true}) {
            SCOPED_TRACE(chosen ? "chosen" : "none chosen");
            if (chosen)
                sheet.toggle(busy.pid);
            SceneItems::settle();
            QQuickItem *bar = SceneItems::named(view, QStringLiteral("releaseActionBar"));
            ASSERT_NE(bar, nullptr);
            for (const char *text : {"releaseSummary", "releaseHint"}) {
                QQuickItem *item = SceneItems::named(view, QString::fromLatin1(text));
                ASSERT_NE(item, nullptr) << text;
                // A rectangle without size is contained in nothing, so a text that collapsed fails
                // here instead of passing the overlap check below. There, edges that merely touch
                // do not count as overlapping.
                EXPECT_TRUE(rect(*bar).contains(rect(*item))) << text;
                for (const char *button : {"releaseDone", "quitSelected"})
                    EXPECT_FALSE(rect(*item).intersects(rect(*SceneItems::named(view, QString::fromLatin1(button)))))
                        << text << " " << button;
            }
        }
        SceneItems::savePicture(harness.window(), SceneItems::screensDir(QStringLiteral("release")),
                                QStringLiteral("largest-text-") + QString::fromLatin1(lang));
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
    // The text size lives in the shared defaults and would enlarge the views of later tests.
    Defaults::shared().remove(QStringLiteral("textScale"));
    setLanguage("en");
}
