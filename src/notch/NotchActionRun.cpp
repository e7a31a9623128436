/*
 * Runs the notch's actions and gives QML the list of chosen ones. A runner turns a raw name into
 * an action, sets `running`, and calls perform(), whose future tells when to clear it again. Edits
 * of the list go through apply() into the stored setting, and the change of that setting, whoever
 * made it, is what makes views read the list again.
 */
#include "notch/NotchActionRun.h"

#include "design/Haptics.h"
#include "foundation/Defaults.h"
#include "foundation/NotchActionHost.h"
#include "notch/FocusTimer.h"
#include "notch/NotchController.h"

#include <QFuture>
#include <QPointer>

namespace NotchAction {

Context Context::shared()
{
    return {NotchController::shared(), FocusTimer::shared(), NotchActionHost::shared()};
}

QFuture<void> perform(Action action, const Context &context)
{
    switch (action) {
    case clean:
        return context.host.quickClean();
    case release:
        context.notch.collapse();
        context.host.showRelease();
        break;
    case shelf:
        context.notch.showShelf();
        break;
    case checkup:
        context.notch.collapse();
        context.host.openPage(QStringLiteral("dashboard"));
        return context.host.runCheckup();
    case capture:
        return context.host.captureRegion();
    case pomodoro:
        // This is a toggle for a session of either kind: with a countdown running, the action
        // stops it and starts no pomodoro.
        if (context.focus.isRunning())
            context.focus.stop();
        else
            context.focus.start(25, FocusTimer::Kind::pomodoro);
        break;
    case keepAwake:
    case darkMode:
    case lockScreen:
    case cleanKeyboard:
    case desktopIcons:
    case screenSaver:
        context.host.toggleQuickTool(rawValue(action));
        break;
    }
    // The cases that break have nothing to wait for, so the caller sees a finished future and can
    // clear its mark within the same call.
    return QtFuture::makeReadyFuture();
}

} // namespace NotchAction

NotchActionRunner::NotchActionRunner(QObject *parent)
    : QObject(parent)
{
}

void NotchActionRunner::run(const QString &raw)
{
    const std::optional<NotchAction::Action> action = NotchAction::fromRawValue(raw);
    if (!action)
        return;
    setRunning(raw);
    // The number tells this run from later ones. If run 1 is still going when run 2 starts, m_runs
    // is 2, so the end of run 1 no longer matches and leaves the newer name in place.
    const quint64 run = ++m_runs;
    NotchAction::Context context = NotchAction::Context::shared();
    // The cast gives null for an unset property or an object of another type, and the shared timer
    // is used then. Context holds references, which cannot be reseated, so a different timer needs
    // a new Context.
    FocusTimer *shown = qobject_cast<FocusTimer *>(m_focusTimer);
    QFuture<void> done =
        NotchAction::perform(*action, shown ? NotchAction::Context{context.notch, *shown, context.host} : context);
    if (done.isFinished()) {
        setRunning(QString());
        return;
    }
    // Passing `this` as the context runs the continuation in the runner's thread.
    done.then(this, [self = QPointer<NotchActionRunner>(this), run] {
        if (self && self->m_runs == run)
            self->setRunning(QString());
    });
}

void NotchActionRunner::setRunning(const QString &raw)
{
    if (m_running == raw)
        return;
    m_running = raw;
    emit runningChanged();
}

NotchActions::NotchActions(QObject *parent)
    : QObject(parent)
{
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        if (key == QLatin1String(NotchAction::listKey))
            emit chosenChanged();
    });
}

QStringList NotchActions::chosen() const
{
    QStringList list;
    for (NotchAction::Action action : NotchAction::parseList())
        list.append(NotchAction::rawValue(action));
    return list;
}

QStringList NotchActions::homeActions() const
{
    QStringList list = chosen();
    list.removeAll(QStringLiteral("shelf"));
    return list;
}

QStringList NotchActions::allCases() const
{
    QStringList list;
    for (NotchAction::Action action : NotchAction::allCases())
        list.append(NotchAction::rawValue(action));
    return list;
}

QString NotchActions::title(const QString &raw) const
{
    const std::optional<NotchAction::Action> action = NotchAction::fromRawValue(raw);
    return action ? NotchAction::title(*action) : QString();
}

QString NotchActions::symbol(const QString &raw) const
{
    const std::optional<NotchAction::Action> action = NotchAction::fromRawValue(raw);
    return action ? NotchAction::symbol(*action) : QString();
}

void NotchActions::apply(const QStringList &raw)
{
    QList<NotchAction::Action> actions;
    for (const QString &name : raw) {
        // Names that match no action are dropped here and never reach the stored list.
        if (const std::optional<NotchAction::Action> action = NotchAction::fromRawValue(name))
            actions.append(*action);
    }
    NotchAction::saveList(actions);
    Haptics::shared()->tap();
}

void NotchActions::toggle(const QString &raw)
{
    QStringList list = chosen();
    // A full list returns before apply(), so a refused chip neither saves nor taps. Removing is
    // possible at any length.
    if (list.contains(raw))
        list.removeAll(raw);
    else if (list.size() < NotchAction::limit)
        list.append(raw);
    else
        return;
    apply(list);
}

void NotchActions::reset()
{
    apply({QStringLiteral("clean"), QStringLiteral("release"), QStringLiteral("shelf")});
}

#include "moc_NotchActionRun.cpp"
