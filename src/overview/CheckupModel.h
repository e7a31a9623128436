#pragma once

#include "monitor/HeavyProcess.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

template<typename T>
class QPromise;

// One part of the checkup.
enum class CheckModule { clean, protection, performance };
size_t qHash(CheckModule module, size_t seed = 0) noexcept;

// The one checkup of the whole Mac, confined to the GUI thread: a junk scan,
// the protection checks and a look at busy processes and launch items, side
// by side. It tracks which parts finished, keeps the performance results and
// remembers when the last complete checkup and performance check ended
// ("lastCheckup", "lastPerformanceCheck").
class CheckupModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one checkup for the whole program")
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(int finishedCount READ finishedCount NOTIFY modulesChanged)
    Q_PROPERTY(QVariant lastRun READ lastRunVariant NOTIFY lastRunChanged)

public:
    // The work behind each part; every function returns at once and reports
    // through its future.
    struct Modules
    {
        std::function<QFuture<void>()> cleanScan;
        std::function<QFuture<void>()> protectionScan;
        std::function<QFuture<QList<HeavyProcess>>()> heavyScan;
        // Counts enabled launch items that are not Apple's (run on a worker).
        std::function<QFuture<int>()> countLoginItems;
        // Stops the junk scan a checkup started; a cancelled checkup leaves
        // no scan of its own running.
        std::function<void()> cancelCleanScan;
    };

    explicit CheckupModel(Modules modules, QObject *parent = nullptr);
    ~CheckupModel() override;
    // The program's checkup, over the shared junk and security models.
    static CheckupModel &shared();

    // Counts the enabled launch items whose label does not begin with
    // "com.apple." (a scan of the launch folders, on the calling thread).
    static int countThirdPartyLoginItems();

    // Starts a checkup; the future ends when it has ended, completed or
    // cancelled. While one runs, returns a finished future at once.
    QFuture<void> run();
    Q_INVOKABLE void start() { run(); }
    // Cancels the running checkup; it ends once its parts have returned.
    Q_INVOKABLE void cancel();

    bool running() const { return m_running; }
    const QList<HeavyProcess> &heavy() const { return m_heavy; }
    bool heavyChecked() const { return m_heavyChecked; }
    std::optional<int> loginItemCount() const { return m_loginItemCount; }
    std::optional<QDateTime> lastRun() const { return m_lastRun; }
    QVariant lastRunVariant() const { return m_lastRun ? QVariant(*m_lastRun) : QVariant(); }
    std::optional<QDateTime> lastPerformance() const { return m_lastPerformance; }
    std::optional<QDateTime> cancelledAt() const { return m_cancelledAt; }
    const QSet<CheckModule> &finished() const { return m_finished; }
    const QSet<CheckModule> &inProgress() const { return m_inProgress; }
    int finishedCount() const { return int(m_finished.size()); }

signals:
    void runningChanged();
    void modulesChanged();
    void lastRunChanged();
    // The performance results changed.
    void performanceChanged();
    // A checkup completed with all three parts (the mascot counts it).
    void checkupCompleted();

private:
    void moduleEnded(quint64 run, std::optional<CheckModule> module);
    void finish();

    Modules m_modules;
    bool m_running = false;
    QList<HeavyProcess> m_heavy;
    bool m_heavyChecked = false;
    std::optional<int> m_loginItemCount;
    std::optional<QDateTime> m_lastRun;
    std::optional<QDateTime> m_lastPerformance;
    std::optional<QDateTime> m_cancelledAt;
    QSet<CheckModule> m_finished;
    QSet<CheckModule> m_inProgress;
    // The current checkup: its number, whether it was cancelled, how many of
    // its parts have not returned, and its caller's future.
    quint64 m_run = 0;
    bool m_cancelled = false;
    int m_outstanding = 0;
    std::shared_ptr<QPromise<void>> m_promise;
};
