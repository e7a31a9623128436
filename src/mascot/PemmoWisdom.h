#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

class PemmoRandom;

// The mascot's bilingual sayings, grouped by the moments they fit (any time,
// mornings, Mondays, the weekend, right after a clean-up…), and the rule that
// turns a moment into a weighted pool: fitting sayings count three times,
// general ones once.
namespace PemmoWisdom {

struct Saying
{
    QString zh;
    QString en;
    bool operator==(const Saying &) const = default;
};

enum class Moment { any, morning, afternoon, evening, lateNight, monday, friday, weekend, cleaned };

// The sayings of one moment, in the table's order.
const QList<Saying> &sayings(Moment moment);
// The moments that fit `date` (in its own time zone, the weekend as `locale`
// counts it), or the clean-up moment alone.
QList<Moment> moments(const QDateTime &date, const QLocale &locale, bool afterClean);
// The weighted pool for those moments.
QList<Saying> pool(const QDateTime &date, const QLocale &locale, bool afterClean);
// One saying of the pool, avoiding the 24 said last ("pemmoWisdomRecent",
// Chinese texts, oldest first) unless all of the pool was said lately; the
// choice joins that list. None, and nothing written, for an empty pool.
std::optional<Saying> pick(const QDateTime &date, const QLocale &locale, bool afterClean, PemmoRandom &random);

} // namespace PemmoWisdom
