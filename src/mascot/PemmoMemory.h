#pragma once

#include "mascot/PemmoStage.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <functional>
#include <mutex>
#include <optional>

// What the mascot remembers of the user across launches: when they met, the
// last visit, the streak of days, the days together, affinity and growth,
// petting and meals of the day, bytes eaten and checkups seen. Stored as JSON
// under "pemmoMemory" (dates in seconds since 2001-01-01 UTC); every change
// is a locked load-change-save through update().
struct PemmoMemory
{
    enum class TimeOfDay { morning, noon, afternoon, evening, lateNight };

    struct Greeting
    {
        enum class Kind { away, firstMeet, sameDay, nextDay };
        Kind kind = Kind::firstMeet;
        int awayDays = 0; // with `away`
        TimeOfDay time = TimeOfDay::morning;
        int milestone = 0;
        qint64 daysTogether = 1;
        bool operator==(const Greeting &) const = default;
    };

    QDateTime firstMet;
    QDateTime lastSeen;
    qint64 streak = 1;
    qint64 daysTogether = 1;
    qint64 affinity = 0;
    QString pokeDay;
    qint64 pokesToday = 0;
    qint64 meals = 0;
    QString mealDay;
    qint64 mealsToday = 0;
    qint64 freedBytes = 0;
    qint64 checkups = 0;
    qint64 grownStage = 1;
    qint64 pendingMeal = 0;
    bool pendingFed = false;
    bool pendingGrowth = false;

    static constexpr const char *key = "pemmoMemory";
    // Where an unreadable stored memory is kept before a new one replaces it.
    static constexpr const char *asideKey = "pemmoMemory.unreadable";

    // Both met and last seen now; a streak and one day together.
    static PemmoMemory firstMeeting(const QDateTime &now);
    QByteArray toJson() const;
    // Empty when the bytes are no memory (not JSON, or without the two dates).
    static std::optional<PemmoMemory> fromJson(const QByteArray &json);

    // --- Rules ------------------------------------------------------------
    static TimeOfDay timeOfDay(int hour);
    // The local day of `date` in `zone`, as "2026-03-07".
    static QString dayKey(const QDateTime &date, const QTimeZone &zone = QTimeZone::systemTimeZone());
    static bool isMilestone(qint64 streak);
    // Records a visit at `now` and gives the greeting it deserves, if any.
    std::optional<Greeting> visit(const QDateTime &now, const QTimeZone &zone = QTimeZone::systemTimeZone());
    // Counts a meal of `bytes` (negative counts as 0); returns the meals of the day.
    qint64 addMeal(qint64 bytes, const QDateTime &now, const QTimeZone &zone = QTimeZone::systemTimeZone());
    // Raises the grown stage (and marks the growth pending) when the
    // affinity has reached a higher one; it never falls.
    void growthCheck();
    PemmoStage stage() const { return PemmoStage::forAffinity(affinity); }

    // --- The stored memory --------------------------------------------------
    // One process-wide recursive lock around every load-change-save.
    static std::recursive_mutex &lock();
    static std::optional<PemmoMemory> load();
    static void save(const PemmoMemory &memory);
    // Loads (or starts a first meeting at `now`), lets `change` work on the
    // memory and saves it, all under the lock. An unreadable stored value is
    // copied aside first.
    static PemmoMemory update(const std::function<void(PemmoMemory &)> &change, const QDateTime &now);
    // Tells the mascot views, on the GUI thread and after the caller has
    // released the lock, that the memory changed ("pemmoTreat").
    static void announceChange();

    // A clean-up's meal / a finished checkup, from any thread.
    static void recordMeal(qint64 bytes);
    static void recordCheckup();
    // The greeting of a visit now; a first meeting when nothing is stored.
    static std::optional<Greeting> visitNow(const QDateTime &now);

    // A meal or a growth the big mascot has not reacted to yet.
    struct Pending
    {
        qint64 bytes = 0;
        qint64 mealsToday = 0;
        bool fed = false;
        bool growth = false;
        PemmoStage stage;
    };
    // Takes what is pending and clears it in the stored memory, under the
    // lock; nothing when no meal or growth waits.
    static std::optional<Pending> takePending();

    bool operator==(const PemmoMemory &) const = default;
};
