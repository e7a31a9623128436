/*
 * Stores a changed value before emitting, so that slots read the new state.
 */
#include "sensors/LidDepthStatus.h"

void LidDepthStatus::setAngle(double angle)
{
    if (m_angle == angle)
        return;
    m_angle = angle;
    emit angleChanged();
}

void LidDepthStatus::setSensorAvailable(bool available)
{
    // An empty optional equals neither true nor false, so a first result of false is announced
    // too.
    if (m_sensorAvailable == available)
        return;
    m_sensorAvailable = available;
    emit sensorAvailableChanged();
}

void LidDepthStatus::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
}

#include "moc_LidDepthStatus.cpp"
