/*
 * Watches for a battery that stays full while plugged in and posts a reminder once that has lasted
 * long enough. start() leads to look(), which reads the battery on a pool thread and queues the
 * reading back to this object's thread, where observe() updates the stretch and may call remind().
 * The timer is armed anew after each reading that found a battery, so the next look is timed from
 * the end of the last one.
 */
#include "care/BatteryCareMonitor.h"

#include "care/CareSettings.h"
#include "foundation/CareLog.h"
#include "foundation/Clock.h"
#include "foundation/Lang.h"
#include "foundation/Notifier.h"
#include "foundation/PowerManager.h"

#include <QPointer>
#include <QThreadPool>

namespace {
constexpr int kLookMs = 5 * 60 * 1000;
} // namespace

BatteryCareMonitor::BatteryCareMonitor(Notifier *notifier, QObject *parent)
    : QObject(parent)
    , m_notifier(notifier)
    , m_timer(this)
{
    connect(&m_timer, &ClockTimer::timeout, this, &BatteryCareMonitor::look);
}

BatteryCareMonitor &BatteryCareMonitor::shared()
{
    static BatteryCareMonitor *monitor = new BatteryCareMonitor;
    return *monitor;
}

int BatteryCareMonitor::intervalMs()
{
    // The enum's number scales the interval: level 0 gives 5 minutes, level 2 gives 5 × 3 = 15
    // minutes.
    return kLookMs * (1 + int(PowerManager::shared().level()));
}

bool BatteryCareMonitor::isFullOnExternalPower(const platform::BatteryInfo &battery)
{
    // The percentage counts only when it is known; without it the battery's own full flag decides.
    const bool full = battery.fullyCharged || (battery.currentChargeKnown && battery.currentCharge >= 100);
    return full && battery.externalConnected;
}

void BatteryCareMonitor::start()
{
    m_timer.stop();
    look();
}

void BatteryCareMonitor::stop()
{
    m_timer.stop();
}

void BatteryCareMonitor::look()
{
    // One read at a time: a start() during a read adds no second one, and the read under way arms
    // the timer when it lands.
    if (m_reading)
        return;
    m_reading = true;
    QPointer<BatteryCareMonitor> self(this);
    QThreadPool::globalInstance()->start([self] {
        const std::optional<platform::BatteryInfo> battery = platform::MachineInfo::shared().readBattery();
        QMetaObject::invokeMethod(
            self.data(),
            [self, battery] {
                if (!self)
                    return;
                self->m_reading = false;
                self->observe(battery);
                // A machine without a battery is not looked at again.
                if (battery)
                    self->m_timer.start(intervalMs());
            },
            Qt::QueuedConnection);
    });
}

void BatteryCareMonitor::observe(const std::optional<platform::BatteryInfo> &battery)
{
    if (!battery || !isFullOnExternalPower(*battery)) {
        // A failed reading ends the stretch just as unplugging does, so the hours are counted from
        // zero afterwards.
        m_fullSince.reset();
        m_reminded = false;
        return;
    }
    const QDateTime now = Clock::shared().now();
    if (!m_fullSince)
        m_fullSince = now;
    // A stored value below 1 counts as 1 hour. With 3 hours this is 3 × 3600 × 1000 = 10,800,000
    // ms, widened to 64 bits before multiplying.
    const qint64 fullMs = qint64(qMax(1, CareSettings::batteryCareFullHours.get())) * 3600 * 1000;
    // The stretch keeps counting while reminders are off, so switching them on after the limit has
    // passed brings the reminder at the next look.
    if (m_reminded || !CareSettings::batteryCareReminders.get() || m_fullSince->msecsTo(now) < fullMs)
        return;
    m_reminded = true;
    remind();
}

void BatteryCareMonitor::remind()
{
    const int hours = qMax(1, CareSettings::batteryCareFullHours.get());
    Notifier &notifier = m_notifier ? *m_notifier : Notifier::shared();
    notifier.post(Lang::pick("可以拔掉电源了", "Time to unplug"),
                  Lang::pick(QStringLiteral("电池已满电 %1 小时，拔掉电源用一会儿，电池更耐用。").arg(hours),
                             QStringLiteral("The battery has been full for %1 h. Unplug for a while to keep it "
                                            "healthy.")
                                 .arg(hours)),
                  QString(), {{QStringLiteral("veskPage"), QStringLiteral("batteryCare")}});
    CareLog::bump(CareLog::Counter::batteryReminders, 1, Clock::shared().now());
    emit reminderPosted();
}

#include "moc_BatteryCareMonitor.cpp"
