/*
 * Keeps each setting twice: in a member that the getters return, and under its key in the stored
 * defaults. The constructor fills the members through reload(), which reads the keys and writes
 * none; the setters go through assign(), which updates the member, announces a difference and then
 * writes the key. A new setting needs an entry in keys(), in reload() and in resetTuning(), or it
 * is missed when reading or resetting.
 */
#include "sensors/LidDepthSettings.h"

QStringList LidDepthSettings::keys()
{
    return {enabledKey.key(), timeoutKey.key(),         thresholdKey.key(), blurSpanKey.key(),     maxBlurKey.key(),
            maxDimKey.key(),  viewingDistanceKey.key(), recessionKey.key(), blurEvennessKey.key(), dimReachKey.key(),
            liveKey.key()};
}

LidDepthSettings::LidDepthSettings(QObject *parent)
    : QObject(parent)
{
    // Nothing can be connected to the object yet, so signals emitted here reach no one.
    reload();
}

void LidDepthSettings::reload()
{
    // `changed` points to the signal to emit, and the field is stored first, so a slot reading
    // that property gets the new value. The fields load one after another, though: a slot called
    // directly by an early signal still reads old values of the later ones.
    const auto load = [this](auto &field, const auto &key, void (LidDepthSettings::*changed)()) {
        const auto value = key.get();
        if (field != value) {
            field = value;
            emit(this->*changed)();
        }
    };
    load(m_enabled, enabledKey, &LidDepthSettings::isEnabledChanged);
    load(m_timeout, timeoutKey, &LidDepthSettings::isTimeoutEnabledChanged);
    load(m_threshold, thresholdKey, &LidDepthSettings::thresholdAngleChanged);
    load(m_blurSpan, blurSpanKey, &LidDepthSettings::blurSpanChanged);
    load(m_maxBlur, maxBlurKey, &LidDepthSettings::maxBlurRadiusChanged);
    load(m_maxDim, maxDimKey, &LidDepthSettings::maxDimChanged);
    load(m_viewingDistance, viewingDistanceKey, &LidDepthSettings::viewingDistanceChanged);
    load(m_recession, recessionKey, &LidDepthSettings::recessionChanged);
    load(m_blurEvenness, blurEvennessKey, &LidDepthSettings::blurEvennessChanged);
    load(m_dimReach, dimReachKey, &LidDepthSettings::dimReachChanged);
    load(m_live, liveKey, &LidDepthSettings::isLivePictureChanged);
}

template<typename T>
void LidDepthSettings::assign(T &field, const T &value, const Setting<T> &key, void (LidDepthSettings::*changed)())
{
    // Has to be worked out before the store, which makes the two equal.
    const bool differs = field != value;
    field = value;
    if (differs)
        emit(this->*changed)();
    // Comes after the signal, so a slot called directly finds the member new but the key not yet
    // written.
    key.set(value);
}

void LidDepthSettings::setIsEnabled(bool value)
{
    assign(m_enabled, value, enabledKey, &LidDepthSettings::isEnabledChanged);
    // Sent last, when both the member and the key hold the value.
    emit enabledAssigned();
}

void LidDepthSettings::setIsTimeoutEnabled(bool value)
{
    assign(m_timeout, value, timeoutKey, &LidDepthSettings::isTimeoutEnabledChanged);
}

void LidDepthSettings::setThresholdAngle(double value)
{
    assign(m_threshold, value, thresholdKey, &LidDepthSettings::thresholdAngleChanged);
}

void LidDepthSettings::setBlurSpan(double value)
{
    assign(m_blurSpan, value, blurSpanKey, &LidDepthSettings::blurSpanChanged);
}

void LidDepthSettings::setMaxBlurRadius(double value)
{
    assign(m_maxBlur, value, maxBlurKey, &LidDepthSettings::maxBlurRadiusChanged);
}

void LidDepthSettings::setMaxDim(double value)
{
    assign(m_maxDim, value, maxDimKey, &LidDepthSettings::maxDimChanged);
}

void LidDepthSettings::setViewingDistance(double value)
{
    assign(m_viewingDistance, value, viewingDistanceKey, &LidDepthSettings::viewingDistanceChanged);
}

void LidDepthSettings::setRecession(double value)
{
    assign(m_recession, value, recessionKey, &LidDepthSettings::recessionChanged);
}

void LidDepthSettings::setBlurEvenness(double value)
{
    assign(m_blurEvenness, value, blurEvennessKey, &LidDepthSettings::blurEvennessChanged);
}

void LidDepthSettings::setDimReach(double value)
{
    assign(m_dimReach, value, dimReachKey, &LidDepthSettings::dimReachChanged);
}

void LidDepthSettings::setIsLivePicture(bool value)
{
    assign(m_live, value, liveKey, &LidDepthSettings::isLivePictureChanged);
}

void LidDepthSettings::resetTuning()
{
    // Removal comes first so that each get() below yields the default. The members keep their old
    // values through this loop, which lets the setters notice a difference: with a threshold of 70
    // stored, the key is removed, get() returns 90, and the setter announces the change and stores
    // 90.
    for (const QString &key : keys())
        if (key != enabledKey.key())
            Defaults::shared().remove(key);
    setIsTimeoutEnabled(timeoutKey.get());
    setThresholdAngle(thresholdKey.get());
    setBlurSpan(blurSpanKey.get());
    setMaxBlurRadius(maxBlurKey.get());
    setMaxDim(maxDimKey.get());
    setViewingDistance(viewingDistanceKey.get());
    setRecession(recessionKey.get());
    setBlurEvenness(blurEvennessKey.get());
    setDimReach(dimReachKey.get());
    setIsLivePicture(liveKey.get());
}

#include "moc_LidDepthSettings.cpp"
