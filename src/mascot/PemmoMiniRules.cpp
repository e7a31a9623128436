/*
 * Stateless formulas that turn time, size and mood into what the small figure shows; apart from
 * now(), which reads the shared clock, results depend only on the arguments.
 */
#include "mascot/PemmoMiniRules.h"

#include "foundation/Clock.h"
#include "mascot/PemmoDrawNames.h"

#include <QTimeZone>
#include <algorithm>
#include <cmath>

PemmoMiniRules::PemmoMiniRules(QObject *parent)
    : QObject(parent)
{
}

double PemmoMiniRules::now()
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return double(reference.msecsTo(Clock::shared().now())) / 1000.0;
}

QPointF PemmoMiniRules::thinkingGaze(double t)
{
    // One turn takes about 1.8 seconds, with y between -0.85 and 0.15.
    return {0.8 * std::cos(3.5 * t), 0.5 * std::sin(3.5 * t) - 0.35};
}

double PemmoMiniRules::talk(double t)
{
    return std::abs(std::sin(12 * t));
}

double PemmoMiniRules::reach(double size)
{
    // The floor of 240 holds up to size 60.
    return std::max(240.0, 4 * size);
}

QString PemmoMiniRules::shownMood(const QString &override, const QString &mood, bool thinking, bool talking,
                                  const QString &look)
{
    if (!override.isEmpty())
        return override;
    if (mood == QLatin1String("happy") && !thinking && !talking && look == QLatin1String("nightOwl"))
        return QStringLiteral("focused");
    return mood;
}

QString PemmoMiniRules::stageName(int raw)
{
    // An unknown raw value falls back to liquid.
    return PemmoDrawNames::name(PemmoStage::fromRawValue(raw).value_or(PemmoStage::liquid));
}

#include "moc_PemmoMiniRules.cpp"
