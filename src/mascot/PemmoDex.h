#pragma once

#include "mascot/PemmoFlavor.h"

#include <QDateTime>
#include <QMap>
#include <QStringList>
#include <functional>
#include <mutex>
#include <optional>

struct CleanRecord;

// The collection of flavours the mascot has tasted: when each was first
// eaten and how many clean-ups held it, the new ones not yet announced, and
// whether the stored clean history was tasted into it. Stored as JSON under
// "pemmoDex".
struct PemmoDex
{
    struct Entry
    {
        QDateTime first;
        qint64 times = 0;
        bool operator==(const Entry &) const = default;
    };

    QMap<QString, Entry> entries; // by flavour raw value
    QStringList pending;
    bool backfilled = false;

    static constexpr const char *key = "pemmoDex";
    static constexpr const char *asideKey = "pemmoDex.unreadable";

    QByteArray toJson() const;
    static std::optional<PemmoDex> fromJson(const QByteArray &json);

    // Counts one taste of each of `flavors` at `date`; returns the ones
    // tasted for the first time (queued as pending when `queue`).
    QList<PemmoFlavor> taste(const QList<PemmoFlavor> &flavors, const QDateTime &date, bool queue);

    // One process-wide recursive lock around every read-modify-write; taken
    // before the memory's lock, never after it.
    static std::recursive_mutex &lock();
    static void save(const PemmoDex &dex);
    // The stored collection; one not yet backfilled (or none, or an
    // unreadable one, kept aside first) is first tasted from `history`'s
    // records, without announcing them, and stored.
    static PemmoDex load(const std::function<QList<CleanRecord>()> &history);
    // A new clean-up's flavours: counted, queued, and +3 affinity for each
    // new one. The history is only read when the stored collection needs
    // its one-time backfill.
    static QList<PemmoFlavor> recordTastes(const QStringList &paths, const QString &title, const QDateTime &date,
                                           const std::function<QList<CleanRecord>()> &history);

    // The flavours first tasted since the big mascot last looked, in the
    // order they were tasted; the stored list is emptied (names of no
    // flavour are dropped).
    static QList<PemmoFlavor> takePending();

    bool operator==(const PemmoDex &) const = default;
};
