#include "cleaning/ScheduledCleanSettings.h"

#include "cleaning/AutoClean.h"
#include "cleaning/CleaningSettings.h"
#include "cleaning/JunkScanner.h"
#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"

#include <QSet>
#include <QVariantMap>
#include <algorithm>

ScheduledCleanSettings::ScheduledCleanSettings(bool built, Run run, QObject *parent)
    : QObject(parent)
    , m_built(built)
    , m_run(std::move(run))
    , m_enabled(CleaningSettings::autoCleanEnabled.get())
    , m_days(CleaningSettings::autoCleanDays.get())
    , m_categories(CleaningSettings::autoCleanCategories.get())
{
    m_categories.removeDuplicates();
}

QString ScheduledCleanSettings::nextText() const
{
    const std::optional<QDateTime> due = AutoClean::nextDue();
    if (!due)
        return {};
    // An overdue clean-up runs at the next check: it is due now, not in the past.
    const QDateTime shown = std::max(*due, Clock::shared().now());
    return Lang::pick(QStringLiteral("下次："), QStringLiteral("Next: ")) + formatDayAndTime(shown);
}

QVariantList ScheduledCleanSettings::choices() const
{
    // The base categories a scheduled clean-up can clean: never the Trash,
    // Xcode archives or mail downloads, nor any category that needs a review
    // or is always deleted permanently, because the scheduled run skips those
    // and a ticked box there would silently do nothing.
    static const QSet<QString> never = {QStringLiteral("trash"), QStringLiteral("xcodeArchives"),
                                        QStringLiteral("mail")};
    QVariantList choices;
    for (const JunkScanner::Spec &spec : JunkScanner::baseSpecs()) {
        if (never.contains(spec.id) || spec.review || spec.alwaysPermanent)
            continue;
        choices.append(QVariantMap{{QStringLiteral("id"), spec.id}, {QStringLiteral("title"), spec.title}});
    }
    return choices;
}

void ScheduledCleanSettings::setEnabled(bool on)
{
    m_enabled = on;
    CleaningSettings::autoCleanEnabled.set(on);
    emit changed();
}

void ScheduledCleanSettings::setDays(int days)
{
    m_days = days;
    CleaningSettings::autoCleanDays.set(days);
    emit changed();
}

void ScheduledCleanSettings::setCategory(const QString &id, bool on)
{
    if (on && !m_categories.contains(id))
        m_categories.append(id);
    else if (!on)
        m_categories.removeAll(id);
    CleaningSettings::autoCleanCategories.set(m_categories);
    emit changed();
}

void ScheduledCleanSettings::runNow()
{
    if (m_running || m_categories.isEmpty() || !m_run)
        return;
    m_running = true;
    emit runningChanged();
    // The run goes on when the section goes; whoever handed in `m_run`
    // reports its result.
    m_run().then(qApp, ifAlive(this, [this](const RemoveResult &) {
                     m_running = false;
                     emit runningChanged();
                     // The next date follows the new last run.
                     emit changed();
                 }));
}

#include "moc_ScheduledCleanSettings.cpp"
