/*
 * Holds one snapshot of values and turns it into text, lists and maps for the widgets. The
 * application replaces the snapshot through setValues, whose single changed signal makes the bound
 * properties read again; the getters compute from m_values at each read and cache nothing.
 * Requests travel the other way as signals, with a numbered ticket for quick actions. Feedback is
 * kept outside the snapshot and has its own signal.
 */
#include "widgets/WidgetLiveState.h"

#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "foundation/MemoryPressure.h"

#include <QVariantMap>
#include <algorithm>

WidgetLiveState &WidgetLiveState::shared()
{
    // The instance is created on first use and never deleted here, so references to it stay usable
    // while other statics are destroyed at exit.
    static WidgetLiveState *instance = new WidgetLiveState;
    return *instance;
}

WidgetLiveState::WidgetLiveState(QObject *parent)
    : QObject(parent)
{
}

void WidgetLiveState::setValues(const Values &values)
{
    // Equal snapshots are dropped, so repeated polling with the same numbers doesn't re-evaluate
    // every binding.
    if (values == m_values)
        return;
    m_values = values;
    emit changed();
}

QString WidgetLiveState::freeNumber() const
{
    // Number and unit are cut from the same formatting of the same byte count, so the two halves
    // always match.
    return formatBytesParts(m_values.freeBytes).first;
}

QString WidgetLiveState::freeUnit() const
{
    return formatBytesParts(m_values.freeBytes).second;
}

QString WidgetLiveState::cleanableNumber() const
{
    return formatBytesParts(m_values.planBytes).first;
}

QString WidgetLiveState::cleanableUnit() const
{
    return formatBytesParts(m_values.planBytes).second;
}

QString WidgetLiveState::memoryLabel() const
{
    // The level is clamped before the cast because the enum is built from a plain int: 5 reads as
    // 2 and -1 as 0. The memoryLevel getter still returns the raw value.
    return MemoryPressure::label(MemoryPressure::Value(std::clamp(m_values.memoryLevel, 0, 2)));
}

QString WidgetLiveState::memoryAdvice() const
{
    return MemoryPressure::advice(MemoryPressure::Value(std::clamp(m_values.memoryLevel, 0, 2)));
}

QString WidgetLiveState::totalFreedText() const
{
    const QString total = formatBytes(m_values.totalFreed);
    return Lang::pick(QStringLiteral("累计 ") + total, total + QStringLiteral(" total"));
}

QString WidgetLiveState::freedLine() const
{
    const QString total = formatBytes(m_values.totalFreed);
    return Lang::pick(QStringLiteral("累计腾出 ") + total, total + QStringLiteral(" freed"));
}

QString WidgetLiveState::cleanableLine() const
{
    // Zero plan bytes before a finished scan mean unknown, not clean, hence no line at all. The
    // cleanableFloor isn't applied here, so a smaller plan still gets its line.
    if (!m_values.junkScannedOnce)
        return QString();
    const QString amount = formatBytes(m_values.planBytes);
    return Lang::pick(QStringLiteral("可清理 ") + amount, amount + QStringLiteral(" cleanable"));
}

QString WidgetLiveState::batteryText() const
{
    // The test is on the optional, not the number: a level of 0 gives "0%", and only a missing
    // battery gives an empty string.
    return m_values.battery ? QString::number(*m_values.battery) + QLatin1Char('%') : QString();
}

QVariantList WidgetLiveState::gaugeList() const
{
    QVariantList list;
    for (const WidgetFunctions::Gauge &gauge : m_values.gauges)
        list.append(
            QVariantMap{{QStringLiteral("metric"), gauge.metric},
                        {QStringLiteral("fraction"), gauge.fraction},
                        {QStringLiteral("valueText"), gauge.valueText},
                        {QStringLiteral("caption"), gauge.caption},
                        {QStringLiteral("warning"), gauge.warning.isValid() ? gauge.warning.name() : QString()}});
    return list;
}

QVariantList WidgetLiveState::chartPoints() const
{
    QVariantList list;
    // Seconds before now become a left-to-right fraction: 30 s ago gives 1 - 30/120 = 0.75.
    // Nothing is clamped, so a point older than 120 s gets a negative x. The order of the points
    // is kept.
    for (const QPointF &point : m_values.chart)
        list.append(QVariantMap{{QStringLiteral("x"), 1 - point.x() / 120.0}, {QStringLiteral("y"), point.y()}});
    return list;
}

QVariantMap WidgetLiveState::actionTitles() const
{
    QVariantMap titles;
    for (NotchAction::Action a : NotchAction::allCases()) {
        titles.insert(NotchAction::rawValue(a), a == NotchAction::pomodoro && m_values.focusRunning
                                                    ? Lang::pick(QStringLiteral("停止计时"), QStringLiteral("Stop"))
                                                    : WidgetFunctions::actionTitle(a));
    }
    return titles;
}

QVariantMap WidgetLiveState::actionsOn() const
{
    QVariantMap on;
    for (NotchAction::Action a : NotchAction::allCases()) {
        const QString raw = NotchAction::rawValue(a);
        // The timer's state comes from focusRunning alone; listing its raw value in activeActions
        // has no effect.
        on.insert(raw, a == NotchAction::pomodoro ? m_values.focusRunning : m_values.activeActions.contains(raw));
    }
    return on;
}

QString WidgetLiveState::cleaningTitle() const
{
    return Lang::pick(QStringLiteral("清理中…"), QStringLiteral("Cleaning…"));
}

QString WidgetLiveState::actionSymbol(const QString &action) const
{
    const std::optional<NotchAction::Action> a = NotchAction::fromRawValue(action);
    return a ? WidgetFunctions::actionSymbol(*a) : QString();
}

QVariantList WidgetLiveState::actionMenu(const QString &current) const
{
    QVariantList list;
    for (NotchAction::Action a : NotchAction::allCases()) {
        const QString raw = NotchAction::rawValue(a);
        // Titles here are the plain ones, so the timer's entry doesn't turn into "Stop" while it
        // runs.
        list.append(QVariantMap{
            {QStringLiteral("action"), raw},
            {QStringLiteral("title"), WidgetFunctions::actionTitle(a)},
            {QStringLiteral("symbol"), raw == current ? QStringLiteral("checkmark") : WidgetFunctions::actionSymbol(a)},
            {QStringLiteral("checked"), raw == current}});
    }
    return list;
}

int WidgetLiveState::performAction(const QString &action)
{
    const std::optional<NotchAction::Action> a = NotchAction::fromRawValue(action);
    if (!a)
        return 0;
    // The ticket is taken before the signal goes out, and the first is 1, which leaves 0 free to
    // mean an unknown action. Directly connected slots run inside the emit, before the caller has
    // the number, so finishAction must be called later, not from such a slot.
    const int ticket = ++m_tickets;
    emit actionRequested(*a, ticket);
    return ticket;
}

void WidgetLiveState::setFeedback(const QVariant &feedback)
{
    // An invalid QVariant clears the feedback; setting the same value again emits nothing.
    if (feedback == m_feedback)
        return;
    m_feedback = feedback;
    emit feedbackChanged();
}

#include "moc_WidgetLiveState.cpp"
