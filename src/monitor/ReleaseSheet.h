#pragma once

#include "foundation/AppQuit.h"
#include "foundation/Feedback.h"
#include "monitor/HeavyProcess.h"

#include <QFuture>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>
#include <functional>

class LocalModels;

// The state of the "Check Busy Apps" sheet: one sample of busy programs, the
// user's choice among them, the polite quit of the chosen ones and its
// outcome. A sheet starts afresh each time it opens (`open`).
class ReleaseSheet : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("shared by MonitorPages")
    Q_PROPERTY(bool sampling READ sampling NOTIFY stateChanged)
    Q_PROPERTY(bool working READ working NOTIFY stateChanged)
    Q_PROPERTY(QString result READ result NOTIFY stateChanged)
    Q_PROPERTY(bool sortByGPU READ sortByGPU WRITE setSortByGPU NOTIFY listChanged)
    Q_PROPERTY(bool showSystem READ showSystem WRITE setShowSystem NOTIFY stateChanged)
    // Cards of the user's busy programs, in sort order:
    // { pid, name, value, valueText, orange, selected, kindText }.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY listChanged)
    // The system group's rows: { pid, name, cpuText, gpuText }.
    Q_PROPERTY(QVariantList systemRows READ systemRows NOTIFY listChanged)
    Q_PROPERTY(QString totalsText READ totalsText NOTIFY listChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY listChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY listChanged)
public:
    // Names that quit and names that stayed (or were left alone).
    struct QuitOutcome
    {
        QStringList quit;
        QStringList remaining;
    };
    using Scan = std::function<QFuture<QList<HeavyProcess>>()>;

    static ReleaseSheet &shared();
    explicit ReleaseSheet(LocalModels &models, QObject *parent = nullptr);

    bool sampling() const { return m_sampling; }
    bool working() const { return m_working; }
    QString result() const { return m_result; }
    bool sortByGPU() const { return m_sortByGPU; }
    void setSortByGPU(bool byGPU);
    bool showSystem() const { return m_showSystem; }
    void setShowSystem(bool show);
    QVariantList cards() const;
    QVariantList systemRows() const;
    QString totalsText() const;
    QString summary() const;
    int selectedCount() const;
    const QList<HeavyProcess> &list() const { return m_list; }

    // A new sheet: everything back to the start, then measure and read the
    // local models.
    Q_INVOKABLE void open();
    Q_INVOKABLE void measureAgain();
    Q_INVOKABLE void toggle(qint64 pid);
    Q_INVOKABLE void quitSelected();
    Q_INVOKABLE void unloadModel(const QString &name, qint64 size);

    // Asks every non-system target to quit, each pinned to the process that
    // was sampled (same number and start), and waits at `pace` for them to
    // end. A target whose start is unknown or no longer matches is never
    // signalled and counts as remaining.
    static QFuture<QuitOutcome> quitTargets(const QList<HeavyProcess> &targets, QObject *context, AppQuit::Pace pace);

    // Rules the view shows.
    static QString summaryText(int count, double cpu, double gpu);
    static QString resultText(int quitCount, double cpuBefore, double gpuBefore, double cpuAfter, double gpuAfter,
                              const QStringList &remaining);
    static bool isOrange(double value, bool byGPU);
    static QString valueText(double value);

    // Tests sample what they like and wait less.
    void setScanForTesting(Scan scan) { m_scan = std::move(scan); }
    void setPaceForTesting(AppQuit::Pace pace) { m_pace = pace; }

signals:
    void stateChanged();
    void listChanged();
    // A measuring pass ended (tests follow it).
    void measured();
    void feedback(const Feedback &feedback);

private:
    void measure(std::function<void()> then);
    QList<int> order(bool systemGroup) const;

    LocalModels &m_models;
    Scan m_scan = [] { return HeavyProcess::scan(); };
    AppQuit::Pace m_pace{25, 200}; // ProcessQuit::pace
    QList<HeavyProcess> m_list;
    bool m_sampling = true;
    bool m_working = false;
    QString m_result;
    bool m_showSystem = false;
    bool m_sortByGPU = false;
    // Measures started; an older one's answer is dropped.
    int m_generation = 0;
};
