/*
 * Turns successive readings of this process's own usage into the texts of the settings section.
 * The constructor takes the first reading as a baseline and each sample() measures against the
 * previous one, while the level, resident and preference texts are worked out afresh when read.
 * One changed signal covers all the properties; it comes from sample() and from the subscriptions
 * to the power manager and the power preference.
 */
#include "care/SelfEnergy.h"

#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "foundation/PowerManager.h"
#include "foundation/PowerSettings.h"
#include "foundation/ResidentFeatures.h"
#include "platform/processes/SelfUsage.h"

#include <QTextBoundaryFinder>

namespace {

// `feature` kept whole where a wrapped list breaks its line: a word joiner
// (U+2060) wherever the line could break other than after a space, and a
// no-break space after a count, so that the list breaks between its features
// or between words, never inside a Chinese word ("1 个桌面小组 / 件") nor
// between a count and what it counts.
QString keptWhole(const QString &feature)
{
    QString glued;
    glued.reserve(feature.size() * 2);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, feature);
    qsizetype from = 0;
    // The boundary at the end of the text is left out, so no joiner trails. In "1 个桌面" the
    // boundary at 2 follows a space after a digit, and that space becomes a no-break one; the
    // boundary at 3, after 个, gets a joiner.
    for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < feature.size(); at = breaks.toNextBoundary()) {
        glued += QStringView(feature).sliced(from, at - from);
        from = at;
        if (!feature.at(at - 1).isSpace())
            glued += QChar(0x2060);
        else if (at >= 2 && feature.at(at - 2).isDigit())
            glued.back() = QChar(QChar::Nbsp);
    }
    glued += QStringView(feature).sliced(from);
    return glued;
}

} // namespace

SelfEnergy::SelfEnergy(QObject *parent)
    : QObject(parent)
{
    // Without this baseline the first sample() would divide the processor time of the whole run by
    // whatever the monotonic clock reads. The dash stands until that sample.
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
    // Processor time adds up over threads, so 3000 ms within a span of 2000 ms gives 150: the
    // result may pass 100.
    return spanMs < 1 ? 0 : 100.0 * double(cpuMs) / double(spanMs);
}

void SelfEnergy::sample()
{
    const platform::SelfUsage usage = platform::SelfUsage::read();
    const qint64 now = Clock::shared().monotonicMs();
    const double percent = cpuPercent(usage.cpuMs - m_lastCpuMs, now - m_lastAt);
    // Both halves of the baseline move together, and only after the percentage has used the old
    // ones.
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
    QStringList shown;
    for (const QString &feature : features)
        shown << keptWhole(feature);
    return shown.join(Lang::pick(QStringLiteral("、"), QStringLiteral(", ")));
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

// Other strings are ignored. Nothing is emitted here; the changed signal comes through the
// subscription made in the constructor.
void SelfEnergy::setPreference(const QString &raw)
{
    if (raw == QLatin1String("auto") || raw == QLatin1String("saver") || raw == QLatin1String("full"))
        PowerSettings::powerPreference.set(raw);
}

#include "moc_SelfEnergy.cpp"
