/*
 * Holds the table of sayings and chooses one for a given time. moments() decides which groups fit,
 * pool() joins their sayings and repeats the more specific ones, and pick() draws from that pool
 * after leaving out what was said lately. The list of recent sayings lives in the stored defaults,
 * so it is shared by all callers and outlasts a run. The table itself is built on first use and
 * does not change afterwards.
 */
#include "mascot/PemmoWisdom.h"

#include "foundation/Defaults.h"
#include "mascot/PemmoRandom.h"

#include <QHash>

namespace PemmoWisdom {

namespace {

const QString kRecentKey = QStringLiteral("pemmoWisdomRecent");
// Smaller than the 30 general sayings, so a pool that includes them always has something fresh.
// The clean-up pool, with 4 different sayings, can run out.
constexpr int kRecentLimit = 24;

// One moment with its sayings as plain UTF-8 literals; sayings() turns them into strings. The
// Chinese text is also what the recent list stores, so rewording it makes a saying count as new,
// while the English can change freely.
struct Group
{
    Moment moment;
    std::initializer_list<std::pair<const char *, const char *>> sayings; // zh, en
};

// clang-format off
const Group kGroups[] = {
        // any
        {PemmoWisdom::Moment::any,
         {
             {"日子是过给自己的，不是演给别人看的", "Live your life for you, not for an audience"},
             {"别跟自己较劲，你已经挺不容易了", "Go easy on yourself. You're doing fine"},
             {"人这一辈子，吃好睡好，就赢了一大半", "Eat well, sleep well — that's half the battle won"},
             {"慢一点没关系，别停就行", "Slow is fine. Just don't stop"},
             {"想不通的事，先放一放，明天它自己就通了", "Can't figure it out? Sleep on it"},
             {"能用钱解决的事，都不算大事", "If money can fix it, it isn't a big deal"},
             {"别人怎么看你，那是别人的事", "What others think of you is their business"},
             {"普通人也有普通人的快乐，一点不比别人少", "Ordinary joy is still joy, every bit of it"},
             {"人比人，气死人；跟昨天的自己比就够了", "Only compare yourself to yesterday's you"},
             {"身体是自己的，别拿命换钱", "Your health isn't for sale"},
             {"该花的钱花，该睡的觉睡", "Spend what you should, sleep when you should"},
             {"有些人走着走着就散了，别强留", "Some people drift away. Let them"},
             {"日子嘛，好一天坏一天，都正常", "Good days, bad days — both are normal"},
             {"笑一笑也是一天，愁一愁也是一天", "Smile or frown, the day passes either way"},
             {"不是每件事都要有个结果", "Not everything needs an ending"},
             {"你不用什么都会，会一样就够吃饭了", "You don't need to be good at everything"},
             {"累了就歇，天塌不下来", "Tired? Rest. The sky won't fall"},
             {"别熬着等完美，差不多就开始干", "Don't wait for perfect. Start with good enough"},
             {"心里装的事少一点，人就轻快一点", "Carry fewer worries, walk a little lighter"},
             {"做人嘛，问心无愧就行", "A clear conscience is plenty"},
             {"穷有穷的过法，富有富的烦恼", "Being broke has its ways, being rich has its worries"},
             {"有人惦记你，就是福气", "Someone thinking of you is a blessing"},
             {"该说不的时候，要会说不", "Learn to say no when it's time"},
             {"日子不会一直难，熬过去就是晴天", "Hard times don't last. Clear skies come"},
             {"饭要一口一口吃，事要一件一件办", "One bite at a time, one task at a time"},
             {"别把情绪留到明天，今天的事今天了", "Don't carry today's mood into tomorrow"},
             {"朋友不在多，有事能打个电话就行", "Few friends is fine, as long as you can call one"},
             {"想做的事就去做，老了才不后悔", "Do what you want now, so you won't regret it later"},
             {"人生没有白走的路，每一步都算数", "No step is wasted. They all count"},
             {"有空给家里打个电话吧", "Give your family a call sometime"},
         }},
        // morning
        {PemmoWisdom::Moment::morning,
         {
             {"早上好，今天也别太拼，够用就行", "Morning! Don't overdo it today"},
             {"早饭吃了吗？空着肚子可干不好活", "Had breakfast? Can't work on an empty stomach"},
             {"新的一天，昨天的烦心事就翻篇了", "New day. Yesterday's worries are old news"},
         }},
        // afternoon
        {PemmoWisdom::Moment::afternoon,
         {
             {"下午犯困很正常，人又不是机器", "Afternoon slump is normal. You're not a machine"},
             {"活是干不完的，但人是会累的", "Work never ends, but you do get tired"},
             {"摸会儿鱼不丢人，喘口气才能走更远", "A little break isn't shameful. It keeps you going"},
         }},
        // evening
        {PemmoWisdom::Moment::evening,
         {
             {"下班了就别想工作了，回家好好吃顿饭", "Off work? Forget work. Go eat a good meal"},
             {"今天辛苦了，剩下的时间是你自己的", "Good work today. The rest of the day is yours"},
             {"能准点下班，就是今天最大的胜利", "Leaving on time is today's biggest win"},
         }},
        // lateNight
        {PemmoWisdom::Moment::lateNight,
         {
             {"这么晚了，再要紧的事也比不上睡觉", "This late, nothing beats sleep"},
             {"夜里想的事别当真，天亮再说", "Don't trust midnight thoughts. Wait for morning"},
             {"熬夜伤的是身体，省下的不过是时间", "Late nights cost your health, not just time"},
         }},
        // monday
        {PemmoWisdom::Moment::monday,
         {
             {"周一不想上班很正常，大家都一样", "Hating Mondays is normal. Everyone does"},
             {"周一嘛，先把自己哄开心了再说", "Monday: cheer yourself up first"},
         }},
        // friday
        {PemmoWisdom::Moment::friday,
         {
             {"周五了，再坚持一下就自由了", "It's Friday. Freedom's almost here"},
             {"这周辛苦了，周末好好犒劳一下自己", "Rough week? Treat yourself this weekend"},
         }},
        // weekend
        {PemmoWisdom::Moment::weekend,
         {
             {"周末就该睡到自然醒，别有负罪感", "Sleep in on weekends. No guilt"},
             {"放假就好好玩，工作群可以先静音", "It's the weekend. Mute the work chat"},
             {"出去走走吧，太阳比屏幕好看", "Go outside. The sun beats the screen"},
         }},
        // cleaned
        {PemmoWisdom::Moment::cleaned,
         {
             {"电脑能清，心里的垃圾也要常倒倒", "Clean your Mac, and your mind too"},
             {"东西少了，日子反倒宽敞了", "Less stuff, more room to live"},
             {"用不上的就放下，留着也是占地方", "If you don't need it, let it go"},
             {"人跟电脑一样，装太满就会卡", "People are like Macs: too full and they lag"},
         }},
};
// clang-format on

} // namespace

// The returned reference points into static storage and stays valid between calls. A moment
// without a group gets the shared empty list.
const QList<Saying> &sayings(Moment moment)
{
    static const QHash<int, QList<Saying>> table = [] {
        QHash<int, QList<Saying>> made;
        for (const Group &group : kGroups) {
            // Groups with the same moment would be joined here, not replace each other.
            QList<Saying> &list = made[int(group.moment)];
            for (const auto &[zh, en] : group.sayings)
                list.append({QString::fromUtf8(zh), QString::fromUtf8(en)});
        }
        return made;
    }();
    static const QList<Saying> none;
    const auto found = table.constFind(int(moment));
    return found == table.constEnd() ? none : *found;
}

// The result starts with the general moment, except after a clean-up, when the clean-up moment
// stands alone. Friday at 19:00 gives any, friday and evening; Monday at 12:00 gives only any and
// monday, since hours 5, 11 and 12 belong to no part of the day.
QList<Moment> moments(const QDateTime &date, const QLocale &locale, bool afterClean)
{
    if (afterClean)
        return {Moment::cleaned};
    QList<Moment> list{Moment::any};
    const int hour = date.time().hour();
    const int day = date.date().dayOfWeek();
    // Late night is 23:00 to 4:59 and wins over the day of the week: Saturday at 23:30 gets
    // lateNight and not weekend.
    if (hour >= 5 && hour <= 22) {
        // weekdays() lists the locale's working days, and Qt numbers days from Monday as 1 in both
        // places. This test comes before the Friday one, so where Friday is a day off it counts as
        // weekend. Returning here keeps the work-day groups out of days off.
        if (!locale.weekdays().contains(Qt::DayOfWeek(day))) {
            list.append(Moment::weekend);
            return list;
        }
        if (day == Qt::Friday)
            list.append(Moment::friday);
        else if (day == Qt::Monday)
            list.append(Moment::monday);
        if (hour >= 6 && hour <= 10)
            list.append(Moment::morning);
        else if (hour >= 13 && hour <= 17)
            list.append(Moment::afternoon);
        else if (hour >= 18)
            list.append(Moment::evening);
    } else {
        list.append(Moment::lateNight);
    }
    return list;
}

QList<Saying> pool(const QDateTime &date, const QLocale &locale, bool afterClean)
{
    QList<Saying> all;
    for (Moment moment : moments(date, locale, afterClean)) {
        // Weight is made by repetition. Friday at 19:00 gives 30 general entries, 2 × 3 for Friday
        // and 3 × 3 for the evening, 45 in all, so a given evening saying has 3 chances in 45 and
        // a general one has 1.
        for (int i = 0; i < (moment == Moment::any ? 1 : 3); ++i)
            all.append(sayings(moment));
    }
    return all;
}

std::optional<Saying> pick(const QDateTime &date, const QLocale &locale, bool afterClean, PemmoRandom &random)
{
    const QList<Saying> candidates = pool(date, locale, afterClean);
    if (candidates.isEmpty())
        return std::nullopt;
    QStringList recent = Defaults::shared().stringArray(kRecentKey).value_or(QStringList());
    QList<Saying> fresh;
    // Every copy of a recent saying is dropped and every copy of a fresh one kept, so the weights
    // still hold among those left.
    for (const Saying &saying : candidates) {
        if (!recent.contains(saying.zh))
            fresh.append(saying);
    }
    // Once all candidates are recent, as after four clean-up sayings in a row, the whole pool is
    // open again and a repeat is accepted.
    const QList<Saying> &from = fresh.isEmpty() ? candidates : fresh;
    const Saying chosen = from.at(random.integer(0, int(from.size()) - 1));
    // Removing the text before adding it keeps each saying in the list once and moves a repeated
    // one to the newest end. Otherwise duplicates would take up places and push other sayings out
    // early.
    recent.removeAll(chosen.zh);
    recent.append(chosen.zh);
    while (recent.size() > kRecentLimit)
        recent.removeFirst();
    Defaults::shared().setValue(kRecentKey, recent);
    return chosen;
}

} // namespace PemmoWisdom
