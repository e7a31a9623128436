#pragma once

#include "monitor/SystemMonitor.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// What the Mac Status page shows, read from the shared system monitor and
// from a few reads of its own on a worker while the page is on screen: the
// header facts (model, system, uptime), the memory pressure and swap (at
// every pass of the monitor), and the space the program has freed, which the
// application hands in. One instance for the page (MonitorPages.macStatus).
class MacStatus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("shared by MonitorPages")
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // Model, system and uptime; the uptime is read from the clock at each
    // pass of the monitor, so it moves on while the page stays open.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY figuresChanged)
    // { fraction, number, unit, tone } and { known, percent, charging, tone };
    // tones: 0 accent, 1 orange (disk) or green (battery), 2 red.
    Q_PROPERTY(QVariantMap disk READ disk NOTIFY figuresChanged)
    Q_PROPERTY(QVariantMap battery READ battery NOTIFY figuresChanged)
    // The four small rings: { name, value, text, tip } for processor,
    // graphics, memory and temperature.
    Q_PROPERTY(QVariantList rings READ rings NOTIFY figuresChanged)
    // The chart cards: { value, text, detail, series, xMax }.
    Q_PROPERTY(QVariantMap cpuChart READ cpuChart NOTIFY figuresChanged)
    Q_PROPERTY(QVariantMap gpuChart READ gpuChart NOTIFY figuresChanged)
    // The memory card: { level, label, advice, line, freed }.
    Q_PROPERTY(QVariantMap memoryCard READ memoryCard NOTIFY figuresChanged)
public:
    enum class Series { cpu, gpu };
    static constexpr int chartPoints = 60;

    static MacStatus &shared();
    // Tests build their own on a monitor of their own.
    explicit MacStatus(SystemMonitor &monitor, QObject *parent = nullptr);

    bool active() const { return m_active; }
    void setActive(bool active);

    QString subtitle() const;
    QVariantMap disk() const;
    QVariantMap battery() const;
    QVariantList rings() const;
    QVariantMap cpuChart() const;
    QVariantMap gpuChart() const;
    QVariantMap memoryCard() const;

    // Handed in by the application: the space freed by clean-ups, in bytes.
    void setFreedBytes(qint64 bytes);

    // What the worker reads (tests apply their own).
    struct Facts
    {
        QString modelID;
        QString osVersion;
        std::optional<QDateTime> bootTime;
        qint64 physicalMemory = 0;
    };
    struct Pressure
    {
        int level = 0; // 0 normal, 1 warning, 2 critical
        qint64 swapUsed = 0;
    };
    void applyFacts(const Facts &facts);
    void applyPressure(const Pressure &pressure);
    // Where the facts are read ("/" normally); tests point at a fixture tree.
    static void setFactsRootForTesting(const QString &root);

    // The rules of the page's figures.
    static int diskTone(double usedFraction);
    static int batteryTone(int percent, bool charging);
    // "99%": the fraction × 100 with the fraction dropped.
    static QString percentText(double value);
    // The newest 60 points of one figure, oldest first, as fractions.
    static QVariantList chartSeries(const QList<SystemMonitor::Sample> &history, Series which);
    // The chart's last x: 1 for fewer than three points, else count − 1.
    static int chartXMax(int count);
    // used / total as a rounded percent (0 when total < 1).
    static int memoryPercent(qint64 total, qint64 used);
    // "16 GB memory, 53% used, 1 GB swapped to disk".
    static QString memoryLine(qint64 physical, int percent, qint64 swapUsed);

signals:
    void activeChanged();
    void figuresChanged();
    // The page came on screen: the application reads the freed space.
    void freedWanted();

private:
    void readFacts();
    void readPressure();

    SystemMonitor &m_monitor;
    bool m_active = false;
    bool m_readingPressure = false;
    Facts m_facts;
    bool m_factsLoaded = false;
    Pressure m_pressure;
    qint64 m_freed = 0;
};
