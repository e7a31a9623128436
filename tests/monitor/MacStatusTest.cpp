// The Mac Status page: its figure rules, and the view offscreen in both
// languages without a battery, charging at 15 %, and with a fuller disk.
#include "monitor/MacStatus.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "monitor/MenuBarSettings.h"
#include "monitor/MonitorPages.h"
#include "monitor/ProcessMonitor.h"
#include "monitor/SystemMonitor.h"
#include "support/FakeMachineSensors.h"
#include "support/FakeSystemStatus.h"
#include "support/Printers.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void setLanguage(const char *lang)
{
    Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
}

QList<SystemMonitor::Sample> samples(int count)
{
    QList<SystemMonitor::Sample> out;
    for (int i = 0; i < count; ++i)
        out << SystemMonitor::Sample{i, {}, i / 200.0, 0.1, i / 100.0, 0, 0, 0.5};
    return out;
}

// Busy processes as one pass would leave them: an editor application, a
// daemon, ourselves; traffic from two passes.
void fillProcesses(ProcessMonitor &processes)
{
    const qint64 own = QCoreApplication::applicationPid();
    processes.setApps({{4242, QStringLiteral("Text Editor")}, {own, QStringLiteral("Vesk")}});
    processes.applyTable({{4242, QStringLiteral("gnome-text-edit"), 63.4, 420LL << 20, 1},
                          {77, QStringLiteral("tracker-miner-fs-3"), 21.9, 96LL << 20, 1},
                          {own, QStringLiteral("VeskTests"), 8.2, 210LL << 20, 1},
                          {1200, QStringLiteral("pipewire"), 2.5, 24LL << 20, 1},
                          {1300, QStringLiteral("systemd"), 0.1, 12LL << 20, 1}});
    processes.applyNet({{4242, {QStringLiteral("gnome-text-edit"), 1000}}, {77, {QStringLiteral("curl"), 0}}}, 0);
    processes.applyNet({{4242, {QStringLiteral("gnome-text-edit"), 251'000}}, {77, {QStringLiteral("curl"), 4000}}},
                       2000);
}

// The page over `status` and `processes`, at `size`, not reading on its own.
QQuickItem *loadView(ViewHarness &harness, MacStatus &status, ProcessMonitor &processes, QSize size)
{
    return harness.load(QStringLiteral("Vesk.Monitor"), QStringLiteral("MacStatusView"),
                        {{QStringLiteral("status"), QVariant::fromValue(&status)},
                         {QStringLiteral("processes"), QVariant::fromValue(&processes)},
                         {QStringLiteral("readOnShow"), false}},
                        size);
}

} // namespace

TEST(MacStatus, FigureRules)
{
    setLanguage("en");
    struct Tone
    {
        double disk;
        int expected;
    };
    for (const Tone &t : {Tone{0.5, 0}, Tone{0.85, 1}, Tone{0.95, 2}, Tone{0.9, 1}})
        EXPECT_EQ(MacStatus::diskTone(t.disk), t.expected) << t.disk;
    struct Battery
    {
        int percent;
        bool charging;
        int expected;
    };
    for (const Battery &b : {Battery{15, true, 2}, Battery{50, true, 1}, Battery{50, false, 0}})
        EXPECT_EQ(MacStatus::batteryTone(b.percent, b.charging), b.expected) << b.percent;

    EXPECT_EQ(MacStatus::percentText(0.999), "99%");
    EXPECT_EQ(MacStatus::percentText(0.456), "45%");
    EXPECT_EQ(MacStatus::percentText(1.0), "100%");

    // The newest 60 points; two points still span 0 … 1.
    const QVariantList full = MacStatus::chartSeries(samples(120), MacStatus::Series::cpu);
    ASSERT_EQ(full.size(), 60);
    EXPECT_DOUBLE_EQ(full.first().toDouble(), 60 / 200.0 + 0.1);
    EXPECT_DOUBLE_EQ(MacStatus::chartSeries(samples(120), MacStatus::Series::gpu).last().toDouble(), 1.19);
    EXPECT_EQ(MacStatus::chartSeries(samples(2), MacStatus::Series::cpu).size(), 2);
    for (const auto &[count, xMax] : {std::pair{0, 1}, {2, 1}, {3, 2}, {60, 59}})
        EXPECT_EQ(MacStatus::chartXMax(count), xMax) << count;

    const qint64 gib = 1LL << 30;
    EXPECT_EQ(MacStatus::memoryPercent(16 * gib, 8 * gib + gib / 2), 53);
    EXPECT_EQ(MacStatus::memoryPercent(16 * gib, 8 * gib), 50);
    EXPECT_EQ(MacStatus::memoryPercent(0, 8), 0);
    EXPECT_EQ(MacStatus::memoryLine(16 * gib, 50, 0), "16 GB memory, 50% used");
    EXPECT_TRUE(MacStatus::memoryLine(16 * gib, 50, gib).endsWith(" swapped to disk"));
    setLanguage("zh");
    EXPECT_EQ(MacStatus::memoryLine(16 * gib, 53, 0), QString::fromUtf8("这台 Mac 内存 16 GB，已用 53%"));
}

TEST(MacStatus, ViewInBothLanguages)
{
    TempHome home;
    ManualClock clock(QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC));
    Clock::install(&clock);
    MenuBarSettings::menuBarEnabled.set(false);
    Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
    FakeMachineSensors sensors;
    FakeMemoryStats memory;
    memory.physical = 16LL << 30;
    memory.used = 8LL << 30;
    FakeVolumes volumes;
    SystemMonitor monitor;
    monitor.setNotchExpanded(true);
    // One whole pass: the figures of a quick pass can come back before those
    // of a background read still out, so it waits until none is. The clock
    // moves on right before the pass, with no event between: a pass of the
    // monitor's own timer meanwhile cannot have taken the battery's turn.
    const auto pass = [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor.busy(); }, 30'000));
        QSignalSpy applied(&monitor, &SystemMonitor::figuresChanged);
        clock.advance(31'000);
        monitor.tick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !applied.isEmpty() && !monitor.busy(); }, 30'000));
    };
    const QString folder = SceneItems::screensDir(QStringLiteral("monitor"));
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        setLanguage(lang);
        const QString suffix = QLatin1Char('-') + QString::fromLatin1(lang);
        sensors.update([](auto &f) {
            f.battery = {};
            f.gpu.reset();
        });
        pass();
        MacStatus status(monitor);
        status.applyFacts({QStringLiteral("ThinkPad X1 Carbon Gen 9"), QStringLiteral("Debian GNU/Linux 12.0.0"),
                           clock.now().addSecs(-90'061), 16LL << 30});
        status.applyPressure({0, 0});
        status.setFreedBytes(3'500'000'000);
        ProcessMonitor processes;
        fillProcesses(processes);
        monitor.noteStorage(500'000'000'000, 250'000'000'000, 16LL << 30, 8LL << 30);

        ViewHarness harness;
        QQuickItem *view = loadView(harness, status, processes, QSize(960, 900));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        EXPECT_TRUE(
            status.subtitle().startsWith(QStringLiteral("ThinkPad X1 Carbon Gen 9 · Debian GNU/Linux 12.0.0 · ")));
        // A machine that names no model and no boot time: the rest, with no
        // separator left hanging and no uptime of zero.
        MacStatus bare(monitor);
        bare.applyFacts({QString(), QStringLiteral("Debian GNU/Linux 12.0.0"), std::nullopt, 16LL << 30});
        EXPECT_EQ(bare.subtitle(), QStringLiteral("Debian GNU/Linux 12.0.0"));
        EXPECT_EQ(SceneItems::named(view, QStringLiteral("batteryGauge")), nullptr);
        // No graphics load to read: a dash in the ring and the chart, no line of zeros.
        const auto gpuRing = [&] { return status.rings().at(1).toMap().value(QStringLiteral("text")).toString(); };
        const auto gpuText = [&] {
            return SceneItems::named(view, QStringLiteral("gpuChartValue"))->property("text").toString();
        };
        EXPECT_EQ(gpuRing(), QStringLiteral("—"));
        EXPECT_EQ(gpuText(), QStringLiteral("—"));
        EXPECT_TRUE(status.gpuChart().value(QStringLiteral("series")).toList().isEmpty());
        SceneItems::savePicture(harness.window(), folder, QStringLiteral("no-battery") + suffix);

        sensors.update([](auto &f) {
            f.battery = {15, true, true};
            f.gpu = platform::GpuStats{0.42, 0.42, 0};
        });
        pass();
        EXPECT_EQ(gpuRing(), QStringLiteral("42%"));
        EXPECT_EQ(gpuText(), QStringLiteral("42%"));
        EXPECT_FALSE(status.gpuChart().value(QStringLiteral("series")).toList().isEmpty());
        EXPECT_NE(SceneItems::named(view, QStringLiteral("batteryGauge")), nullptr);
        EXPECT_EQ(status.battery().value(QStringLiteral("tone")).toInt(), 2);
        SceneItems::savePicture(harness.window(), folder, QStringLiteral("battery-15-charging") + suffix);

        for (const int percent : {85, 95}) {
            monitor.noteStorage(100'000'000'000, 100'000'000'000 * (100 - percent) / 100, 16LL << 30, 8LL << 30);
            EXPECT_EQ(status.disk().value(QStringLiteral("tone")).toInt(), percent == 85 ? 1 : 2);
            SceneItems::savePicture(harness.window(), folder, QStringLiteral("disk-%1").arg(percent) + suffix);
        }
        EXPECT_TRUE(status.memoryCard().value(QStringLiteral("line")).toString().contains(QStringLiteral("50%")));
        // The window's own reading of 8.7 % in use: the ring and the memory line say one figure.
        monitor.noteStorage(500'000'000'000, 250'000'000'000, 1000, 87);
        EXPECT_EQ(status.rings().at(2).toMap().value(QStringLiteral("text")).toString(), QStringLiteral("9%"));
        EXPECT_TRUE(status.memoryCard().value(QStringLiteral("line")).toString().contains(QStringLiteral(" 9%")));
        monitor.noteStorage(500'000'000'000, 250'000'000'000, 16LL << 30, 8LL << 30);
        // Each tab of the process card, which keeps its height whatever its
        // list holds (five rows, none, two).
        const QQuickItem *processCard = SceneItems::named(view, QStringLiteral("processCard"));
        ASSERT_NE(processCard, nullptr);
        const qreal cardHeight = processCard->height();
        for (const int mode : {1, 2, 3, 0}) {
            SceneItems::click(harness.window(), *SceneItems::named(view, QStringLiteral("processTab%1").arg(mode)));
            EXPECT_EQ(processes.mode(), mode);
            SceneItems::settle();
            const QQuickItem *empty = SceneItems::named(view, QStringLiteral("processEmpty"));
            EXPECT_EQ(empty && empty->isVisible(), mode == 2);
            EXPECT_EQ(processCard->height(), cardHeight) << mode;
            SceneItems::savePicture(harness.window(), folder, QStringLiteral("processes-tab-%1").arg(mode) + suffix);
        }
        // In the narrowest window the charts' captions keep inside their cards.
        harness.window()->resize(640, 900);
        SceneItems::settle();
        for (const char *chart : {"cpuChart", "gpuChart"}) {
            const QQuickItem *card = SceneItems::named(view, QString::fromLatin1(chart));
            const QQuickItem *detail = SceneItems::named(view, QString::fromLatin1(chart) + QStringLiteral("Detail"));
            ASSERT_TRUE(card && detail) << chart;
            EXPECT_LE(detail->mapToScene(QPointF(detail->width(), 0)).x(),
                      card->mapToScene(QPointF(card->width(), 0)).x() - 18)
                << chart;
        }
        SceneItems::savePicture(harness.window(), folder, QStringLiteral("narrow") + suffix);
        harness.window()->resize(960, 900);
        SceneItems::settle();
        // "Free Up" asks for the busy-apps sheet.
        QSignalSpy freeUp(view, SIGNAL(freeUp()));
        SceneItems::click(harness.window(), *SceneItems::named(view, QStringLiteral("freeUpButton")));
        EXPECT_EQ(freeUp.count(), 1);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
    Clock::install(nullptr);
}

// At the largest text size in the narrowest window, the free space inside
// the disk ring reads whole ("52.34", not "52.…"), in both languages.
TEST(MacStatus, TheDiskFigureReadsWholeAtTheLargestText)
{
    TempHome home;
    ManualClock clock(QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC));
    Clock::install(&clock);
    MenuBarSettings::menuBarEnabled.set(false);
    Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
    Defaults::shared().setValue(QStringLiteral("textScale"), 1.4);
    FakeMachineSensors sensors;
    FakeMemoryStats memory;
    FakeVolumes volumes;
    SystemMonitor monitor;
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        setLanguage(lang);
        MacStatus status(monitor);
        ProcessMonitor processes;
        monitor.noteStorage(500'000'000'000, 52'340'000'000, 16LL << 30, 8LL << 30);
        const QString number = status.disk().value(QStringLiteral("number")).toString();
        ASSERT_EQ(number, QStringLiteral("52.34"));

        // The page's room beside the sidebar in a window of 940 by 600.
        ViewHarness harness;
        QQuickItem *view = loadView(harness, status, processes, QSize(620, 560));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        SceneItems::settle();
        const QQuickItem *figure =
            SceneItems::find(view, [&](const QQuickItem &item) { return item.property("text") == number; });
        ASSERT_NE(figure, nullptr);
        EXPECT_FALSE(figure->property("truncated").toBool());
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
    Defaults::shared().remove(QStringLiteral("textScale"));
    Clock::install(nullptr);
}

// The header's uptime moves on while the page stays open: each pass of the
// monitor redraws it from the clock, not only the first reading of the facts.
TEST(MacStatus, TheHeaderUptimeMovesOnWhileThePageIsOpen)
{
    TempHome home;
    ManualClock clock(QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC));
    Clock::install(&clock);
    MenuBarSettings::menuBarEnabled.set(false);
    Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
    setLanguage("en");
    FakeMachineSensors sensors;
    FakeMemoryStats memory;
    FakeVolumes volumes;
    SystemMonitor monitor;
    MacStatus status(monitor);
    status.applyFacts({QString(), QStringLiteral("Debian GNU/Linux 12.0.0"), clock.now().addSecs(-3600), 16LL << 30});
    ProcessMonitor processes;
    ViewHarness harness;
    QQuickItem *view = loadView(harness, status, processes, QSize(960, 900));
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    const auto shown = [&](const QString &text) {
        return SceneItems::find(view, [&](const QQuickItem &item) { return item.property("text") == text; });
    };
    EXPECT_NE(shown(QStringLiteral("Debian GNU/Linux 12.0.0 · up 1 h 0 min")), nullptr);

    clock.advance(5 * 60'000);
    monitor.noteStorage(500'000'000'000, 250'000'000'000, 16LL << 30, 8LL << 30);
    EXPECT_NE(shown(QStringLiteral("Debian GNU/Linux 12.0.0 · up 1 h 5 min")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("Debian GNU/Linux 12.0.0 · up 1 h 0 min")), nullptr);
    Clock::install(nullptr);
}

// At the largest text size in the page's room of the smallest window, the
// two bottom cards keep their headings clear of what sits beside them (the
// "Free Up" button, the pressure level, the way to the history), every tab
// of the process card reads whole inside the card, and so do the charts'
// captions, in both languages.
TEST(MacStatus, TheBottomCardsKeepTheirTextsApartAtTheLargestText)
{
    TempHome home;
    ManualClock clock(QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC));
    Clock::install(&clock);
    MenuBarSettings::menuBarEnabled.set(false);
    Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
    Defaults::shared().setValue(QStringLiteral("textScale"), 1.4);
    FakeMachineSensors sensors;
    FakeMemoryStats memory;
    FakeVolumes volumes;
    SystemMonitor monitor;
    const auto rect = [](const QQuickItem &item) {
        return item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
    };
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        setLanguage(lang);
        MacStatus status(monitor);
        status.applyPressure({0, 0});
        status.setFreedBytes(123'450'000'000);
        ProcessMonitor processes;
        fillProcesses(processes);
        monitor.noteStorage(500'000'000'000, 250'000'000'000, 16LL << 30, 8LL << 30);

        ViewHarness harness;
        QQuickItem *view = loadView(harness, status, processes, QSize(620, 560));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        SceneItems::settle();

        struct Apart
        {
            const char *card;
            const char *first;
            const char *second;
        };
        for (const Apart &pair : {Apart{"processCard", "processHeading", "freeUpButton"},
                                  Apart{"memoryCard", "memoryHeading", "pressureLabel"},
                                  Apart{"memoryCard", "memoryFreed", "memoryHistory"}}) {
            SCOPED_TRACE(pair.first);
            QQuickItem *card = SceneItems::named(view, QString::fromLatin1(pair.card));
            QQuickItem *first = SceneItems::named(view, QString::fromLatin1(pair.first));
            QQuickItem *second = SceneItems::named(view, QString::fromLatin1(pair.second));
            ASSERT_TRUE(card && first && second);
            EXPECT_FALSE(rect(*first).intersects(rect(*second)));
            for (const QQuickItem *item : {first, second})
                EXPECT_TRUE(rect(*card).contains(rect(*item))) << item->objectName().toStdString();
        }

        // The charts' captions read whole, on a second line where need be,
        // above the chart.
        for (const char *chart : {"cpuChart", "gpuChart"}) {
            SCOPED_TRACE(chart);
            QQuickItem *chartCard = SceneItems::named(view, QString::fromLatin1(chart));
            QQuickItem *detail = SceneItems::named(view, QString::fromLatin1(chart) + QStringLiteral("Detail"));
            QQuickItem *plot = SceneItems::named(view, QString::fromLatin1(chart) + QStringLiteral("Plot"));
            ASSERT_TRUE(chartCard && detail && plot);
            EXPECT_FALSE(detail->property("truncated").toBool());
            EXPECT_TRUE(rect(*chartCard).contains(rect(*detail)));
            EXPECT_LE(rect(*detail).bottom(), rect(*plot).top());
        }

        QQuickItem *card = SceneItems::named(view, QStringLiteral("processCard"));
        QQuickItem *tabs = SceneItems::named(view, QStringLiteral("processTabs"));
        ASSERT_TRUE(card && tabs);
        EXPECT_TRUE(rect(*card).contains(rect(*tabs)));
        // The picker's own width at which every label has its room.
        EXPECT_GE(tabs->width(), tabs->property("wholeWidth").toReal());
        for (int mode = 0; mode < 4; ++mode) {
            QQuickItem *segment = SceneItems::named(view, QStringLiteral("processTab%1").arg(mode));
            ASSERT_NE(segment, nullptr) << mode;
            const QQuickItem *label = SceneItems::named(segment, QStringLiteral("segmentLabel"));
            ASSERT_NE(label, nullptr) << mode;
            EXPECT_FALSE(label->property("truncated").toBool()) << mode;
        }
        SceneItems::savePicture(harness.window(), SceneItems::screensDir(QStringLiteral("monitor")),
                                QStringLiteral("largest-text-narrow-") + QString::fromLatin1(lang));
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
    Defaults::shared().remove(QStringLiteral("textScale"));
    Clock::install(nullptr);
}

// QML's MonitorPages is the one the window wires: the Mac Status page's
// "Free Up" asks it for the busy-apps sheet, and a copy of its own would
// take the click to nobody.
TEST(MonitorPages, QmlSeesTheSharedInstance)
{
    TempHome home;
    ViewHarness harness;
    QQmlComponent component(&harness.engine());
    component.setData("import QtQml\nimport Vesk.Monitor\nQtObject { property var pages: MonitorPages }", QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("pages").value<QObject *>(), &MonitorPages::shared());
}
