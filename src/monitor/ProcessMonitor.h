#pragma once

#include "platform/processes/ProcessTable.h"
#include "platform/processes/SocketTraffic.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

class ClockTimer;

// The busiest processes for the Mac Status page's process card: the five using
// the most processor time and the five largest in memory (both from the
// process table, the share measured between two readings), and the five
// moving the most TCP traffic. No per-process energy figure exists here: that
// list stays empty and the card says so. While the card is shown (`active`)
// one pass every 4 s (10 s while the program is in the background) refreshes
// only the list of the selected tab. One instance (`shared()`).
class ProcessMonitor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("shared by MonitorPages")
    Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // The selected tab's rows: { pid, name, value, app, canQuit }.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY listsChanged)
    Q_PROPERTY(bool energyAvailable READ energyAvailable CONSTANT)
public:
    struct Proc
    {
        qint64 pid = 0;
        QString name;
        double cpu = 0;
        qint64 memory = 0;
        qint64 started = 0;
        friend bool operator==(const Proc &, const Proc &) = default;
    };
    struct Rank
    {
        qint64 pid = 0;
        QString name;
        double value = 0;
        friend bool operator==(const Rank &, const Rank &) = default;
    };
    // The previous network reading of one process: its total and when.
    struct NetReading
    {
        qint64 bytes = 0;
        qint64 atMs = 0;
    };

    static ProcessMonitor &shared();
    explicit ProcessMonitor(QObject *parent = nullptr);

    int mode() const { return m_mode; }
    void setMode(int mode);
    bool active() const { return m_active; }
    void setActive(bool active);
    bool energyAvailable() const { return false; }
    QVariantList rows() const;

    const QList<Proc> &byCPU() const { return m_byCPU; }
    const QList<Proc> &byMemory() const { return m_byMemory; }
    const QList<Rank> &byNet() const { return m_byNet; }
    const QHash<qint64, NetReading> &lastNet() const { return m_lastNet; }
    // The processor share of every process the last pass measured (percent
    // of one core), listed or not.
    const QHash<qint64, double> &lastShares() const { return m_lastShares; }

    // The rules of one pass.
    void applyTable(const QList<Proc> &processes);
    void applyNet(const QHash<qint64, platform::ProcessTraffic> &reading, qint64 nowMs);
    // "12 KB/s"; a rate under 1 byte a second reads "0 KB/s".
    static QString rateText(double bytesPerSecond);

    // One collection now, on a worker (tests call it; the loop does too).
    void pass();
    // Asks an application's process to quit, pinned to the one listed: a
    // number reused since the pass is never signalled. Not for our own.
    Q_INVOKABLE void quit(qint64 pid);
    // Who the application processes are, and their names (tests set them).
    void setApps(const QHash<qint64, QString> &apps) { m_apps = apps; }

signals:
    void modeChanged();
    void activeChanged();
    void listsChanged();
    void passApplied();
    // A row's quit request ended: whether the process is gone.
    void quitAnswered(qint64 pid, bool ended);

private:
    void schedule();

    int m_mode = 0;
    bool m_active = false;
    bool m_collecting = false;
    QList<Proc> m_byCPU;
    QList<Proc> m_byMemory;
    QList<Rank> m_byNet;
    QHash<qint64, NetReading> m_lastNet;
    QHash<qint64, double> m_lastShares;
    QHash<qint64, QString> m_apps;
    // The table of the last pass, to measure shares against.
    QList<platform::ProcessRecord> m_previous;
    qint64 m_previousMs = 0;
    ClockTimer *m_timer = nullptr;
};
