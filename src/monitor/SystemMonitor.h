#pragma once

#include "foundation/PowerLevel.h"
#include "platform/sensors/MachineSensors.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QThreadPool>
#include <QVariantList>
#include <memory>
#include <optional>
#include <utility>

class ClockTimer;

// The application's one live sampler of machine figures: processor load,
// graphics utilisation, memory, chip temperature, network rates, disk space
// and the battery, with a short history for charts. Everyone reads the shared
// instance; only the sampler writes.
//
// A pass decides on the GUI thread what is needed and how often to sample
// (who watches, the menu bar and widgets, the power level), then hands every
// reading to one worker thread; the results come back to the GUI thread and
// are applied in pass order. Nothing is read on the GUI thread.
class SystemMonitor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double cpu READ cpu NOTIFY figuresChanged)
    Q_PROPERTY(double cpuUser READ cpuUser NOTIFY figuresChanged)
    Q_PROPERTY(double cpuSystem READ cpuSystem NOTIFY figuresChanged)
    Q_PROPERTY(double gpu READ gpu NOTIFY figuresChanged)
    Q_PROPERTY(bool gpuAvailable READ gpuAvailable NOTIFY figuresChanged)
    Q_PROPERTY(double memory READ memory NOTIFY memoryChanged)
    Q_PROPERTY(QVariant temperature READ temperatureValue NOTIFY figuresChanged)
    Q_PROPERTY(QVariant battery READ batteryValue NOTIFY figuresChanged)
    Q_PROPERTY(bool charging READ charging NOTIFY figuresChanged)
    Q_PROPERTY(bool onAC READ onAC NOTIFY figuresChanged)
    Q_PROPERTY(qint64 down READ down NOTIFY figuresChanged)
    Q_PROPERTY(qint64 up READ up NOTIFY figuresChanged)
    Q_PROPERTY(qint64 diskFree READ diskFree NOTIFY diskFreeChanged)
    Q_PROPERTY(double diskUsed READ diskUsed NOTIFY diskUsedChanged)
    Q_PROPERTY(int storageRevision READ storageRevision NOTIFY storageRevisionChanged)
    Q_PROPERTY(double interval READ interval NOTIFY intervalChanged)
    Q_PROPERTY(QVariantList history READ historyList NOTIFY historyChanged)
    // The processor, graphics, memory and temperature as the views show them:
    // { key, value, fraction } each, from the metrics' own rules.
    Q_PROPERTY(QVariantList meters READ meters NOTIFY metersChanged)
public:
    // One history point: the figures as they stood when a pass's results
    // were applied. `id` is that pass's number.
    struct Sample
    {
        int id = 0;
        QDateTime date;
        double user = 0;
        double system = 0;
        double gpu = 0;
        double renderer = 0;
        double tiler = 0;
        double memory = 0;
    };
    struct NetReading
    {
        quint64 rx = 0;
        quint64 tx = 0;
        QDateTime time;
    };
    // A set of metrics, one bit per `Metric::Id`.
    using Metrics = quint8;
    static constexpr Metrics allMetrics = 0x7f;
    enum class WidgetSize { small, medium, large };

    static constexpr int historyLimit = 120;

    static SystemMonitor &shared();
    // Tests build their own; the program uses shared().
    explicit SystemMonitor(QObject *parent = nullptr);
    ~SystemMonitor() override;

    double cpu() const { return m_cpu; }
    double cpuUser() const { return m_cpuUser; }
    double cpuSystem() const { return m_cpuSystem; }
    double gpu() const { return m_gpu; }
    bool gpuAvailable() const { return m_gpuAvailable; }
    double gpuRenderer() const { return m_gpuRenderer; }
    double gpuTiler() const { return m_gpuTiler; }
    const QList<Sample> &history() const { return m_history; }
    double memory() const { return m_memory; }
    std::optional<double> temperature() const { return m_temperature; }
    std::optional<int> battery() const { return m_battery; }
    bool charging() const { return m_charging; }
    bool onAC() const { return m_onAC; }
    qint64 down() const { return m_down; }
    qint64 up() const { return m_up; }
    qint64 diskFree() const { return m_diskFree; }
    double diskUsed() const { return m_diskUsed; }
    const std::optional<platform::CpuTicks> &lastTicks() const { return m_lastTicks; }
    const std::optional<NetReading> &lastNet() const { return m_lastNet; }
    // Passes started since launch.
    int passNumber() const { return m_tick; }
    // When disk figures were last read or pushed; invalid (the distant past)
    // before the first.
    QDateTime lastDiskSample() const { return m_lastDiskSample; }
    double interval() const { return m_interval; }
    int storageRevision() const { return m_storageRevision; }
    bool busy() const { return m_busy; }
    QVariantList meters() const;

    // What decides who watches and what is needed, handed in by the
    // application: the notch panel open, the menu bar's panel shown, the
    // main window active, exposed and on the monitor page; the desktop
    // widgets on screen and their sizes; the power level.
    void setNotchExpanded(bool expanded);
    void setStatusPanelVisible(bool visible);
    void setMainWindowShowsMonitor(bool shows);
    void setWidgets(bool onScreen, const QList<WidgetSize> &sizes);
    void setPowerLevel(PowerLevel level);
    PowerLevel powerLevel() const { return m_level; }

    // Runs the first pass at once and arms the timer at 2 s, whatever the
    // policy says; the next pass sets the period. Once.
    void start();
    // One sampling pass (the timer's, the first, and the menu bar panel's
    // when it opens, after setting the interval to 0).
    void tick();
    // Rearms the timer when the period differs; 0 makes the next pass rearm.
    void updateInterval(double seconds);
    // Rearms the timer at the policy's period (after a change of power level).
    void retune();

    bool isUserWatching() const;
    bool widgetsOnScreen() const { return m_widgetsOnScreen; }
    // The metrics a pass reads: all while watched, else the menu bar's, plus
    // what the widgets on screen show.
    Metrics neededMetrics(bool watching) const;
    // Whether the menu bar or a widget on screen shows any figure.
    bool figuresNeeded() const;
    double desiredInterval(bool watching) const;
    // The period in seconds for a power level: watching, figures needed, or
    // neither.
    static double desiredInterval(PowerLevel level, bool watching, bool figuresNeeded);
    // Seconds without a memory hand-back after which an unwatched pass asks
    // for one.
    static int reliefThreshold(PowerLevel level);

    // Fresh figures just read by the window's status reading, in bytes.
    void noteStorage(qint64 diskTotal, qint64 diskFree, qint64 memoryTotal, qint64 memoryUsed);

    // "2K", "1.0M": a rate in bytes per second for the menu bar.
    static QString compactRate(qint64 bytesPerSecond);
    // (used, total) swap bytes.
    static std::pair<qint64, qint64> swapUsage();

    // The two battery histories in the user defaults: [seconds since 1970,
    // value] pairs.
    static inline const QString levelLogKey = QStringLiteral("batteryLevelLog");
    static inline const QString cycleLogKey = QStringLiteral("batteryCycleLog");
    using LogPoint = std::pair<double, double>;
    static QList<LogPoint> readLog(const QString &key);
    // One level point at most every 5 minutes on battery, one marker (-1)
    // after going on external power; a week kept.
    static void appendLog(std::optional<int> level, bool onAC);
    // Records the battery's cycle count when the last point is a day old.
    static void sampleCycles();
    // One cycle point a day at most; a year kept. Safe from any thread.
    static void recordCycles(int cycles);

    struct BatteryStats
    {
        std::optional<double> drainPerHour;
        double observedHours = 0;
        std::optional<int> minutesLeft;
        std::optional<double> cyclesPerDay;
        double cycleDays = 0;
    };
    static BatteryStats batteryStats();

    enum class Thermal { nominal, fair, serious, critical };
    struct DiagnosisSnapshot
    {
        QDateTime date;
        std::optional<double> cpu;
        double memory = 0;
        qint64 swapUsed = 0;
        std::optional<double> temperature;
        Thermal thermal = Thermal::nominal;
    };
    // Processor load over half a second, memory, swap, temperature (when
    // asked) and the thermal state, measured on a worker.
    static QFuture<DiagnosisSnapshot> diagnosisSnapshot(bool includeTemperature);

signals:
    void figuresChanged();
    void memoryChanged();
    void diskFreeChanged();
    void diskUsedChanged();
    void storageRevisionChanged();
    void intervalChanged();
    void historyChanged();
    // The figures behind `meters` changed (processor, memory, …).
    void metersChanged();
    // Every storage sample's disk figures, in bytes (pushed or read).
    void storageSampled(qint64 diskFree, qint64 diskTotal);
    // An unwatched pass: free memory should go back to the system when the
    // last hand-back is older than `thresholdSeconds`.
    void memoryReliefDue(int thresholdSeconds);
    // Every pass's reading of whether the machine runs on battery, for the
    // power manager.
    void onBatteryHint(bool onBattery);
    // A pass's results are in: whoever draws the figures redraws.
    void passApplied();

private:
    struct PassJob;
    struct PassResult;
    static PassResult read(const PassJob &job);
    void apply(const PassResult &result);
    void applyCpu(const PassResult &result);
    void applyNetwork(const PassResult &result);
    void applyBackground(const PassResult &result);
    void applyDisk(qint64 total, qint64 free);
    void setMemory(double value);
    void setDiskFree(qint64 value);
    void setDiskUsed(double value);
    QVariant temperatureValue() const;
    QVariant batteryValue() const;
    QVariantList historyList() const;

    double m_cpu = 0;
    double m_cpuUser = 0;
    double m_cpuSystem = 0;
    double m_gpu = 0;
    bool m_gpuAvailable = true;
    double m_gpuRenderer = 0;
    double m_gpuTiler = 0;
    QList<Sample> m_history;
    double m_memory = 0;
    std::optional<double> m_temperature;
    std::optional<int> m_battery;
    bool m_charging = false;
    bool m_onAC = true;
    qint64 m_down = 0;
    qint64 m_up = 0;
    qint64 m_diskFree = 0;
    double m_diskUsed = 0;
    std::optional<platform::CpuTicks> m_lastTicks;
    std::optional<NetReading> m_lastNet;
    int m_tick = 0;
    QDateTime m_lastDiskSample;
    QDateTime m_lastBatterySample;
    QDateTime m_lastCycleSample;
    double m_interval = 0;
    int m_storageRevision = 0;
    bool m_busy = false;
    int m_appliedPass = 0;

    bool m_started = false;
    bool m_notchExpanded = false;
    bool m_statusPanelVisible = false;
    bool m_mainWindowShowsMonitor = false;
    bool m_widgetsOnScreen = false;
    QList<WidgetSize> m_widgetSizes;
    PowerLevel m_level = PowerLevel::normal;

    ClockTimer *m_timer = nullptr;
    // One worker: passes are read in order, one at a time.
    QThreadPool m_worker;
};
