/*
 * Turns the appearance, the stored memory and the stored collection into the values of the card.
 * Setting changes and appearance signals all end in the one changed signal that the properties
 * share. The memory is read only on construction and on reload, while the collected count is
 * cached and must be renewed before changed goes out.
 */
#include "mascot/PemmoProfile.h"

#include "foundation/CleanHistory.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "mascot/PemmoAppearance.h"
#include "mascot/PemmoDex.h"
#include "mascot/PemmoTexts.h"

PemmoProfile::PemmoProfile(QObject *parent)
    : QObject(parent)
    , m_memory(PemmoMemory::load())
{
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        // Counted before the signal, so that whoever reads the number in response gets the new
        // one.
        if (key == QLatin1String(PemmoDex::key))
            countCollection(false);
        if (key == QLatin1String("language") || key == QLatin1String(PemmoDex::key))
            emit changed();
    });
    // Construction counts only what is already stored and leaves the history alone.
    countCollection(false);
    setAppearance(&PemmoAppearance::shared());
}

void PemmoProfile::setAppearance(PemmoAppearance *appearance)
{
    // Without this a replaced appearance would go on triggering changed, and setting the same one
    // twice would send it double. On the first call both handles are empty and nothing happens.
    disconnect(m_stage);
    disconnect(m_look);
    m_appearance = appearance;
    m_stage = connect(appearance, &PemmoAppearance::stageChanged, this, &PemmoProfile::changed);
    m_look = connect(appearance, &PemmoAppearance::lookChanged, this, &PemmoProfile::changed);
    emit changed();
}

PemmoAppearance &PemmoProfile::appearance() const
{
    // The pointer turns null when the appearance is destroyed, and the shared one then steps in.
    return m_appearance ? *m_appearance : PemmoAppearance::shared();
}

void PemmoProfile::reload()
{
    m_memory = PemmoMemory::load();
    countCollection(true);
    // The signal below is still needed when the refresh alters nothing, since the memory or the
    // count may have changed.
    appearance().refresh(Clock::shared().now());
    emit changed();
}

QString PemmoProfile::stageTitle() const
{
    return PemmoTexts::stageTitle(appearance().stage());
}

QString PemmoProfile::nowText() const
{
    return PemmoTexts::now(appearance().look());
}

bool PemmoProfile::grownUp() const
{
    return appearance().stage() == PemmoStage::done;
}

double PemmoProfile::progressValue() const
{
    return PemmoTexts::progressValue(appearance().stage(), affinity());
}

double PemmoProfile::progressTotal() const
{
    return PemmoTexts::progressTotal(appearance().stage());
}

QString PemmoProfile::affinityText() const
{
    return PemmoTexts::affinityLine(appearance().stage(), affinity());
}

QString PemmoProfile::daysText() const
{
    return m_memory ? PemmoTexts::daysTogether(m_memory->daysTogether) : QString();
}

int PemmoProfile::collected() const
{
    return m_collected;
}

void PemmoProfile::countCollection(bool backfill)
{
    // Stays empty when nothing is stored, which makes the count 0.
    std::optional<PemmoDex> dex;
    if (backfill) {
        dex = PemmoDex::load([] { return CleanHistory::load(); });
    } else if (const auto data = Defaults::shared().dataValue(QLatin1String(PemmoDex::key))) {
        dex = PemmoDex::fromJson(*data);
    }
    m_collected = 0;
    // Goes through the known flavours instead of taking the number of entries, so a stored key
    // that matches none of them is not counted.
    for (PemmoFlavor flavor : PemmoFlavor::allCases())
        m_collected += dex && dex->entries.contains(flavor.rawValue()) ? 1 : 0;
}

QString PemmoProfile::flavorsText() const
{
    return PemmoTexts::flavorsButton(collected());
}

#include "moc_PemmoProfile.cpp"
