/*
 * Posts a notification summing up the week when one is due. start() arms the timer and checks at
 * once; each timeout arms it again and runs tick(), which reads the switch, asks isDue() and
 * posts. The time of the last digest lives in the settings rather than in the object, and isDue()
 * gets it as an argument, so the rule can be tried with any pair of times.
 */
#include "overview/WeeklyDigest.h"

#include "foundation/CleanHistory.h"
#include "foundation/Clock.h"
#include "foundation/Lang.h"
#include "foundation/Notifier.h"
#include "overview/CareReport.h"
#include "overview/OverviewSettings.h"

namespace {
constexpr qint64 kSixDaysSeconds = 6 * 24 * 3600;
} // namespace

WeeklyDigest::WeeklyDigest(Notifier *notifier, QObject *parent)
    : QObject(parent)
    , m_notifier(notifier)
{
    // Armed again before the check, so a stop() reached from within tick() still holds.
    connect(&m_timer, &ClockTimer::timeout, this, [this] {
        m_timer.start(intervalMs);
        tick();
    });
}

WeeklyDigest &WeeklyDigest::shared()
{
    // Never deleted, and made without a notifier, so tick() falls back to the shared one.
    static WeeklyDigest *instance = new WeeklyDigest;
    return *instance;
}

void WeeklyDigest::start()
{
    m_timer.start(intervalMs);
    tick();
}

void WeeklyDigest::stop()
{
    m_timer.stop();
}

bool WeeklyDigest::isDue(const QDateTime &now, const std::optional<QDateTime> &last)
{
    if (last && now < last->addSecs(kSixDaysSeconds))
        return false;
    const QDateTime local = now.toLocalTime();
    const bool monday = local.date().dayOfWeek() == Qt::Monday;
    // hour() drops the minutes: 08:59 gives 8 and waits, 09:00 gives 9 and passes.
    const bool fromNine = local.time().hour() > 8;
    if (!last)
        return monday && fromNine;
    return !monday || fromNine;
}

void WeeklyDigest::tick()
{
    if (!OverviewSettings::weeklyDigest.get())
        return;
    const QDateTime now = Clock::shared().now();
    if (!isDue(now, OverviewSettings::weeklyDigestLast.stored()))
        return;
    // Stamped before posting: a week never posts twice, even when the post fails.
    OverviewSettings::weeklyDigestLast.set(now);
    const CareReport report = CareReport::build(CareReport::Period::week, now, CleanHistory::load());
    Notifier &notifier = m_notifier ? *m_notifier : Notifier::shared();
    notifier.post(Lang::pick("Pemmo的本周小结", "Your week with Pemmo"),
                  CareReport::summary(report) + Lang::pick("。点开生成分享卡片～", ". Tap to make a share card."),
                  QString(), {{QStringLiteral("veskPage"), QStringLiteral("weeklyReport")}});
}

#include "moc_WeeklyDigest.cpp"
