/*
 * Builds the short texts of the home page from a time or a count. The functions in NotchView take
 * the current time as an argument, so their result follows from their input and the chosen
 * language alone. The NotchHomeRules methods are thin wrappers that read the shared Clock and pass
 * its time on. Their tick argument is ignored; a changed value just makes a QML binding call
 * again.
 */
#include "notch/NotchHomeRules.h"

#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"

#include <QLocale>

namespace NotchView {

QString greeting(int hour)
{
    if (hour >= 5 && hour <= 10)
        return Lang::pick("早上好 ☀️", "Good morning ☀️");
    if (hour >= 11 && hour <= 13)
        return Lang::pick("中午好 🍱", "Good afternoon 🍱");
    if (hour >= 14 && hour <= 17)
        return Lang::pick("下午好 ☕️", "Good afternoon ☕️");
    if (hour >= 18 && hour <= 22)
        return Lang::pick("晚上好 🌙", "Good evening 🌙");
    // Hours 23 and 0 to 4 end here, as does a value outside the day.
    return Lang::pick("夜深了，早点休息", "It's late — rest soon");
}

QString countdownText(const QDateTime &now, const QDateTime &end)
{
    // Rounds up to whole seconds, so 59,001 ms left still reads 1:00 and 0:00 appears only at the
    // end. An invalid or passed end gives 0.
    const qint64 left = std::max<qint64>(end.isValid() ? (now.msecsTo(end) + 999) / 1000 : 0, 0);
    const qint64 hours = left / 3600;
    // Minutes get a leading zero only behind an hour: 125 s gives 2:05, 3725 s gives 1:02:05.
    const QString minutesSeconds = QStringLiteral("%1:%2")
                                       .arg(hours ? (left / 60) % 60 : left / 60, hours ? 2 : 1, 10, QLatin1Char('0'))
                                       .arg(left % 60, 2, 10, QLatin1Char('0'));
    return hours ? QString::number(hours) + QLatin1Char(':') + minutesSeconds : minutesSeconds;
}

QString meetingTime(const QDateTime &now, const QDateTime &start)
{
    if (start <= now)
        return Lang::pick("进行中", "Now");
    return QLocale(Lang::pick("zh_CN", "en_US")).toString(start.toLocalTime().time(), QLocale::ShortFormat);
}

QString meetingRelative(const QDateTime &now, const QDateTime &start)
{
    if (start <= now)
        return Lang::pick("进行中", "Now");
    // Rounds up, so 61 s ahead reads as 2 minutes and 3541 s already as 1 hour.
    const qint64 minutes = (now.secsTo(start) + 59) / 60;
    if (minutes < 60)
        return Lang::pick(QString::number(minutes) + QStringLiteral(" 分钟后"),
                          QStringLiteral("in ") + QString::number(minutes)
                              + (minutes == 1 ? QStringLiteral(" minute") : QStringLiteral(" minutes")));
    // Hours round down: 119 minutes ahead reads as 1 hour.
    const qint64 hours = minutes / 60;
    return Lang::pick(QString::number(hours) + QStringLiteral(" 小时后"),
                      QStringLiteral("in ") + QString::number(hours)
                          + (hours == 1 ? QStringLiteral(" hour") : QStringLiteral(" hours")));
}

QString shelfCount(int count)
{
    if (count < 1)
        return Lang::pick("拖文件进来", "Drop files");
    return Lang::counted(count, "%1 个文件", "%1 file", "%1 files");
}

} // namespace NotchView

NotchHomeRules::NotchHomeRules(QObject *parent)
    : QObject(parent)
{
}

QDateTime NotchHomeRules::now(int) const
{
    return Clock::shared().now();
}

QString NotchHomeRules::greeting(int) const
{
    return NotchView::greeting(Clock::shared().now().toLocalTime().time().hour());
}

QString NotchHomeRules::countdownText(const QDateTime &end, int) const
{
    return NotchView::countdownText(Clock::shared().now(), end);
}

QString NotchHomeRules::meetingTime(const QDateTime &start, int) const
{
    return NotchView::meetingTime(Clock::shared().now(), start);
}

QString NotchHomeRules::meetingRelative(const QDateTime &start, int) const
{
    return NotchView::meetingRelative(Clock::shared().now(), start);
}

QString NotchHomeRules::rate(qint64 bytesPerSecond) const
{
    return formatRate(bytesPerSecond);
}

QString NotchHomeRules::shelfCount(int count) const
{
    return NotchView::shelfCount(count);
}

#include "moc_NotchHomeRules.cpp"
