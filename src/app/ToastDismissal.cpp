/*
 * Follows the toast held by Messages and dismisses it by id when its time is up. m_pending is the
 * id being waited for: toastChanged sets it, while timeUp and finishEarly empty it, and an empty
 * one means there is nothing to dismiss.
 */
#include "app/ToastDismissal.h"

#include "app/Messages.h"

ToastDismissal::ToastDismissal(QObject *parent)
    : ToastDismissal(Messages::shared(), parent)
{
}

ToastDismissal::ToastDismissal(Messages &messages, QObject *parent)
    : QObject(parent)
    , m_messages(messages)
{
    connect(&m_timer, &ClockTimer::timeout, this, &ToastDismissal::timeUp);
    connect(&m_messages, &Messages::toastChanged, this, &ToastDismissal::toastChanged);
    // A toast may already be showing when this object is made; without this call it would get no
    // timer.
    toastChanged();
}

ToastDismissal::~ToastDismissal()
{
    finishEarly();
}

int ToastDismissal::displayMs(const Toast &toast)
{
    // Tested before the symbol, so a warning that carries a record gets 12 s, not 8 s.
    if (toast.recordID)
        return 12000;
    if (toast.symbol.contains(QLatin1String("exclamationmark")))
        return 8000;
    return 4000;
}

void ToastDismissal::toastChanged()
{
    const std::optional<Toast> &toast = m_messages.toast();
    const std::optional<QUuid> id = toast ? std::optional<QUuid>(toast->id) : std::nullopt;
    if (id == m_pending)
        return; // the same message, perhaps reworded: its wait goes on
    finishEarly();
    if (!toast)
        return;
    m_pending = toast->id;
    m_timer.start(displayMs(*toast));
}

void ToastDismissal::timeUp()
{
    if (!m_pending)
        return;
    const QUuid id = *m_pending;
    // Emptied before the dismissal: if that raises toastChanged with no toast left, both ids are
    // empty and it returns at once.
    m_pending.reset();
    m_messages.dismissToast(id.toString(QUuid::WithoutBraces));
}

void ToastDismissal::finishEarly()
{
    if (!m_pending)
        return;
    const QUuid id = *m_pending;
    m_pending.reset();
    m_timer.stop();
    // Clears only when that toast is still the one shown.
    m_messages.dismissToast(id.toString(QUuid::WithoutBraces));
}

#include "moc_ToastDismissal.cpp"
