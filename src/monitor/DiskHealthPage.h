#pragma once

#include "foundation/Task.h"
#include "monitor/DiskHealthInfo.h"
#include "monitor/DiskSpeed.h"

#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// The state of one Disk Health page: the disks read on a worker when the
// page first comes on screen (and on Refresh), and one speed test at a time,
// run on a worker with its progress brought back here. It lives as long as
// the page view; leaving the page stops a running test.
class DiskHealthPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The view sets it while the page is on screen.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    // One card per disk: bsd, internal, symbol, title, detail, level, badge,
    // hasLog, noDetails, remaining, remainingText, wearTone, figures (title,
    // value, alert), verdict, canTest.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY cardsChanged)
    // The disk under test; "" when none runs.
    Q_PROPERTY(QString testing READ testing NOTIFY testChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    // "Testing write speed…" or "Testing read speed…" while a test runs.
    Q_PROPERTY(QString testingText READ testingText NOTIFY progressChanged)
    // The last failed test's message; "" when none.
    Q_PROPERTY(QString speedError READ speedError NOTIFY testChanged)
    // The last result per disk: bsd -> {line, verdict}.
    Q_PROPERTY(QVariantMap results READ results NOTIFY testChanged)
public:
    enum class Level { good, watch, problem, noDetails };
    Q_ENUM(Level)

    explicit DiskHealthPage(QObject *parent = nullptr);
    ~DiskHealthPage() override;

    bool active() const { return m_active; }
    void setActive(bool active);
    bool loading() const { return m_loading; }
    bool loaded() const { return m_loaded; }
    QVariantList cards() const;
    QString testing() const { return m_testing.value_or(QString()); }
    double progress() const { return m_progress; }
    QString testingText() const;
    QString speedError() const;
    QVariantMap results() const;
    const QList<DiskHealthInfo> &disks() const { return m_disks; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void startTest(const QString &bsd);
    // Stop: cancels the running test; it ends within one block.
    Q_INVOKABLE void stopTest();

    static Level level(const DiskHealthInfo &disk);
    static QString speedVerdict(const DiskHealthInfo &disk, double writeMBps, double readMBps);
    // The card of one disk (see `cards`).
    static QVariantMap card(const DiskHealthInfo &disk);

    // Tests: the size of every test from now on (1 GiB normally), and
    // results applied as the workers hand them over.
    void setTestBytesForTesting(qint64 bytes) { m_testBytes = bytes; }
    void applyDisks(const QList<DiskHealthInfo> &disks);
    void applyOutcome(const QString &bsd, const DiskHealth::SpeedOutcome &outcome);

signals:
    void activeChanged();
    void stateChanged();
    void cardsChanged();
    void testChanged();
    void progressChanged();

private:
    void setProgress(quint64 run, double value);

    QList<DiskHealthInfo> m_disks;
    bool m_active = false;
    bool m_loading = false;
    bool m_loaded = false;
    QHash<QString, DiskHealth::Speed> m_speeds;
    std::optional<QString> m_testing;
    double m_progress = 0;
    std::optional<DiskHealth::SpeedError> m_speedError;
    std::optional<Task::Token> m_task;
    quint64 m_run = 0;
    qint64 m_testBytes;
    QFutureWatcher<QList<DiskHealthInfo>> m_listing;
};
