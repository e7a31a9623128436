// The hero's visits, measurements and meals: the check-in and its greeting,
// the machine's condition with its remarks, and the digestion of what the
// memory and the collection hold.
#include "mascot/PemmoHeroState.h"

#include "foundation/CleanHistory.h"
#include "foundation/Clock.h"
#include "mascot/PemmoBrain.h"
#include "mascot/PemmoDex.h"
#include "mascot/PemmoTexts.h"

// While a measurement is out, the pending flag can only go from quiet to not quiet: a quiet
// request followed by a loud one gives true && false, so the shared result may bring a full
// remark. With the sampler idle the old flag is ignored and this request's own wish counts.
void PemmoHeroState::refreshVitals(bool quiet)
{
    // Requests folded into one measurement stay quiet only when all were.
    m_quietPending = (m_sampler.busy() ? m_quietPending : true) && quiet;
    // The flag has to be settled before the request goes out, because the sampler's callback
    // consumes it.
    m_sampler.request();
}

void PemmoHeroState::applyVitals(const PemmoVitals &vitals, bool quiet)
{
    // An unchanged reading still announces vitalsMeasured, so whoever waits for it is released,
    // but it brings no redraw and no remark. Readiness is tested too, since a first reading may
    // equal the default vitals and must still be applied.
    if (vitals == m_vitals && m_vitalsReady) {
        emit vitalsMeasured();
        return;
    }
    const PemmoVitals previous = std::exchange(m_vitals, vitals);
    const bool measuredBefore = std::exchange(m_vitalsReady, true);
    update();
    // Figures such as the free space are not part of the View, so update() may find nothing new;
    // the signal is sent here regardless.
    emit changed();
    // The first measurement never brings a remark.
    if (measuredBefore && !m_busy && applicationActive())
        m_brain->spawn(remarkLater(previous, vitals, quiet));
    emit vitalsMeasured();
}

// The vitals are taken by value because the coroutine outlives applyVitals and its locals.
PemmoTask PemmoHeroState::remarkLater(PemmoVitals previous, PemmoVitals current, bool quiet)
{
    co_await m_brain->remarkVitals(previous, current, quiet, m_motionAllowed);
}

void PemmoHeroState::checkIn()
{
    if (!applicationActive())
        return;
    const QDateTime now = Clock::shared().now();
    const std::optional<PemmoMemory::Greeting> greeting = m_brain->checkIn(now);
    // Without a greeting the memory is still reloaded, so waiting meals and flavours get their
    // reaction after one second.
    if (!greeting) {
        reloadMemory(1.0);
        return;
    }
    m_brain->setNight(PemmoMemory::timeOfDay(now.toLocalTime().time().hour()) == PemmoMemory::TimeOfDay::lateNight);
    m_brain->refreshLook(now, false);
    m_brain->spawn(greetLater(*greeting));
}

// Digestion is started only once the greeting has finished, so the two do not talk over each
// other.
PemmoTask PemmoHeroState::greetLater(PemmoMemory::Greeting greeting)
{
    co_await m_brain->sleep(0.6);
    co_await m_brain->greet(greeting, m_motionAllowed);
    reloadMemory(0.4);
}

void PemmoHeroState::reloadMemory(double after)
{
    m_memory = PemmoMemory::load();
    // A pending growth is shown by the meal reaction.
    if (m_memory && !m_memory->pendingGrowth)
        setStage(m_memory->stage());
    m_brain->spawn(digest(after));
}

PemmoTask PemmoHeroState::digest(double after)
{
    co_await m_brain->sleep(after);
    // The reaction waits for the sweeping to end.
    while (m_prop == QLatin1String("broom"))
        co_await m_brain->sleep(0.4);
    // Checked after the waits and before anything is taken: in the background this run ends with
    // the pending meal and flavours untouched.
    if (!applicationActive())
        co_return;
    const std::optional<PemmoMemory::Pending> meal = PemmoMemory::takePending();
    const QList<PemmoFlavor> flavors = PemmoDex::takePending();
    if (meal) {
        m_memory = PemmoMemory::load();
        const std::optional<PemmoStage> grown = meal->growth ? std::optional<PemmoStage>(meal->stage) : std::nullopt;
        // Growth runs beside the meal reaction, not after it: the stage changes 3.3 s in when the
        // mascot was fed, or almost at once (0.1 s) otherwise.
        if (grown)
            m_brain->spawn(growAfter(meal->fed ? 3.3 : 0.1, *grown));
        co_await m_brain->onMeal(meal->fed, meal->bytes, int(meal->mealsToday), grown, m_motionAllowed);
        if (!flavors.isEmpty()) {
            co_await m_brain->sleep(grown ? 3.8 : 3.2);
            co_await m_brain->onNewFlavors(flavors, m_motionAllowed);
        }
    } else if (!flavors.isEmpty()) {
        m_memory = PemmoMemory::load();
        co_await m_brain->onNewFlavors(flavors, m_motionAllowed);
    }
    // Reached with or without a meal, but not after the early return above.
    refreshVitals(false);
}

PemmoTask PemmoHeroState::growAfter(double seconds, PemmoStage grown)
{
    co_await m_brain->sleep(seconds);
    setStage(grown);
}

QVariantMap PemmoHeroState::menu() const
{
    const PemmoDex dex = PemmoDex::load([] { return CleanHistory::load(); });
    int collected = 0;
    // Counting over the known flavours leaves out entries of the collection that match none of
    // them.
    for (const PemmoFlavor &flavor : PemmoFlavor::allCases())
        collected += dex.entries.contains(flavor.rawValue()) ? 1 : 0;
    const long long affinity = m_memory ? m_memory->affinity : 0;
    return {
        {QStringLiteral("stage"), PemmoTexts::stageTitle(m_stage)},
        {QStringLiteral("growth"), PemmoTexts::growthLine(m_stage, affinity, m_memory.has_value()).value_or(QString())},
        {QStringLiteral("now"), PemmoTexts::nowWithSchedule(m_brain->currentLook())},
        {QStringLiteral("days"), m_memory ? PemmoTexts::daysLine(m_memory->daysTogether, m_memory->streak) : QString()},
        {QStringLiteral("feel"), m_vitals.conditionLines()},
        {QStringLiteral("freeUp"), m_vitals.disk != PemmoVitals::Disk::roomy},
        {QStringLiteral("flavors"), PemmoTexts::flavorsMenuItem(collected)},
    };
}
