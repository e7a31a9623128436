/*
 * Keeps the mascot's memory of the user: rules that change a PemmoMemory in place, and a store
 * that holds it as JSON in the defaults. Changes pass through update(), which loads, applies a
 * function and saves under one lock; takePending() does its own load and save under the same lock.
 * Meals and growth leave pending marks that stay stored until takePending() hands them over.
 * Recording functions announce the change only after update() has returned and released the lock.
 */
#include "mascot/PemmoMemory.h"

#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "mascot/PemmoTreats.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <array>

namespace {

// The reference date of the stored dates: 2001-01-01 00:00:00 UTC.
const QDateTime &referenceDate()
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return reference;
}

double encodeDate(const QDateTime &date)
{
    return double(referenceDate().msecsTo(date)) / 1000.0;
}

std::optional<QDateTime> decodeDate(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Rounded rather than cut off, because a decimal fraction of a second is seldom exact in a
    // double and truncation could lose a millisecond.
    return referenceDate().addMSecs(qint64(std::llround(value.toDouble() * 1000.0)));
}

qint64 intOr(const QJsonObject &o, const char *key, qint64 fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // A missing or non-numeric field takes the fallback, so a memory stored without it still
    // loads. Passing through a double keeps whole numbers exact up to 2^53.
    return v.isDouble() ? qint64(v.toDouble()) : fallback;
}

} // namespace

PemmoMemory PemmoMemory::firstMeeting(const QDateTime &now)
{
    PemmoMemory memory;
    memory.firstMet = now;
    memory.lastSeen = now;
    return memory;
}

QByteArray PemmoMemory::toJson() const
{
    // fromJson() looks these names up again; a key renamed on one side only would silently load as
    // its fallback.
    const QJsonObject o{
        {"firstMet", encodeDate(firstMet)},
        {"lastSeen", encodeDate(lastSeen)},
        {"streak", streak},
        {"daysTogether", daysTogether},
        {"affinity", affinity},
        {"pokeDay", pokeDay},
        {"pokesToday", pokesToday},
        {"meals", meals},
        {"mealDay", mealDay},
        {"mealsToday", mealsToday},
        {"freedBytes", freedBytes},
        {"checkups", checkups},
        {"grownStage", grownStage},
        {"pendingMeal", pendingMeal},
        {"pendingFed", pendingFed},
        {"pendingGrowth", pendingGrowth},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<PemmoMemory> PemmoMemory::fromJson(const QByteArray &json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const std::optional<QDateTime> met = decodeDate(o.value(QLatin1String("firstMet")));
    const std::optional<QDateTime> seen = decodeDate(o.value(QLatin1String("lastSeen")));
    if (!met || !seen)
        return std::nullopt;
    PemmoMemory m;
    m.firstMet = *met;
    m.lastSeen = *seen;
    m.streak = intOr(o, "streak", 1);
    m.daysTogether = intOr(o, "daysTogether", 1);
    m.affinity = intOr(o, "affinity", 0);
    m.pokeDay = o.value(QLatin1String("pokeDay")).toString();
    m.pokesToday = intOr(o, "pokesToday", 0);
    m.meals = intOr(o, "meals", 0);
    m.mealDay = o.value(QLatin1String("mealDay")).toString();
    m.mealsToday = intOr(o, "mealsToday", 0);
    m.freedBytes = intOr(o, "freedBytes", 0);
    m.checkups = intOr(o, "checkups", 0);
    m.grownStage = intOr(o, "grownStage", 1);
    m.pendingMeal = intOr(o, "pendingMeal", 0);
    m.pendingFed = o.value(QLatin1String("pendingFed")).toBool(false);
    m.pendingGrowth = o.value(QLatin1String("pendingGrowth")).toBool(false);
    return m;
}

PemmoMemory::TimeOfDay PemmoMemory::timeOfDay(int hour)
{
    if (hour >= 5 && hour <= 9)
        return TimeOfDay::morning;
    if (hour >= 10 && hour <= 13)
        return TimeOfDay::noon;
    if (hour >= 14 && hour <= 17)
        return TimeOfDay::afternoon;
    if (hour >= 18 && hour <= 22)
        return TimeOfDay::evening;
    // Reached by hour 23 and hours 0 to 4.
    return TimeOfDay::lateNight;
}

QString PemmoMemory::dayKey(const QDateTime &date, const QTimeZone &zone)
{
    // The zone decides the day: 23:30 UTC on 1 March is already 2 March one hour further east.
    const QDate day = date.toTimeZone(zone).date();
    return QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

bool PemmoMemory::isMilestone(qint64 streak)
{
    static constexpr std::array<qint64, 8> days{3, 7, 14, 30, 50, 100, 200, 365};
    return std::find(days.begin(), days.end(), streak) != days.end();
}

std::optional<PemmoMemory::Greeting> PemmoMemory::visit(const QDateTime &now, const QTimeZone &zone)
{
    const QDateTime previous = lastSeen;
    const qint64 gapMs = previous.msecsTo(now);
    // Moved on every visit, even one that earns no greeting. After the clock was set back, the
    // next gap is therefore counted from the new time.
    lastSeen = now;
    if (gapMs < 0)
        return std::nullopt;
    // Counts calendar days, not spans of 24 hours: from 23:50 to 00:10 is one day, although only
    // 20 minutes passed.
    const qint64 days = previous.toTimeZone(zone).date().daysTo(now.toTimeZone(zone).date());
    Greeting greeting;
    greeting.time = timeOfDay(now.toTimeZone(zone).time().hour());
    if (days >= 1) {
        // A streak of 6 becomes 7 on the next day and is a milestone; after a gap of three days it
        // restarts at 1, with awayDays 3.
        streak = days == 1 ? streak + 1 : 1;
        daysTogether += 1;
        affinity += 2;
        greeting.milestone = days == 1 && isMilestone(streak) ? int(streak) : 0;
        // Has to follow the affinity change, or growth earned by this visit would wait for a later
        // check.
        growthCheck();
        greeting.kind = days == 1 ? Greeting::Kind::nextDay : Greeting::Kind::away;
        greeting.awayDays = days == 1 ? 0 : int(days);
    } else {
        // Under 30 minutes there is no greeting. As lastSeen has already moved, visits 20 minutes
        // apart on one day never earn one.
        if (gapMs < 1800 * 1000)
            return std::nullopt;
        greeting.kind = Greeting::Kind::sameDay;
    }
    greeting.daysTogether = daysTogether;
    return greeting;
}

qint64 PemmoMemory::addMeal(qint64 bytes, const QDateTime &now, const QTimeZone &zone)
{
    const QString today = dayKey(now, zone);
    if (mealDay != today) {
        mealDay = today;
        mealsToday = 0;
    }
    mealsToday += 1;
    meals += 1;
    const qint64 eaten = std::max<qint64>(bytes, 0);
    freedBytes += eaten;
    // pendingMeal adds up until takePending() clears it, so several meals can be handed over as
    // one amount, while freedBytes keeps the running total.
    pendingMeal += eaten;
    pendingFed = true;
    // The count already includes this meal, so the first three of a day raise affinity and the
    // fourth does not.
    if (mealsToday <= 3)
        affinity += 1;
    growthCheck();
    return mealsToday;
}

void PemmoMemory::growthCheck()
{
    const int reached = PemmoStage::forAffinity(affinity).rawValue();
    // Comparing with the stored stage marks each growth once. A jump over several stages still
    // sets a single mark.
    if (grownStage < reached) {
        grownStage = reached;
        pendingGrowth = true;
    }
}

std::recursive_mutex &PemmoMemory::lock()
{
    // Recursive because update(), takePending() and visitNow() call load() and save(), which lock
    // again on the same thread.
    static std::recursive_mutex mutex;
    return mutex;
}

std::optional<PemmoMemory> PemmoMemory::load()
{
    std::lock_guard guard(lock());
    const std::optional<QByteArray> data = Defaults::shared().dataValue(QLatin1String(key));
    return data ? fromJson(*data) : std::nullopt;
}

void PemmoMemory::save(const PemmoMemory &memory)
{
    std::lock_guard guard(lock());
    Defaults::shared().setValue(QLatin1String(key), memory.toJson());
}

PemmoMemory PemmoMemory::update(const std::function<void(PemmoMemory &)> &change, const QDateTime &now)
{
    std::lock_guard guard(lock());
    std::optional<PemmoMemory> memory = load();
    if (!memory) {
        // Kept aside before a first meeting replaces it: nothing else writes there.
        const QVariant stored = Defaults::shared().value(QLatin1String(key));
        // load() is empty both for a missing value and for an unreadable one; only the latter
        // leaves something valid to set aside.
        if (stored.isValid())
            Defaults::shared().setValue(QLatin1String(asideKey), stored);
        memory = firstMeeting(now);
    }
    // Runs with the lock held, so a slow change keeps other threads waiting.
    change(*memory);
    save(*memory);
    return *memory;
}

void PemmoMemory::announceChange()
{
    PemmoTreats::shared().post();
}

void PemmoMemory::recordMeal(qint64 bytes)
{
    const QDateTime now = Clock::shared().now();
    update([&](PemmoMemory &m) { m.addMeal(bytes, now); }, now);
    announceChange();
}

void PemmoMemory::recordCheckup()
{
    const QDateTime now = Clock::shared().now();
    update(
        [](PemmoMemory &m) {
            m.checkups += 1;
            m.affinity += 1;
            m.growthCheck();
        },
        now);
    announceChange();
}

std::optional<PemmoMemory::Pending> PemmoMemory::takePending()
{
    std::lock_guard guard(lock());
    std::optional<PemmoMemory> memory = load();
    // Returns before save(), so asking with nothing pending writes nothing.
    if (!memory || (!memory->pendingFed && !memory->pendingGrowth))
        return std::nullopt;
    Pending pending;
    // The values are copied out before the marks are cleared; the day's meal count is passed along
    // but not reset.
    pending.bytes = memory->pendingMeal;
    pending.mealsToday = memory->mealsToday;
    pending.fed = memory->pendingFed;
    pending.growth = memory->pendingGrowth;
    pending.stage = memory->stage();
    memory->pendingFed = false;
    memory->pendingMeal = 0;
    memory->pendingGrowth = false;
    save(*memory);
    return pending;
}

std::optional<PemmoMemory::Greeting> PemmoMemory::visitNow(const QDateTime &now)
{
    // Held across the check and the update, so no other thread can store a first meeting in
    // between and have this one greeted wrongly.
    std::lock_guard guard(lock());
    if (!load()) {
        // The empty change is enough: update() itself creates and saves the first meeting.
        update([](PemmoMemory &) {}, now);
        Greeting greeting;
        greeting.kind = Greeting::Kind::firstMeet;
        greeting.time = timeOfDay(now.toLocalTime().time().hour());
        greeting.daysTogether = 1;
        return greeting;
    }
    std::optional<Greeting> greeting;
    // The visit is saved even when the greeting stays empty, which keeps lastSeen current.
    update([&](PemmoMemory &m) { greeting = m.visit(now); }, now);
    return greeting;
}
