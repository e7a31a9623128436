/*
 * Turns one battery reading into the display texts of a page and passes two preferences through to
 * the settings. The reading is taken synchronously in the constructor and is not repeated, so the
 * texts stay as they were when the object was made. Without a battery they remain empty and
 * hasBattery() tells the page so.
 */
#include "care/BatteryCarePage.h"

#include "care/CareSettings.h"
#include "foundation/BatteryVerdict.h"
#include "foundation/Lang.h"
#include "platform/sensors/MachineInfo.h"

BatteryCarePage::BatteryCarePage(QObject *parent)
    : QObject(parent)
{
    const std::optional<platform::BatteryInfo> battery = platform::MachineInfo::shared().readBattery();
    m_hasBattery = battery.has_value();
    if (battery) {
        m_charge =
            battery->currentChargeKnown ? QStringLiteral("%1%").arg(battery->currentCharge) : QStringLiteral("—");
        // The order matters: a full battery may also be on external power, so the more specific
        // states are tested first.
        if (battery->fullyCharged)
            m_state = Lang::pick("已充满", "Fully charged");
        else if (battery->charging)
            m_state = Lang::pick("正在充电", "Charging");
        else if (battery->externalConnected)
            m_state = Lang::pick("已接电源，未充电", "Plugged in, not charging");
        else
            m_state = Lang::pick("使用电池", "On battery");
        m_capacity =
            battery->maxCapacityPercent ? QStringLiteral("%1%").arg(*battery->maxCapacityPercent) : QStringLiteral("—");
        m_cycles = QString::number(battery->cycles);
        m_rated = Lang::pick(QStringLiteral("设计寿命约 %1 次"), QStringLiteral("Rated for about %1"))
                      .arg(battery->designCycles);
        m_verdict = BatteryVerdict::capacityVerdict(*battery);
        // An unknown capacity is not reported as low; 79 % is low, 80 % is not.
        m_capacityLow = battery->maxCapacityPercent && *battery->maxCapacityPercent < 80;
    }
    // Listening to the settings themselves also catches changes made elsewhere, so the setters
    // emit nothing.
    CareSettings::batteryCareReminders.onChanged(this, [this] { emit preferencesChanged(); });
    CareSettings::batteryCareFullHours.onChanged(this, [this] { emit preferencesChanged(); });
}

bool BatteryCarePage::remindersEnabled() const
{
    return CareSettings::batteryCareReminders.get();
}

void BatteryCarePage::setRemindersEnabled(bool on)
{
    CareSettings::batteryCareReminders.set(on);
}

int BatteryCarePage::fullHours() const
{
    return CareSettings::batteryCareFullHours.get();
}

void BatteryCarePage::setFullHours(int hours)
{
    // Out-of-range input is clamped, not refused: 0 is stored as 1 and 20 as 12.
    CareSettings::batteryCareFullHours.set(qBound(1, hours, 12));
}

#include "moc_BatteryCarePage.cpp"
