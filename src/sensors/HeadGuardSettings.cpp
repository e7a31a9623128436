#include "sensors/HeadGuardSettings.h"

#include <algorithm>
#include <cmath>

namespace K = HeadGuardKeys;

HeadGuardSettings::HeadGuardSettings(QObject *parent)
    : QObject(parent)
    , m_enabled(K::enabled.get())
    , m_angle(K::angle.get())
    , m_dwell(K::dwell.get())
    , m_dim(K::dim.get())
    , m_blur(K::blur.get())
    , m_showMessage(K::message.get())
    , m_autoDrift(K::autoDrift.get())
    , m_postureEnabled(K::postureEnabled.get())
    , m_postureAngle(K::postureAngle.get())
    , m_postureDwell(K::postureDwell.get())
{
}

template<typename T>
void HeadGuardSettings::assign(T &field, const Setting<T> &setting, T value)
{
    setting.set(value);
    if (field == value)
        return;
    field = value;
    emit changed();
}

void HeadGuardSettings::setEnabled(bool value)
{
    assign(m_enabled, K::enabled, value);
    emit enabledAssigned();
}

void HeadGuardSettings::setAngle(double value)
{
    assign(m_angle, K::angle, value);
    emit tuningAssigned();
}

void HeadGuardSettings::setDwell(double value)
{
    assign(m_dwell, K::dwell, value);
    emit tuningAssigned();
}

void HeadGuardSettings::setDim(double value)
{
    assign(m_dim, K::dim, value);
    emit tuningAssigned();
}

void HeadGuardSettings::setBlur(double value)
{
    assign(m_blur, K::blur, value);
    emit tuningAssigned();
}

void HeadGuardSettings::setShowMessage(bool value)
{
    assign(m_showMessage, K::message, value);
    emit tuningAssigned();
}

void HeadGuardSettings::setAutoDrift(bool value)
{
    assign(m_autoDrift, K::autoDrift, value);
}

void HeadGuardSettings::setPostureEnabled(bool value)
{
    assign(m_postureEnabled, K::postureEnabled, value);
    emit enabledAssigned();
}

void HeadGuardSettings::setPostureAngle(double value)
{
    assign(m_postureAngle, K::postureAngle, value);
    emit tuningAssigned();
}

void HeadGuardSettings::setPostureDwell(double value)
{
    assign(m_postureDwell, K::postureDwell, value);
    emit tuningAssigned();
}

int HeadGuardSettings::blurRadius() const
{
    // Only an edit of the stored defaults outside the program can put a
    // value here that no integer holds; clamp before converting.
    if (!std::isfinite(m_blur))
        return 0;
    return int(std::clamp(m_blur, 0.0, 120.0));
}

void HeadGuardSettings::reset()
{
    K::angle.reset();
    K::dwell.reset();
    K::dim.reset();
    K::blur.reset();
    K::message.reset();
    K::autoDrift.reset();
    K::postureAngle.reset();
    K::postureDwell.reset();
    setAngle(K::angle.get());
    setDwell(K::dwell.get());
    setDim(K::dim.get());
    setBlur(K::blur.get());
    setShowMessage(K::message.get());
    setAutoDrift(K::autoDrift.get());
    setPostureAngle(K::postureAngle.get());
    setPostureDwell(K::postureDwell.get());
}
