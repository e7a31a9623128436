// What the mascot says on its own: idle chatter, sayings, the check-in and
// its greeting, the welcome after a nap, the streak milestone and the word on
// a new outfit.
#include "mascot/PemmoBrain.h"

#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "foundation/Defaults.h"
#include "foundation/Lang.h"
#include "mascot/PemmoWisdom.h"

#include <QTextBoundaryFinder>

namespace {

using C = PemmoCurve;
using Kind = PemmoMemory::Greeting::Kind;
using Time = PemmoMemory::TimeOfDay;

const QString kSaidKey = QStringLiteral("pemmoSaid");

QDateTime wallNow()
{
    return Clock::shared().now();
}

} // namespace

void PemmoBrain::chatter()
{
    if (simpleMode())
        return;
    if (m_wisdom && m_random.chance(0.5)) {
        sayWisdom(false);
        return;
    }
    const QString today = wallNow().toUTC().date().toString(Qt::ISODate);
    // Maps the text of a line to the day it was said. A stored map with even one value that is not
    // a string is ignored whole, and chatter starts from an empty record.
    QVariantMap said;
    if (const std::optional<QVariantMap> stored = Defaults::shared().dictionaryValue(kSaidKey)) {
        const bool allText = std::all_of(stored->cbegin(), stored->cend(),
                                         [](const QVariant &v) { return v.typeId() == QMetaType::QString; });
        if (allText)
            said = *stored;
    }
    // Entries from other days are dropped, so the record holds today's lines alone and a line can
    // be said again once the date changes.
    for (auto it = said.begin(); it != said.end();) {
        if (it->toString() == today)
            ++it;
        else
            it = said.erase(it);
    }
    const QStringList lines{
        Lang::pick("我在这儿呢", "I'm right here"),
        Lang::pick("需要我就戳我一下", "Poke me if you need me"),
        Lang::pick("坐久了起来走走吧", "Time to stretch a little?"),
        Lang::pick("喝口水再继续～", "Grab some water~"),
        Lang::pick("有我在，放心", "I've got you"),
        Lang::pick("PemmoPemmo～", "Pemmo, pemmo~"),
    };
    // The record is keyed by the text as picked for the current language, so after a switch of
    // language the lines count as fresh. Once all have been said, the mascot keeps quiet for the
    // day.
    QStringList fresh;
    for (const QString &line : lines) {
        if (!said.contains(line))
            fresh.append(line);
    }
    if (fresh.isEmpty())
        return;
    const QString line = fresh.at(m_random.integer(0, int(fresh.size()) - 1));
    said.insert(line, today);
    Defaults::shared().setValue(kSaidKey, said);
    say(line, 2.6);
}

void PemmoBrain::sayWisdom(bool afterClean)
{
    const QDateTime now = wallNow().toLocalTime();
    const std::optional<PemmoWisdom::Saying> saying = PemmoWisdom::pick(now, QLocale::system(), afterClean, m_random);
    if (!saying)
        return;
    setMood(PemmoMood::proud, 1.6);
    const QString text = Lang::isEnglish() ? saying->en : saying->zh;
    say(text, readingTime(text));
}

double PemmoBrain::readingTime(const QString &text)
{
    // Characters as the reader sees them: an emoji family or a letter with its
    // accents counts once.
    int count = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() != -1)
        ++count;
    // Seconds per character. Fifty English characters give 3.5 s and twenty Chinese ones 4 s,
    // while ten in either language are raised to the floor of 2.8 s.
    const double each = Lang::isEnglish() ? 0.07 : 0.2;
    return std::clamp(count * each, 2.8, 6.0);
}

std::optional<PemmoMemory::Greeting> PemmoBrain::checkIn(const QDateTime &now)
{
    return PemmoMemory::visitNow(now);
}

void PemmoBrain::noteSeen(const QDateTime &date)
{
    // The lock is held from load to save so that no other holder can write in between. A missing
    // memory is not created here, and an equal or earlier date changes nothing, so lastSeen only
    // moves forward.
    std::lock_guard guard(PemmoMemory::lock());
    std::optional<PemmoMemory> memory = PemmoMemory::load();
    if (!memory || date <= memory->lastSeen)
        return;
    memory->lastSeen = date;
    PemmoMemory::save(*memory);
}

QString PemmoBrain::greetingLine(const PemmoMemory::Greeting &greeting)
{
    if (greeting.kind == Kind::firstMeet)
        return Lang::pick("你好呀，我是Pemmo！以后见面我都记得～", "Hi, I'm Pemmo! I'll remember you~");
    // Tested after the first meeting but before the other kinds, so a late-night return gets the
    // reminder to rest however long the absence was. greet branches in the same order, which keeps
    // mood and words in step.
    if (greeting.time == Time::lateNight)
        return Lang::pick("这么晚还没睡呀…弄完早点休息", "Up this late? Get some rest soon…");
    switch (greeting.kind) {
    case Kind::sameDay:
        return Lang::pick("你回来啦～", "You're back~");
    case Kind::nextDay:
        switch (greeting.time) {
        case Time::afternoon:
            return Lang::pick("下午好～", "Good afternoon~");
        case Time::noon:
            return Lang::pick("中午好，记得吃饭哦", "Hi! Don't forget lunch");
        case Time::evening:
            return Lang::pick("晚上好，今天辛苦啦", "Good evening, long day?");
        default:
            return Lang::pick("早上好！今天也轻轻松松", "Good morning! Let's keep it easy today");
        }
    default:
        break;
    }
    const int days = greeting.awayDays;
    // The remaining kinds are worded by the length of the absence: 6 days gets the short welcome,
    // 7 days the long one.
    if (days < 7)
        return Lang::pick(QStringLiteral("%1 天没见啦，欢迎回来").arg(days),
                          QStringLiteral("%1 days! Welcome back").arg(days));
    return Lang::pick(QStringLiteral("好久不见！%1 天没见，我好想你").arg(days),
                      QStringLiteral("Long time no see! %1 days, I missed you").arg(days));
}

std::optional<QString> PemmoBrain::milestoneLine(int milestone)
{
    // Zero or less means there is no milestone, and greet then ends with the greeting itself.
    if (milestone <= 0)
        return std::nullopt;
    return Lang::pick(QStringLiteral("我们已经连续 %1 天见面啦！").arg(milestone),
                      QStringLiteral("%1 days in a row together!").arg(milestone));
}

// With bounce off, the moods and words remain and only the body movements are left out.
PemmoTask PemmoBrain::greet(PemmoMemory::Greeting greeting, bool bounce)
{
    // Wakes the mascot without going through wake, which would add its own surprised mood and jump
    // to those of the greeting.
    if (m_sleepy) {
        setSleepy(false);
        m_needsHome = true;
        setSitting(false);
    }
    if (m_chatty >= 1)
        say(greetingLine(greeting), 3.4);
    if (greeting.kind == Kind::firstMeet) {
        setMood(PemmoMood::proud, 2.0);
        if (bounce)
            co_await jump(0.09);
    } else if (greeting.time == Time::lateNight) {
        setMood(PemmoMood::sleepy, 2.6);
        if (bounce)
            co_await squish(0.03);
    } else if (greeting.kind == Kind::sameDay) {
        if (bounce)
            co_await squish(0.05);
    } else if (greeting.kind == Kind::nextDay && greeting.time == Time::morning) {
        setMood(PemmoMood::sleepy, 1.1);
        if (bounce)
            co_await stretch();
    } else if (greeting.kind == Kind::nextDay) {
        setMood(PemmoMood::proud, 1.6);
        if (bounce)
            co_await jump(0.06);
    } else {
        setMood(PemmoMood::surprised, 1.2);
        if (bounce)
            co_await jump(0.1);
        // Comes after the awaited jump, so with bounce the surprise shows for about 0.58 s before
        // this mood replaces it.
        setMood(PemmoMood::proud, 1.6);
    }
    const std::optional<QString> milestone = milestoneLine(greeting.milestone);
    if (!milestone)
        co_return;
    // Longer than the 3.4 s of the greeting line, so the milestone does not cut it short.
    // Cancellation is checked after the wait so that a greeting stopped meanwhile does not go on
    // to celebrate.
    co_await sleep(3.6);
    if (const bool stop = co_await PemmoTask::cancelled(); stop)
        co_return;
    addCelebrate();
    setMood(PemmoMood::proud, 2.0);
    if (m_chatty >= 1)
        say(*milestone, 3.0);
    if (bounce)
        co_await jump(0.1);
}

std::optional<QString> PemmoBrain::lookRemark(PemmoLook look)
{
    const QDateTime now = wallNow().toLocalTime();
    // The hour test holds up to 17:59 local time. From 18:00, and on other days, the look's own
    // line is used.
    if (look == PemmoLook::offWork && now.date().dayOfWeek() == Qt::Friday && now.time().hour() <= 17)
        return Lang::pick("周五！提前下班，周末快乐～", "It's Friday! Clocking out early~");
    return look.line();
}
