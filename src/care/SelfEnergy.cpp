#include "care/SelfEnergy.h"

#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "foundation/PowerManager.h"
#include "foundation/PowerSettings.h"
#include "foundation/ResidentFeatures.h"
#include "platform/processes/SelfUsage.h"

SelfEnergy::SelfEnergy(QObject *parent)
    : QObject(parent)
{
    const platform::SelfUsage usage = platform::SelfUsage::read();
    m_lastCpuMs = usage.cpuMs;
    m_lastAt = Clock::shared().monotonicMs();
    m_cpu = QStringLiteral("—");
    m_memory = formatBytes(usage.residentBytes);
    connect(&PowerManager::shared(), &PowerManager::levelChanged, this, &SelfEnergy::changed);
    PowerSettings::powerPreference.onChanged(this, [this] { emit changed(); });
}

double SelfEnergy::cpuPercent(qint64 cpuMs, qint64 spanMs)
{
    return spanMs < 1 ? 0 : 100.0 * double(cpuMs) / double(spanMs);
}

void SelfEnergy::sample()
{
    const platform::SelfUsage usage = platform::SelfUsage::read();
    const qint64 now = Clock::shared().monotonicMs();
    const double percent = cpuPercent(usage.cpuMs - m_lastCpuMs, now - m_lastAt);
    m_lastCpuMs = usage.cpuMs;
    m_lastAt = now;
    m_cpu = QStringLiteral("%1%").arg(percent, 0, 'f', 1);
    m_memory = formatBytes(usage.residentBytes);
    emit changed();
}

QString SelfEnergy::levelText() const
{
    QString text;
    switch (PowerManager::shared().level()) {
    case PowerLevel::normal:
        text = Lang::pick("正常", "Normal");
        break;
    case PowerLevel::economical:
        text = Lang::pick("省电", "Economical");
        break;
    case PowerLevel::minimal:
        text = Lang::pick("最省电", "Minimal");
        break;
    }
    if (PowerManager::shared().hot())
        text += Lang::pick("（过热）", " (hot)");
    return text;
}

QString SelfEnergy::residentText() const
{
    const QStringList features = ResidentFeatures::current();
    if (features.isEmpty())
        return Lang::pick("无", "None");
    return features.join(Lang::pick(QStringLiteral("、"), QStringLiteral(", ")));
}

QString SelfEnergy::preference() const
{
    switch (PowerManager::preference()) {
    case PowerManager::Preference::saver:
        return QStringLiteral("saver");
    case PowerManager::Preference::full:
        return QStringLiteral("full");
    case PowerManager::Preference::automatic:
        break;
    }
    return QStringLiteral("auto");
}

void SelfEnergy::setPreference(const QString &raw)
{
    if (raw == QLatin1String("auto") || raw == QLatin1String("saver") || raw == QLatin1String("full"))
        PowerSettings::powerPreference.set(raw);
}

#include "moc_SelfEnergy.cpp"
