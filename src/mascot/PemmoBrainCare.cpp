// How the mascot answers care: a meal after a clean-up, growing, new
// flavours, the machine's condition and the end of a job.
#include "mascot/PemmoBrain.h"

#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"

namespace {

using C = PemmoCurve;

// Holds a map from each remarked kind's raw name to the UTC day of that remark, as ISO text.
// vitalsLine reads and rewrites the map as a whole.
const QString kVitalsSaidKey = QStringLiteral("pemmoVitalsSaid");

} // namespace

// Wakes a dozing mascot without a line or a movement of its own, so the reaction that called it
// can speak first. The walk back to the centre is left to runLife, which acts on m_needsHome in
// its next pass. An awake mascot is left untouched, so it is not sent home from wherever it
// stands.
void PemmoBrain::quietWake()
{
    if (!m_sleepy)
        return;
    setSleepy(false);
    m_needsHome = true;
    setSitting(false);
}

// The meal count is tested before the size: a fourth meal of the day gets the "full" line even
// when bytes is 0. A size below 1 gets the line that names no amount.
QString PemmoBrain::mealLine(qint64 bytes, int mealsToday)
{
    if (mealsToday > 3)
        return Lang::pick("今天吃得够饱啦，缓存还会再长，不用老清哦",
                          "I'm full for today. Caches grow back, no need to keep cleaning");
    if (bytes < 1)
        return Lang::pick("嗝～好饱", "*burp* So full");
    const QString size = formatBytes(bytes);
    return Lang::pick(QStringLiteral("嗝～吃掉了 ") + size + QStringLiteral("，好饱"),
                      QStringLiteral("*burp* Ate ") + size + QStringLiteral(", so full"));
}

QString PemmoBrain::growthLine(PemmoStage stage)
{
    switch (stage.value()) {
    case PemmoStage::liquid:
        return Lang::pick("我还是一滩Pemmo液…", "Still a little puddle…");
    case PemmoStage::cup:
        return Lang::pick("我凝固啦！住进了小杯子", "I set! Now I live in a cup");
    case PemmoStage::unmolding:
        return Lang::pick("要出杯子啦！帮我扶一下", "Coming out of the cup!");
    case PemmoStage::done:
        return Lang::pick("我长大啦！第一次自己站起来", "I'm all grown up — standing on my own!");
    }
    // Reached only by a stage value outside the four cases, which gives a null string.
    return {};
}

// Plays the meal first and the growth after it. With fed false, the meal part is skipped and only
// a growth, if there is one, is announced. The chatty level silences the meal line but not the
// growth line.
PemmoTask PemmoBrain::onMeal(bool fed, qint64 bytes, int mealsToday, std::optional<PemmoStage> grown, bool bounce)
{
    quietWake();
    if (!fed) {
        if (grown)
            co_await announceGrowth(*grown, bounce);
        co_return;
    }
    setMood(PemmoMood::proud, 2.2);
    if (m_chatty >= 1)
        say(mealLine(bytes, mealsToday), 3.0);
    if (bounce) {
        animate(m_squash, 0.12, C::springy(0.25, 0.5));
        co_await sleep(0.35);
        animate(m_squash, 0, C::springy(0.5, 0.3));
    }
    if (!grown)
        co_return;
    // The meal line stays up for 3.0 seconds and a newer line would replace it at once, so the
    // growth waits 3.2.
    co_await sleep(3.2);
    co_await announceGrowth(*grown, bounce);
}

PemmoTask PemmoBrain::announceGrowth(PemmoStage grown, bool bounce)
{
    // A cancelled sleep returns early instead of ending the task, so the caller can arrive here
    // after a cancellation. This check keeps the growth from being announced then.
    if (const bool stop = co_await PemmoTask::cancelled(); stop)
        co_return;
    addCelebrate();
    setMood(PemmoMood::surprised, 1.0);
    say(growthLine(grown), 3.6);
    if (bounce) {
        // The turn is added to the target, not to the shown angle. If a spin towards 360 is still
        // under way, the next one aims for 720, so the figure still comes to rest upright.
        animate(m_spin, m_spin.target() + 360, C::springy(0.8, 0.6));
        co_await jump(0.1);
    }
    setMood(PemmoMood::proud, 2.0);
}

// One flavour is named and then described by its note; several are only counted, followed by a
// hint at the collection. An empty list returns before quietWake, so it never disturbs a nap.
PemmoTask PemmoBrain::onNewFlavors(QList<PemmoFlavor> flavors, bool bounce)
{
    if (flavors.isEmpty())
        co_return;
    quietWake();
    co_await sleep(0.4);
    addCelebrate();
    setMood(PemmoMood::surprised, 1.4);
    if (bounce)
        co_await jump(0.08);
    if (flavors.size() == 1) {
        const PemmoFlavor flavor = flavors.first();
        say(Lang::pick(QStringLiteral("新口味！「") + flavor.title() + QStringLiteral("」"),
                       QStringLiteral("New flavor: ") + flavor.title() + QStringLiteral("!")),
            2.4);
        // Slightly longer than the 2.4 seconds of the title line, so the note does not cut it
        // short. The check below stops a cancelled task from going on to the note.
        co_await sleep(2.6);
        if (const bool stop = co_await PemmoTask::cancelled(); stop)
            co_return;
        setMood(PemmoMood::proud, 3.0);
        say(flavor.note(), 3.4);
        co_return;
    }
    const int n = int(flavors.size());
    say(Lang::pick(QStringLiteral("一下尝到 %1 种新口味！").arg(n), QStringLiteral("%1 new flavors at once!").arg(n)),
        2.6);
    co_await sleep(2.8);
    if (const bool stop = co_await PemmoTask::cancelled(); stop)
        co_return;
    say(Lang::pick("右键我看看图鉴吧", "Right-click me to see the collection"), 3.0);
}

// Returns a line for the first kind, in the order of kinds(), that has not been remarked on today,
// or nullopt when none is left. Asking uses the remark up: the kind is stored as said before the
// line is returned, so call this only when the line will be shown.
std::optional<QString> PemmoBrain::vitalsLine(const PemmoVitals &vitals)
{
    const QString today = Clock::shared().now().toUTC().date().toString(Qt::ISODate);
    QVariantMap said;
    if (const std::optional<QVariantMap> stored = Defaults::shared().dictionaryValue(kVitalsSaidKey)) {
        // One entry that is not text discards the whole stored map, and every kind then counts as
        // unsaid.
        const bool allText = std::all_of(stored->cbegin(), stored->cend(),
                                         [](const QVariant &v) { return v.typeId() == QMetaType::QString; });
        if (allText)
            said = *stored;
    }
    // Forgets the remarks of other days, so the map holds at most one day. Erasing already yields
    // the next position, so only kept entries advance the iterator.
    for (auto it = said.begin(); it != said.end();) {
        if (it->toString() == today)
            ++it;
        else
            it = said.erase(it);
    }
    for (PemmoVitals::Kind kind : vitals.kinds()) {
        const QString name = PemmoVitals::rawValue(kind);
        if (said.contains(name))
            continue;
        said.insert(name, today);
        // A remark on a crowded disk covers a merely tight one too.
        if (kind == PemmoVitals::Kind::crowded)
            said.insert(PemmoVitals::rawValue(PemmoVitals::Kind::tight), today);
        Defaults::shared().setValue(kVitalsSaidKey, said);
        return PemmoVitals::line(kind, vitals.free);
    }
    return std::nullopt;
}

// Unlike a meal or a new flavour, a change of condition does not wake a dozing mascot.
PemmoTask PemmoBrain::remarkVitals(PemmoVitals previous, PemmoVitals current, bool quiet, bool bounce)
{
    if (m_sleepy || m_dragging)
        co_return;
    // Relies on the order of the Disk values, where a lower one means more room. Relief is neither
    // limited to once a day nor tied to the chatty level, and quiet mutes only its line.
    if (current.disk < previous.disk) {
        setMood(PemmoMood::proud, 2.4);
        const bool roomy = current.disk == PemmoVitals::Disk::roomy;
        if (!quiet)
            say(roomy ? Lang::pick("舒服多了，能伸开腰了～", "Ahh, room to stretch again~")
                      : Lang::pick("松快一点了", "A little roomier now"),
                3.0);
        if (bounce)
            co_await stretch();
        if (roomy)
            addCelebrate();
        co_return;
    }
    // These tests must come before vitalsLine, which would otherwise mark a remark as said on a
    // day when it was never shown.
    if (quiet || m_chatty < 1 || m_bubble)
        co_return;
    const std::optional<QString> line = vitalsLine(current);
    if (!line)
        co_return;
    if (current.disk == PemmoVitals::Disk::crowded || current.hot)
        setMood(PemmoMood::worried, 2.4);
    say(*line, 3.2);
    if (bounce)
        co_await squish(0.04);
}

// Returns without waiting: movements are spawned as jobs of their own. The change from focused to
// proud has to be tested before the general proud case, which would otherwise swallow it.
void PemmoBrain::moodChanged(PemmoMood from, PemmoMood to, bool bounce)
{
    quietWake();
    if (to == PemmoMood::worried) {
        if (bounce)
            spawn(squish(0.04));
    } else if (to == PemmoMood::proud && from == PemmoMood::focused) {
        addCelebrate();
        if (bounce) {
            animate(m_spin, m_spin.target() + 360, C::springy(0.8, 0.6));
            spawn(jump(0.1));
        }
        // The dice are rolled only when sayings are on and the mascot may talk; three times in ten
        // a saying follows.
        if (m_wisdom && m_chatty >= 1 && m_random.chance(0.3))
            spawn(sayWisdomLater());
    } else if (to == PemmoMood::proud) {
        if (bounce)
            spawn(jump(0.09));
    } else if (to == PemmoMood::happy && from == PemmoMood::focused) {
        setMood(PemmoMood::surprised, 1.4);
        if (bounce)
            spawn(jump(0.07));
    }
}

PemmoTask PemmoBrain::sayWisdomLater()
{
    co_await sleep(6.0);
    // Six seconds have passed since the job ended, so the state is looked at again: a line already
    // showing, a nap or a drag makes the saying drop out.
    if (!m_bubble && !m_sleepy && !m_dragging)
        sayWisdom(true);
}
