/*
 * Turns the head guard's status and settings into the texts, symbol names, tone names and numbers
 * a QML page binds to, and hands the page's actions back to the guard. Nothing is cached: each
 * getter reads the guard when called, and one `changed` signal, raised by a change of status,
 * settings or language, makes the bindings read again. Most getters switch on the tracker's kind
 * first and look at finer flags only where that kind gives them meaning. The constructor turns the
 * guard's watching on and the destructor turns it off.
 */
#include "sensors/HeadGuardPage.h"

#include "foundation/CoreSettings.h"
#include "foundation/Lang.h"
#include "sensors/HeadGuard.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// "%+.0f°", without a "-0".
QString signedDegrees(double value)
{
    // Rounding comes before the sign is chosen: -0.4 rounds to -0.0, which equals 0 and is swapped
    // for plain 0.0, so it prints "+0°"; 12.6 prints "+13°".
    const double rounded = std::round(value);
    return QString::asprintf("%+.0f°", rounded == 0 ? 0.0 : rounded);
}

} // namespace

HeadGuardPage::HeadGuardPage(QObject *parent)
    : HeadGuardPage(HeadGuard::shared(), parent)
{
}

// The guard is kept by reference and used again in the destructor, so it must outlive the page.
HeadGuardPage::HeadGuardPage(HeadGuard &guard, QObject *parent)
    : QObject(parent)
    , m_guard(guard)
{
    connect(&guard.status(), &HeadGuardStatus::changed, this, &HeadGuardPage::changed);
    // The settings count too, because the tracking text depends on the two feature switches.
    connect(&guard.settings(), &HeadGuardSettings::changed, this, &HeadGuardPage::changed);
    CoreSettings::language.onChanged(this, [this] { emit changed(); });
    m_guard.setWatching(true);
}

HeadGuardPage::~HeadGuardPage()
{
    m_guard.setWatching(false);
}

HeadGuardSettings *HeadGuardPage::settings() const
{
    return &m_guard.settings();
}

HeadGuardStatus *HeadGuardPage::status() const
{
    return &m_guard.status();
}

// Only for the tracking kind. The checks run by priority and the first match wins: without
// calibration nothing else is reported, and when the screen is blurred while a posture reminder is
// also on, the text says "Blurred".
QString HeadGuardPage::trackingText() const
{
    const HeadGuardStatus &status = m_guard.status();
    const HeadGuardSettings &settings = m_guard.settings();
    QString side;
    switch (status.state().side) {
    case HeadSensorSide::left:
        side = Lang::pick("左耳", "left");
        break;
    case HeadSensorSide::right:
        side = Lang::pick("右耳", "right");
        break;
    // An unknown side still gets a word, so the brackets in the texts below are not left empty.
    case HeadSensorSide::unknown:
        side = Lang::pick("耳机", "headphones");
        break;
    }
    if (!status.isCalibrated())
        return Lang::pick("正在追踪（", "Tracking (") + side
               + Lang::pick("），请正对屏幕稍等…", "). Face the screen for a moment…");
    if (status.blurred())
        return Lang::pick("已模糊（", "Blurred (") + side + Lang::pick("）", ")");
    if (status.postureReminding())
        return Lang::pick("提醒坐直中（", "Posture reminder (") + side
               + Lang::pick("），按 Esc 暂停 1 分钟", "). Esc to snooze");
    // Both switches must be off for this text; with either one on, the guard counts as watching.
    if (!settings.isEnabled() && !settings.postureEnabled())
        return Lang::pick("正在追踪（", "Tracking (") + side + Lang::pick("），功能未开启", "), features off");
    return Lang::pick("正在守护（", "Watching (") + side + Lang::pick("）", ")");
}

QString HeadGuardPage::statusText() const
{
    const HeadGuardStatus &status = m_guard.status();
    switch (status.state().kind) {
    case HeadTrackerState::tracking:
        return trackingText();
    case HeadTrackerState::unsupported:
        return Lang::pick("系统不支持", "Not supported");
    case HeadTrackerState::denied:
        return Lang::pick("「运动与健身」权限被拒绝，请在系统设置里允许Pemmo",
                          "Motion & Fitness access denied. Allow it in System Settings");
    case HeadTrackerState::restricted:
        return Lang::pick("「运动与健身」权限受限", "Motion & Fitness access restricted");
    case HeadTrackerState::waitingForPermission:
        return Lang::pick("等待授权「运动与健身」…", "Waiting for Motion & Fitness permission…");
    // Leaves the switch for the route check below, so the hint about another device appears only
    // while waiting for headphones; the other kinds have returned by then.
    case HeadTrackerState::waitingForHeadphones:
        break;
    }
    if (status.routedAway())
        return Lang::pick("耳机好像连到了 iPhone / iPad，请在控制中心把它切回这台 Mac",
                          "Headphones seem to be on your iPhone/iPad. Switch them back to this Mac");
    return Lang::pick("等待 AirPods… 戴上并连接到这台 Mac", "Waiting for AirPods… wear them and connect to this Mac");
}

QString HeadGuardPage::statusSymbol() const
{
    const HeadGuardStatus &status = m_guard.status();
    switch (status.state().kind) {
    case HeadTrackerState::tracking:
        // The blurred flag is consulted only while tracking, so a flag left over in another state
        // does not change the symbol.
        return status.blurred() ? QStringLiteral("eye.slash.fill") : QStringLiteral("airpodspro");
    case HeadTrackerState::unsupported:
    case HeadTrackerState::denied:
    case HeadTrackerState::restricted:
        return QStringLiteral("exclamationmark.triangle.fill");
    case HeadTrackerState::waitingForPermission:
    case HeadTrackerState::waitingForHeadphones:
        break;
    }
    return QStringLiteral("airpodspro");
}

QString HeadGuardPage::statusTone() const
{
    const HeadGuardStatus &status = m_guard.status();
    switch (status.state().kind) {
    case HeadTrackerState::tracking:
        // Tracking without a calibration is still orange, matching the text that asks the user to
        // face the screen.
        return status.isCalibrated() ? QStringLiteral("green") : QStringLiteral("orange");
    case HeadTrackerState::unsupported:
    case HeadTrackerState::denied:
    case HeadTrackerState::restricted:
        return QStringLiteral("orange");
    case HeadTrackerState::waitingForPermission:
    case HeadTrackerState::waitingForHeadphones:
        break;
    }
    return QStringLiteral("secondary");
}

QString HeadGuardPage::statusAction() const
{
    switch (m_guard.status().state().kind) {
    case HeadTrackerState::tracking:
        return QStringLiteral("calibrate");
    case HeadTrackerState::denied:
    case HeadTrackerState::restricted:
        // `canGrant()` is constantly false here, so both refused states yield an empty string and
        // no button.
        return canGrant() ? QStringLiteral("grant") : QString();
    case HeadTrackerState::waitingForHeadphones:
        return QStringLiteral("reconnect");
    case HeadTrackerState::unsupported:
    case HeadTrackerState::waitingForPermission:
        break;
    }
    return QString();
}

// Calibration alone is not enough: the tracker keeps it when samples merely stop arriving, so the
// tracking kind is checked as well.
bool HeadGuardPage::live() const
{
    return m_guard.status().state().isTracking() && m_guard.status().isCalibrated();
}

// Formats the stored angle without a calibration check; `live` tells whether it means anything.
QString HeadGuardPage::yawText() const
{
    return signedDegrees(m_guard.status().yaw());
}

QString HeadGuardPage::pitchText() const
{
    return signedDegrees(m_guard.status().pitch());
}

double HeadGuardPage::dotYaw() const
{
    if (!m_guard.status().isCalibrated())
        return 0;
    const double yaw = m_guard.status().yaw();
    // The finite test is needed because clamping NaN gives NaN back. A yaw of 120 becomes 90,
    // while NaN and both infinities become 0.
    return std::isfinite(yaw) ? std::clamp(yaw, -90.0, 90.0) : 0;
}

QString HeadGuardPage::snoozeText() const
{
    const std::optional<QDateTime> until = m_guard.status().postureSnoozedUntil();
    if (!until)
        return QString();
    // The locale follows the language chosen in the program, so the time's format matches the
    // words in front of it.
    const QLocale locale = Lang::isEnglish() ? QLocale(QLocale::English, QLocale::UnitedStates)
                                             : QLocale(QLocale::Chinese, QLocale::China);
    return Lang::pick("暂停到 ", "Snoozed until ") + locale.toString(until->toLocalTime().time(), QLocale::ShortFormat);
}

void HeadGuardPage::previewPrivacy()
{
    m_guard.requestPreview(HeadGuard::Preview::privacy);
}

void HeadGuardPage::previewPosture()
{
    m_guard.requestPreview(HeadGuard::Preview::posture);
}

void HeadGuardPage::calibrate()
{
    m_guard.calibrate();
}

void HeadGuardPage::reconnect()
{
    m_guard.reconnect();
}

// Goes to the settings rather than the guard; each value that really changes comes back as a
// separate `changed`.
void HeadGuardPage::reset()
{
    m_guard.settings().reset();
}

#include "moc_HeadGuardPage.cpp"
