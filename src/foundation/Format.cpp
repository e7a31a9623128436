/*
 * Turns names, byte counts, rates and dates into display text, with wording that follows the
 * language Lang reports. Sizes step by 1000 and rates by 1024, so the two don't share their
 * scaling. The split form of a size is cut from the finished text, so it can't disagree with the
 * whole.
 */
#include "foundation/Format.h"

#include "foundation/Lang.h"

#include <QLocale>

#include <QStringList>
#include <cmath>

namespace {

// Fraction digits grow with the unit: none for KB, one for MB, two above.
struct Unit
{
    const char *name;
    int digits;
};
constexpr Unit kUnits[] = {{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}};

// Drops trailing zeros, then a bare point: "1.50" becomes "1.5" and "2.00" becomes "2". Without
// the check on `digits`, a whole "100" would shrink to "1".
QString trimmedNumber(double value, int digits)
{
    QString text = QString::number(value, 'f', digits);
    if (digits > 0) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

} // namespace

QString oneLineName(const QString &name)
{
    static const QString mark = QStringLiteral("\u23CE");
    QString shown;
    shown.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // The breaks a text label starts a new line at; CR LF is one break.
        if (c == u'\r' && i + 1 < name.size() && name.at(i + 1) == u'\n')
            continue;
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            shown += mark;
        else
            shown += c;
    }
    return shown;
}

QString formatBytes(qint64 bytes)
{
    if (bytes == 0)
        return QStringLiteral("0 KB");
    const bool negative = bytes < 0;
    // Converted before taking the absolute value, because the lowest qint64 has no positive
    // counterpart.
    const double magnitude = std::fabs(double(bytes));
    QString text;
    if (magnitude < 1000.0) {
        const qint64 n = qint64(magnitude);
        // Below a kilobyte the unit is a word, and words follow the language.
        text = Lang::counted(n, "%1 字节", "%1 byte", "%1 bytes");
    } else {
        double scaled = magnitude / 1000.0;
        int unit = 0;
        // Step up while the rounded figure would read 1000 or more.
        while (unit + 1 < int(std::size(kUnits))) {
            // Rounds as the unit will be shown: 999,950 bytes is 999.95 KB, which would read 1000
            // with no decimals, so it moves on to 0.99995 MB and prints as "1 MB".
            const double factor = std::pow(10.0, kUnits[unit].digits);
            if (std::round(scaled * factor) / factor < 1000.0)
                break;
            scaled /= 1000.0;
            ++unit;
        }
        text = trimmedNumber(scaled, kUnits[unit].digits) + QLatin1Char(' ') + QLatin1String(kUnits[unit].name);
    }
    return negative ? QLatin1Char('-') + text : text;
}

// Splits at plain, no-break and narrow no-break spaces, so "1.5 MB" gives "1.5" and "MB".
std::pair<QString, QString> formatBytesParts(qint64 bytes)
{
    const QString text = formatBytes(bytes);
    QStringList pieces;
    QString current;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F)) {
            if (!current.isEmpty())
                pieces << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        pieces << current;
    if (pieces.isEmpty())
        return {text, QString()};
    return {pieces.at(0), pieces.size() > 1 ? pieces.at(1) : QString()};
}

namespace {

// A fixed locale per language keeps month names in step with the chosen wording, whatever the
// system locale is.
QLocale displayLocale()
{
    return Lang::isEnglish() ? QLocale(QLocale::English, QLocale::UnitedStates)
                             : QLocale(QLocale::Chinese, QLocale::China);
}

} // namespace

QString formatDay(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    // Converted to local time first, since the calendar day can differ from the UTC one.
    return displayLocale().toString(date.toLocalTime().date(),
                                    Lang::isEnglish() ? QStringLiteral("MMM d, yyyy") : QStringLiteral("yyyy年M月d日"));
}

QString formatDayAndTime(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    return displayLocale().toString(date.toLocalTime(), Lang::isEnglish() ? QStringLiteral("MMM d, yyyy 'at' h:mm AP")
                                                                          : QStringLiteral("yyyy年M月d日 HH:mm"));
}

QString formatRate(qint64 n)
{
    if (n < 1024)
        return QString::number(n) + QStringLiteral(" B/s");
    // The unit is chosen before rounding, so 1,048,575 still prints as "1024 KB/s".
    if (n < 1048576)
        return QString::asprintf("%.0f KB/s", double(n) / 1024.0);
    return QString::asprintf("%.1f MB/s", double(n) / 1048576.0);
}

QString formatRelativeDate(const QDateTime &when, const QDateTime &now)
{
    const qint64 seconds = when.secsTo(now);
    // Also catches a `when` later than `now`, whose difference is negative, and an invalid date,
    // for which secsTo gives 0.
    if (seconds < 60)
        return Lang::pick(QStringLiteral("刚刚"), QStringLiteral("just now"));
    struct Unit
    {
        qint64 seconds;
        const char *zh;
        const char *one; // the named form of a count of one
        const char *oneZh;
        const char *many;
    };
    // Must run from the largest unit to the smallest, as the first that fits wins. Months count as
    // 30 days and years as 365, so 360 days reads "12 months ago".
    static const Unit units[] = {
        {31536000, "%1 年前", "last year", "去年", "%1 years ago"},
        {2592000, "%1 个月前", "last month", "上个月", "%1 months ago"},
        {604800, "%1 周前", "last week", "上周", "%1 weeks ago"},
        {86400, "%1 天前", "yesterday", "昨天", "%1 days ago"},
        {3600, "%1 小时前", "1 hour ago", "1 小时前", "%1 hours ago"},
        {60, "%1 分钟前", "1 minute ago", "1 分钟前", "%1 minutes ago"},
    };
    for (const Unit &unit : units) {
        // Whole units of elapsed time, not calendar steps: 13 days is 1,123,200 seconds, which
        // holds one week, so it reads "last week".
        const qint64 count = seconds / unit.seconds;
        if (count < 1)
            continue;
        if (count == 1)
            return Lang::pick(QString::fromUtf8(unit.oneZh), QString::fromUtf8(unit.one));
        return Lang::pick(QString::fromUtf8(unit.zh), QString::fromUtf8(unit.many)).arg(count);
    }
    return QString();
}
