#include "notch/NotchState.h"

NotchState::NotchState(QObject *parent)
    : QObject(parent)
{
}

void NotchState::setExpanded(bool value)
{
    if (m_expanded == value)
        return;
    m_expanded = value;
    emit expandedChanged();
}

void NotchState::setMessage(const std::optional<Toast> &message)
{
    const bool announce = Toast::differs(m_message, message);
    m_message = message;
    if (announce)
        emit messageChanged();
}

QVariant NotchState::messageVariant() const
{
    return m_message ? QVariant(m_message->toVariant()) : QVariant();
}
