/*
 * Puts the controller's settings and status into the form the QML page binds to. Slider values are
 * not kept here: getters convert from the settings, setters convert back and store, and the
 * settings' own change signals return as tuningChanged. Only the permission is a local copy,
 * renewed by refreshPermission. The appear and disappear calls work as a pair that tells the
 * controller when someone is watching.
 */
#include "sensors/LidDepthPage.h"

#include "platform/sensors/ScreenRecordingAccess.h"
#include "sensors/LidDepth.h"

LidDepthPage::LidDepthPage(QObject *parent)
    : LidDepthPage(LidDepth::shared(), parent)
{
}

LidDepthPage::LidDepthPage(LidDepth &lid, QObject *parent)
    : QObject(parent)
    , m_lid(lid)
    , m_hasPermission(platform::ScreenRecordingAccess::shared().preflight())
{
    LidDepthSettings *s = lid.settings();
    for (auto changed : {&LidDepthSettings::viewingDistanceChanged, &LidDepthSettings::blurEvennessChanged,
                         &LidDepthSettings::maxDimChanged, &LidDepthSettings::dimReachChanged})
        connect(s, changed, this, &LidDepthPage::tuningChanged);
    connect(s, &LidDepthSettings::isEnabledChanged, this, &LidDepthPage::canPreviewChanged);
    connect(lid.status(), &LidDepthStatus::activeChanged, this, &LidDepthPage::canPreviewChanged);
    connect(lid.status(), &LidDepthStatus::sensorAvailableChanged, this, &LidDepthPage::hasSensorChanged);
    // Lets refreshPermission emit a single signal and still have canPreview read again.
    connect(this, &LidDepthPage::hasPermissionChanged, this, &LidDepthPage::canPreviewChanged);
    // Asked here, once per process, so that no binding starts the discovery.
    lid.probeSensor();
}

LidDepthSettings *LidDepthPage::settings() const
{
    return m_lid.settings();
}

LidDepthStatus *LidDepthPage::status() const
{
    return m_lid.status();
}

bool LidDepthPage::hasSensor() const
{
    // An availability not known yet counts as no sensor.
    return m_lid.status()->sensorAvailable().value_or(false);
}

// Each of the three conditions has its change signal forwarded in the constructor; a new one needs
// the same, or the button goes stale.
bool LidDepthPage::canPreview() const
{
    return settings()->isEnabled() && m_hasPermission && !status()->active();
}

double LidDepthPage::perspective() const
{
    // Distance 6 gives 0, 3.5 gives 50 and 1 gives 100; setPerspective is the exact inverse, so
    // both must change together.
    return (6 - settings()->viewingDistance()) / 5 * 100;
}

void LidDepthPage::setPerspective(double value)
{
    settings()->setViewingDistance(6 - 5 * value / 100);
}

double LidDepthPage::blurSpread() const
{
    return settings()->blurEvenness() * 100;
}

void LidDepthPage::setBlurSpread(double value)
{
    settings()->setBlurEvenness(value / 100);
}

double LidDepthPage::dimming() const
{
    return settings()->maxDim() * 100;
}

void LidDepthPage::setDimming(double value)
{
    settings()->setMaxDim(value / 100);
}

double LidDepthPage::dimmingSpread() const
{
    return settings()->dimReach() * 100;
}

void LidDepthPage::setDimmingSpread(double value)
{
    settings()->setDimReach(value / 100);
}

void LidDepthPage::appear()
{
    // Repeated calls stop here, so the controller is told once per showing.
    if (m_watching)
        return;
    m_watching = true;
    m_lid.setWatching(true);
    refreshPermission();
}

void LidDepthPage::disappear()
{
    if (!m_watching)
        return;
    m_watching = false;
    m_lid.setWatching(false);
}

void LidDepthPage::refreshPermission()
{
    const bool granted = platform::ScreenRecordingAccess::shared().preflight();
    if (granted == m_hasPermission)
        return;
    // Stored before the signal, because the bindings it wakes read the member at once.
    m_hasPermission = granted;
    emit hasPermissionChanged();
}

void LidDepthPage::preview()
{
    m_lid.simulate();
}

void LidDepthPage::grant()
{
    platform::ScreenRecordingAccess::shared().request();
}

void LidDepthPage::reset()
{
    settings()->resetTuning();
}

#include "moc_LidDepthPage.cpp"
