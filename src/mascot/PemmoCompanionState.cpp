/*
 * Turns a page change into one short spoken line. Setting a page raises the arrival count and
 * starts a coroutine on the brain; after the hop's wait it calls speakFor with the number it was
 * started with, and a number that is no longer current stays silent. The greeted pages live in one
 * process-wide set without a lock, so the calls have to stay on one thread. Lines and badge
 * symbols come from two separate constant tables.
 */
#include "mascot/PemmoCompanionState.h"

#include "foundation/CoreSettings.h"
#include "foundation/Lang.h"
#include "mascot/MascotSettings.h"
#include "mascot/PemmoBrain.h"

#include <QSet>

namespace {

// Built on first use and shared by all instances, so a page greeted by one companion is not
// greeted again by another.
QSet<QString> &greetedPages()
{
    static QSet<QString> pages;
    return pages;
}

struct Line
{
    std::initializer_list<const char *> pages;
    const char *zh;
    const char *en;
};
const Line kLines[] = {
    {{"clean", "junk"}, "这些我都能帮你收拾", "I can vesk all of these"},
    {{"apps", "uninstaller"}, "要搬走哪个 App？", "Which app is moving out?"},
    {{"space", "diskMap"}, "看看空间都去哪了", "Let's see where the space went"},
    {{"system"}, "工具都在这儿，随便挑", "All the tools are here"},
    {{"settings"}, "想怎么调都行", "Tweak away"},
    {{"photos", "similarPhotos"}, "照片我帮你理一理", "I'll sort the photos"},
    {{"largeFiles"}, "我来称称谁最占地方", "Let me weigh what's taking space"},
    {{"batteryCare"}, "电池交给我照顾", "I'll look after the battery"},
    {{"security"}, "我帮你站岗", "I'm on guard"},
    {{"clipboard"}, "复制过的我都记着", "I remember what you copied"},
};

struct Badge
{
    std::initializer_list<const char *> pages;
    const char *symbol;
};
const Badge kBadges[] = {
    {{"clean", "junk"}, "sparkles"},
    {{"apps", "uninstaller", "slimmer"}, "shippingbox.fill"},
    {{"space", "diskMap"}, "chart.pie.fill"},
    {{"settings"}, "gearshape.fill"},
    {{"chatFiles"}, "bubble.left.and.bubble.right.fill"},
    {{"photos", "similarPhotos", "photoPrivacy"}, "photo.fill"},
    {{"largeFiles"}, "scalemass.fill"},
    {{"weeklyReport"}, "doc.text.fill"},
    {{"batteryCare"}, "battery.75percent"},
    {{"machine", "monitor"}, "gauge.with.dots.needle.67percent"},
    {{"security"}, "shield.lefthalf.filled"},
    {{"clipboard"}, "doc.on.clipboard.fill"},
};

bool names(std::initializer_list<const char *> pages, const QString &page)
{
    for (const char *name : pages) {
        if (page == QLatin1String(name))
            return true;
    }
    return false;
}

// After the hop's wait, the newest arrival speaks. The state may be gone by
// then (the companion left the screen): the task then ends quietly.
PemmoTask arrival(PemmoBrain &brain, QPointer<PemmoCompanionState> state, int number, bool allowed)
{
    // `allowed` is a copy taken at the arrival, so switching motion off during the wait does not
    // cancel this hop. Without motion there is no wait either.
    if (allowed) {
        co_await brain.sleep(PemmoCompanionState::hopDelay);
        // Spawned, not awaited, so the line does not wait for the jump to finish.
        brain.spawn(brain.jump(PemmoCompanionState::hopHeight));
    }
    if (state)
        state->speakFor(number);
}

} // namespace

PemmoCompanionState::PemmoCompanionState(QObject *parent)
    : QObject(parent)
{
}

void PemmoCompanionState::setBrain(PemmoBrain *brain)
{
    if (m_brain == brain)
        return;
    m_brain = brain;
    // The chattiness is handed over here, at assignment, while speakFor reads the setting afresh.
    if (m_brain)
        m_brain->setChatty(MascotSettings::pemmoChatty.get());
    emit brainChanged();
}

void PemmoCompanionState::setAllowed(bool on)
{
    if (m_allowed == on)
        return;
    m_allowed = on;
    emit allowedChanged();
}

void PemmoCompanionState::setPage(const QString &page)
{
    if (m_page == page)
        return;
    // Leaving an empty page name is not an arrival: "" to "clean" keeps the count at 0, then
    // "clean" to "apps" makes it 1.
    const bool first = m_page.isEmpty();
    m_page = page;
    emit pageChanged();
    if (!first)
        arrive();
}

void PemmoCompanionState::arrive()
{
    // Counted even without a brain; the higher number also silences tasks still waiting.
    ++m_arrivals;
    emit arrivalsChanged();
    if (!m_brain)
        return;
    // The arrival wakes a drowsy companion without a bounce; the hop is the view's.
    m_brain->wake(false);
    m_brain->spawn(arrival(*m_brain, this, m_arrivals, m_allowed));
}

void PemmoCompanionState::speakFor(int arrival)
{
    // With arrivals 4 and 5 inside the 0.43 s wait, task 4 finds the count at 5 and returns, while
    // task 5 goes on.
    if (arrival != m_arrivals || !m_brain)
        return;
    if (MascotSettings::pemmoChatty.get() < 1 || CoreSettings::simpleMode.get())
        return;
    if (greetedPages().contains(m_page))
        return;
    const std::optional<QString> text = line(m_page);
    if (!text)
        return;
    // Marked after the checks above, so a page visited in simple mode or with chattiness off can
    // still be greeted later.
    greetedPages().insert(m_page);
    m_brain->say(*text, lineSeconds);
}

std::optional<QString> PemmoCompanionState::line(const QString &page)
{
    for (const Line &entry : kLines) {
        if (names(entry.pages, page))
            return Lang::pick(QString::fromUtf8(entry.zh), QString::fromUtf8(entry.en));
    }
    return std::nullopt;
}

QString PemmoCompanionState::badgeSymbol(const QString &page)
{
    // A page may have a badge without a line ("slimmer") or a line without a badge ("system").
    for (const Badge &entry : kBadges) {
        if (names(entry.pages, page))
            return QString::fromLatin1(entry.symbol);
    }
    return {};
}

bool PemmoCompanionState::greeted(const QString &page)
{
    return greetedPages().contains(page);
}

void PemmoCompanionState::forgetGreetings()
{
    greetedPages().clear();
}

#include "moc_PemmoCompanionState.cpp"
