#pragma once

#include "security/GuardState.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <memory>
#include <optional>

class ClockTimer;
class DataStore;
class Notifier;

// The change guard: every minute (two when saving power, five at the lowest
// level) it looks at the launch items, the free space and the busy
// processes, and raises an event for a launch item it has not seen before
// (the very first look only learns them), for a loss of 10 GB of free space
// within an hour, and for a process of the user's that keeps 80 % of a core
// or more for three looks in a row. Each event is also posted as a
// notification. It keeps the newest 200 events in "ChangeGuard/state.json";
// the security page reviews them. Main thread;
// the looks are read on a worker.
class ChangeGuard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the shared change guard")
    Q_PROPERTY(QVariantList events READ eventRows NOTIFY changed)
    Q_PROPERTY(int unseenCount READ unseenCount NOTIFY changed)
public:
    // One process as one look saw it.
    struct Process
    {
        qint64 pid = 0;
        qint64 started = 0;
        QString name;
        double cpu = 0;      // percent of one core since the look before
        bool system = false; // run by the system rather than a user
    };

    // What one look read.
    struct Sample
    {
        QStringList launchLabels;
        std::optional<qint64> freeBytes;
        QList<Process> processes;
    };

    explicit ChangeGuard(QObject *parent = nullptr);
    ~ChangeGuard() override;
    static ChangeGuard &shared();

    // How many of the shared guard's events have not been reviewed.
    static int unseenEventCount();
    // The dates of the shared guard's events as last saved; callable from
    // any thread (the care report counts them).
    static QList<QDateTime> eventDates();

    const GuardState &state();
    int unseenCount();

    // Starts the loop when "changeGuardEnabled" is on; the first look comes
    // at once. Returns at once.
    void start();
    // Ends the loop and saves the state at once.
    void stop();
    bool isRunning() const { return m_timer != nullptr; }

    // Takes one look's readings at the clock's present.
    void observe(const Sample &sample);
    // Every event counts as reviewed.
    Q_INVOKABLE void markAllReviewed();

    // The wait between looks at a power level (0 normal, 1 economical,
    // 2 minimal), in seconds.
    static int intervalSeconds(int powerLevel);

    // Where each new alert is posted; none: the program's shared notifier.
    void setNotifier(Notifier *notifier) { m_notifier = notifier; }

    // Tests: forgets what is held and reads the state file again.
    void reload();

    static constexpr int kMaxEvents = 200;

signals:
    void changed();

private:
    void load();
    void save();
    void raise(GuardEvent::Kind kind, const QString &subject, qint64 amount);
    void look();
    void schedule();
    QVariantList eventRows();

    std::unique_ptr<DataStore> m_store;
    bool m_loaded = false;
    GuardState m_state;
    // Free-space readings of the last hour, oldest first.
    QList<FreeReading> m_free;
    // Looks in a row at or above the processor threshold, per process.
    QHash<QString, int> m_busy;
    ClockTimer *m_timer = nullptr;
    Notifier *m_notifier = nullptr;
    bool m_looking = false;
    int m_raised = 0; // events raised by the look being taken
    quint64 m_generation = 0;
    struct Sampler;
    std::shared_ptr<Sampler> m_sampler;
};
