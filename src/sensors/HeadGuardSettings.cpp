/*
 * Keeps the head-guard preferences in fields loaded at construction and writes every assignment
 * through to the stored settings. Each setter passes through `assign`, alone or inside `tune` or
 * `toggle`, which add the signal that asks for a reaction. Getters read the fields, not the store.
 */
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
    // Stored before the comparison, so an unchanged value is written too, and listeners to
    // `changed` find store and field in agreement.
    setting.set(value);
    if (field == value)
        return;
    field = value;
    emit changed();
}

template<typename T>
void HeadGuardSettings::tune(T &field, const Setting<T> &setting, T value)
{
    assign(field, setting, value);
    // Sent even when `assign` returned early, and after `changed` when the value differs.
    emit tuningAssigned();
}

template<typename T>
void HeadGuardSettings::toggle(T &field, const Setting<T> &setting, T value)
{
    assign(field, setting, value);
    emit enabledAssigned();
}

void HeadGuardSettings::setEnabled(bool value)
{
    toggle(m_enabled, K::enabled, value);
}

void HeadGuardSettings::setAngle(double value)
{
    tune(m_angle, K::angle, value);
}

void HeadGuardSettings::setDwell(double value)
{
    tune(m_dwell, K::dwell, value);
}

void HeadGuardSettings::setDim(double value)
{
    tune(m_dim, K::dim, value);
}

void HeadGuardSettings::setBlur(double value)
{
    tune(m_blur, K::blur, value);
}

void HeadGuardSettings::setShowMessage(bool value)
{
    tune(m_showMessage, K::message, value);
}

// Auto drift only stores: the controller reads it on every sample.
void HeadGuardSettings::setAutoDrift(bool value)
{
    assign(m_autoDrift, K::autoDrift, value);
}

void HeadGuardSettings::setPostureEnabled(bool value)
{
    toggle(m_postureEnabled, K::postureEnabled, value);
}

void HeadGuardSettings::setPostureAngle(double value)
{
    tune(m_postureAngle, K::postureAngle, value);
}

void HeadGuardSettings::setPostureDwell(double value)
{
    tune(m_postureDwell, K::postureDwell, value);
}

int HeadGuardSettings::blurRadius() const
{
    // Only an edit of the stored defaults outside the program can put a
    // value here that no integer holds; clamp before converting.
    if (!std::isfinite(m_blur))
        return 0;
    // The conversion drops the fraction: 64.9 gives 64, 130 gives 120 and -5 gives 0.
    return int(std::clamp(m_blur, 0.0, 120.0));
}

// Clearing the keys does not touch the fields, so each setter then carries the value read back
// into its field: an angle of 50 returns to 35. Seven of the eight setters send `tuningAssigned`;
// auto drift does not.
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

#include "moc_HeadGuardSettings.cpp"
