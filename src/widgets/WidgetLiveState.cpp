#include "widgets/WidgetLiveState.h"

#include "foundation/Format.h"

WidgetLiveState &WidgetLiveState::shared()
{
    static WidgetLiveState *instance = new WidgetLiveState;
    return *instance;
}

WidgetLiveState::WidgetLiveState(QObject *parent)
    : QObject(parent)
{
}

void WidgetLiveState::setValues(const Values &values)
{
    if (values == m_values)
        return;
    m_values = values;
    emit changed();
}

QString WidgetLiveState::freeNumber() const
{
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
