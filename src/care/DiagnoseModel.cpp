/*
 * Runs a check for one symptom and turns the readings into findings a page can show. diagnose()
 * takes some readings on the calling thread, hands them to a pool thread for the slower ones, and
 * publish() receives the full set back on this object's thread. A run number ties these together:
 * diagnose() and reset() both raise it, and whatever arrives with an older number is ignored. A
 * dropped run is not interrupted; its worker finishes and the result is thrown away.
 */
#include "care/DiagnoseModel.h"

#include "foundation/LaunchItem.h"
#include "foundation/PowerManager.h"
#include "platform/sensors/MemoryStats.h"

#include <QPointer>
#include <QThreadPool>

using Troubleshooter::Symptom;

DiagnoseModel::DiagnoseModel(QObject *parent)
    : QObject(parent)
{
}

QVariantList DiagnoseModel::symptoms() const
{
    QVariantList list;
    for (const Symptom symptom : Troubleshooter::symptoms()) {
        list.append(QVariantMap{{QStringLiteral("id"), Troubleshooter::rawValue(symptom)},
                                {QStringLiteral("title"), Troubleshooter::title(symptom)},
                                {QStringLiteral("symbol"), Troubleshooter::symbol(symptom)}});
    }
    return list;
}

QVariantList DiagnoseModel::findingsList() const
{
    QVariantList list;
    for (const Troubleshooter::Finding &finding : m_findings) {
        // The title is passed on only when there is an action behind it, so the page shows no
        // button that perform() would ignore.
        list.append(QVariantMap{{QStringLiteral("id"), finding.id},
                                {QStringLiteral("symbol"), finding.symbol},
                                {QStringLiteral("title"), finding.title},
                                {QStringLiteral("detail"), finding.detail},
                                {QStringLiteral("warn"), finding.warn},
                                {QStringLiteral("actionTitle"), finding.action ? finding.actionTitle : QString()}});
    }
    return list;
}

void DiagnoseModel::diagnose(const QString &raw)
{
    const std::optional<Symptom> symptom = Troubleshooter::fromRawValue(raw);
    // An unknown raw value returns before the run number is raised, leaving the run under way and
    // its findings untouched.
    if (!symptom)
        return;
    const int run = ++m_run;
    m_symptom = raw;
    m_running = true;
    m_checked = false;
    m_progress = 0;
    m_findings.clear();
    emit stateChanged();

    // What lives on this thread is read here; the rest on a worker, one
    // step after the other, each step moving the progress on.
    Troubleshooter::Readings first;
    first.hot = PowerManager::shared().hot();
    if (*symptom == Symptom::space)
        first.space = DiagnosisSources::shared().spaceGrowth();
    QPointer<DiagnoseModel> self(this);
    // Called on the worker, it queues the progress to this object's thread. Steps are queued
    // before the final result, so they arrive ahead of publish() and cannot pull the progress back
    // from 1.
    const auto step = [self, run](double progress) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, run, progress] {
                if (self && self->m_run == run) {
                    self->m_progress = progress;
                    emit self->stateChanged();
                }
            },
            Qt::QueuedConnection);
    };
    const Symptom which = *symptom;
    QThreadPool::globalInstance()->start([self, run, which, first, step] {
        Troubleshooter::Readings readings = first;
        // Only these three symptoms need the process list, so only they pass through 0.5; the
        // others go from 0 straight to 1.
        if (which == Symptom::slow || which == Symptom::hot || which == Symptom::battery) {
            readings.busy = DiagnosisSources::shared().busyProcesses();
            step(0.5);
        }
        if (which == Symptom::slow) {
            const platform::MemoryStats &memory = platform::MemoryStats::shared();
            const qint64 physical = memory.physicalMemory();
            // A share from 0 to 1: 12 GB used of 16 GB gives 0.75. An unknown use counts as 0, and
            // an unknown total leaves the field at its default, avoiding a division by zero.
            if (physical > 0)
                readings.memoryUsed = double(memory.usedMemory().value_or(0)) / double(physical);
            readings.swapUsed = memory.swapUsage().used;
        }
        if (which == Symptom::battery)
            readings.battery = platform::MachineInfo::shared().readBattery();
        if (which == Symptom::startup)
            readings.loginItems = int(LaunchItem::scanAll().size());
        QMetaObject::invokeMethod(
            self.data(),
            [self, run, readings] {
                if (self)
                    self->publish(run, readings);
            },
            Qt::QueuedConnection);
    });
}

void DiagnoseModel::reset()
{
    // Raising the number here is what keeps a worker still reading from filling the cleared page
    // later.
    ++m_run;
    m_symptom.clear();
    m_running = false;
    m_checked = false;
    m_progress = 0;
    m_findings.clear();
    emit stateChanged();
}

void DiagnoseModel::publish(int run, const Troubleshooter::Readings &readings)
{
    if (run != m_run)
        return;
    // The symptom parses for certain here: diagnose() stores it only after a successful parse, and
    // reset(), which clears it, also raises the run number and so fails the test above.
    m_findings = Troubleshooter::findings(*Troubleshooter::fromRawValue(m_symptom), readings);
    m_running = false;
    m_checked = true;
    m_progress = 1;
    emit stateChanged();
}

void DiagnoseModel::perform(int index)
{
    // The index comes from QML and may belong to an older list, so it is checked against the
    // current findings.
    if (index < 0 || index >= m_findings.size() || !m_findings[index].action)
        return;
    const HelperFinding::Action &action = *m_findings[index].action;
    switch (action.kind) {
    case HelperFinding::Action::Kind::page:
        emit feedback(Feedback::openPage(action.target));
        break;
    case HelperFinding::Action::Kind::url:
        openURLString(action.target);
        break;
    case HelperFinding::Action::Kind::release:
        emit releaseRequested();
        break;
    // These kinds have no effect on this page; naming them keeps the switch complete without a
    // default, so a compiler can warn about a kind added later.
    case HelperFinding::Action::Kind::reveal:
    case HelperFinding::Action::Kind::uninstall:
        break;
    }
}

#include "moc_DiagnoseModel.cpp"
