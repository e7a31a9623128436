#include "apps/UninstallerModel.h"

UninstallerModel::UninstallerModel(UninstallAppControl control, QObject *parent)
    : QObject(parent)
    , m_appControl(std::move(control))
{
}

void UninstallerModel::setPhase(Phase value)
{
    if (m_phase == value)
        return;
    m_phase = value;
    emit phaseChanged();
}

void UninstallerModel::setMode(Mode value)
{
    if (m_mode == value)
        return;
    m_mode = value;
    emit modeChanged();
}

void UninstallerModel::setError(const std::optional<QString> &value)
{
    if (m_error == value)
        return;
    m_error = value;
    emit errorChanged();
}
