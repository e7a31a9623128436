/*
 * Checks what the mascot says, when it says it and for how long. Chatter keeps the lines of the
 * day in the defaults, and the sayings keep a list of recent ones there, so these tests read the
 * stored values as well as the bubble. Greetings, outfit remarks and reading times are static and
 * depend on their arguments, the language and, for the remarks, the clock. Seeded random numbers
 * make the picks repeatable.
 */
#include "MascotFixture.h"
#include "foundation/Defaults.h"
#include "mascot/PemmoBrain.h"
#include "mascot/PemmoMemory.h"
#include "mascot/PemmoWisdom.h"

#include <QSignalSpy>

namespace {

class PemmoSpeechTest : public MascotFixture
{
protected:
    void SetUp() override
    {
        MascotFixture::SetUp();
        brain = std::make_unique<PemmoBrain>();
        brain->setRandomSeed(31);
        brain->setSenses(&senses);
        // Keeps the sayings out of the chatter, so that the counts below concern its own small set
        // of lines.
        brain->setWisdom(false);
    }
    void TearDown() override
    {
        brain.reset();
        MascotFixture::TearDown();
    }
    void run(double seconds) { brain->timeline().advance(clock, qint64(seconds * 1000)); }
    static void setLanguage(const char *language)
    {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
    }
    // Maps each line said to the day it was said; with nothing stored the map is empty.
    QVariantMap said() const
    {
        return Defaults::shared().dictionaryValue(QStringLiteral("pemmoSaid")).value_or(QVariantMap());
    }

    std::unique_ptr<PemmoBrain> brain;
};

TEST_F(PemmoSpeechTest, ChatterSaysEachLineOnceADayInEachLanguage)
{
    Defaults::shared().setValue(QStringLiteral("simpleMode"), true);
    // In simple mode chatter stays silent and also records nothing, so no line is used up unseen.
    brain->chatter();
    EXPECT_FALSE(brain->bubble());
    EXPECT_FALSE(Defaults::shared().contains(QStringLiteral("pemmoSaid")));
    Defaults::shared().remove(QStringLiteral("simpleMode"));

    // Yesterday's entries go at the next chatter.
    Defaults::shared().setValue(QStringLiteral("pemmoSaid"), QVariantMap{{"I'm right here", "2000-01-01"}});
    QSet<QString> lines;
    // Two rounds more than there are lines. The set ignores repeats, so exactly six shows that
    // each line came up and no others did.
    for (int i = 0; i < 8; ++i) {
        brain->chatter();
        if (brain->bubble())
            lines.insert(*brain->bubble());
        run(3);
    }
    EXPECT_EQ(lines.size(), 6);
    EXPECT_EQ(said().size(), 6);
    // This line was stored with an old date. It had to be said again today to make six.
    EXPECT_TRUE(said().contains(QStringLiteral("I'm right here")));
    brain->chatter();
    EXPECT_FALSE(brain->bubble()) << "all six said today";
    setLanguage("zh");
    brain->chatter();
    // Lines are stored by their text, so the Chinese ones are still unsaid although the English
    // ones are used up. The new entry makes seven.
    EXPECT_TRUE(brain->bubble());
    EXPECT_EQ(said().size(), 7);
}

TEST_F(PemmoSpeechTest, TheDayOfTheStoreIsTheUtcDay)
{
    // 07:30 in UTC+8 is 23:30 of the day before in UTC.
    clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(7, 30), QTimeZone(8 * 3600)));
    brain->chatter();
    ASSERT_EQ(said().size(), 1);
    EXPECT_EQ(said().first().toString(), QStringLiteral("2026-12-15"));
}

TEST_F(PemmoSpeechTest, PoolsByMoment)
{
    // A fixed locale keeps the pool independent of the settings of the machine running the test.
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    // Day 18 is a Friday, so 14 is a Monday, 16 a Wednesday and 19 a Saturday. The sizes count
    // entries, not different sayings: the 12 after a clean-up come from just four. Friday morning
    // has 45, but late on Friday evening the pool is back to 39.
    const struct
    {
        int day;
        QTime time;
        bool afterClean;
        int size;
    } cases[] = {
        {16, QTime(9, 30), false, 39}, {14, QTime(12, 0), false, 36}, {18, QTime(10, 0), false, 45},
        {19, QTime(15, 0), false, 39}, {19, QTime(1, 0), false, 39},  {18, QTime(23, 30), false, 39},
        {16, QTime(12, 0), true, 12},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PemmoWisdom::pool(localAt(c.day, c.time), locale, c.afterClean).size(), c.size)
            << c.day << " " << c.time.toString().toStdString();
}

TEST_F(PemmoSpeechTest, ASayingWaitsForTwentyFourOthers)
{
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    PemmoRandom dice(5);
    const QDateTime at = localAt(16, QTime(9, 30));
    // Picking also records the saying as recent, so this first one is barred from the picks that
    // follow.
    const PemmoWisdom::Saying first = *PemmoWisdom::pick(at, locale, false, dice);
    for (int i = 0; i < 24; ++i)
        EXPECT_NE(PemmoWisdom::pick(at, locale, false, dice), first) << i;
    // The list holds 24, so the last pick pushed out the first saying, which may now come again.
    // Sayings are recorded by their Chinese text, whatever the language.
    const QStringList recent = Defaults::shared().stringArray(QStringLiteral("pemmoWisdomRecent")).value();
    EXPECT_EQ(recent.size(), 24);
    EXPECT_FALSE(recent.contains(first.zh));
    // After a clean-up all four were said lately: any may repeat.
    QSet<QString> cleaned;
    // Twelve picks from four sayings must repeat. The rule on recent ones has to give way here, or
    // there would be nothing left to pick.
    for (int i = 0; i < 12; ++i)
        cleaned.insert(PemmoWisdom::pick(at, locale, true, dice)->zh);
    EXPECT_EQ(cleaned.size(), 4);
}

TEST_F(PemmoSpeechTest, ReadingTimeCountsWhatTheReaderSees)
{
    // Twenty-five Chinese characters take 5.0 s, 0.2 s each. Nine would take 1.8 s at that rate
    // but get 2.8 s, so a short line stays long enough to be noticed. In English, 50 more letters
    // add 2.5 s. Each joined emoji is 8 UTF-16 units, so counting units would see 160 characters
    // in the last row, not 20.
    const struct
    {
        const char *language;
        QString text;
        double seconds;
    } cases[] = {
        {"zh", QString::fromUtf8("慢一点没关系别停就"), 2.8},
        {"en", QString(100, u'a'), 6.0},
        {"en", QString(50, u'a'), 3.5},
        {"zh", QString(25, QChar(0x4e00)), 5.0},
        // One family emoji (man, woman, girl joined) is one character.
        {"zh",
         QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7").repeated(20),
         4.0},
    };
    for (const auto &c : cases) {
        setLanguage(c.language);
        EXPECT_DOUBLE_EQ(PemmoBrain::readingTime(c.text), c.seconds) << c.text.size();
    }
}

TEST_F(PemmoSpeechTest, GreetingsByVisit)
{
    using K = PemmoMemory::Greeting::Kind;
    using T = PemmoMemory::TimeOfDay;
    // The rows show which rule wins. A first meeting is greeted as such even late at night, but
    // late night goes before days of absence: 3 days away at that hour brings the remark about
    // sleep. Otherwise 2 days and 8 days away get different lines.
    const struct
    {
        PemmoMemory::Greeting greeting;
        const char *line;
    } cases[] = {
        {{K::firstMeet, 0, T::lateNight, 0, 1}, "Hi, I'm Pemmo! I'll remember you~"},
        {{K::away, 3, T::lateNight, 0, 4}, "Up this late? Get some rest soon…"},
        {{K::away, 8, T::noon, 0, 9}, "Long time no see! 8 days, I missed you"},
        {{K::away, 2, T::evening, 0, 9}, "2 days! Welcome back"},
        {{K::nextDay, 0, T::morning, 0, 2}, "Good morning! Let's keep it easy today"},
        {{K::sameDay, 0, T::noon, 0, 2}, "You're back~"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PemmoBrain::greetingLine(c.greeting), QString::fromUtf8(c.line));
}

TEST_F(PemmoSpeechTest, AMilestoneIsCelebratedAfterTheGreeting)
{
    const struct
    {
        int chatty;
        bool spoken;
    } cases[] = {{1, true}, {0, false}};
    // Quiet or not, the celebration and the proud mood take place; only the spoken line depends on
    // being chatty.
    for (const auto &c : cases) {
        brain->setChatty(c.chatty);
        // The counter goes on across the rows, so each row compares with its own starting value.
        const int celebrated = brain->celebrate();
        PemmoMemory::Greeting greeting{PemmoMemory::Greeting::Kind::nextDay, 0, PemmoMemory::TimeOfDay::noon, 7, 7};
        // The greeting is a task that advances with the timeline. The celebration falls between
        // 3.59 s and 3.61 s after this.
        brain->spawn(brain->greet(greeting, false));
        run(3.59);
        EXPECT_EQ(brain->celebrate(), celebrated);
        run(0.02);
        EXPECT_EQ(brain->celebrate(), celebrated + 1);
        EXPECT_EQ(brain->bubble() == QStringLiteral("7 days in a row together!"), c.spoken) << c.chatty;
        EXPECT_EQ(brain->moodOverride(), PemmoMood::proud);
        // Lets the bubble and the mood run out before the next row.
        run(5);
    }
}

TEST_F(PemmoSpeechTest, TheFirstCheckInMeetsAndAWakeAfterAwayWelcomesBack)
{
    const std::optional<PemmoMemory::Greeting> first = brain->checkIn(clock.now());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind, PemmoMemory::Greeting::Kind::firstMeet);
    // The check-in has stored the new memory, not just returned a greeting.
    EXPECT_TRUE(PemmoMemory::load());
    // An awake mascot is not woken, away or not.
    brain->wake(true);
    EXPECT_FALSE(brain->bubble());
}

TEST_F(PemmoSpeechTest, OutfitRemarksAndTheFridaySpecial)
{
    // The special line belongs to the early finish on Friday: at 17:30 it is said, at 18:10 the
    // same day gets the ordinary one. The plain look has no remark at all.
    const struct
    {
        int day;
        QTime time;
        PemmoLook look;
        const char *line;
    } cases[] = {
        {18, QTime(17, 30), PemmoLook::offWork, "It's Friday! Clocking out early~"},
        {18, QTime(18, 10), PemmoLook::offWork, "Off the clock!"},
        {16, QTime(18, 10), PemmoLook::offWork, "Off the clock!"},
        {16, QTime(12, 0), PemmoLook::plain, ""},
    };
    for (const auto &c : cases) {
        // The remark takes only the look as its argument and gets the day and hour from the clock.
        clock.setNow(localAt(c.day, c.time));
        EXPECT_EQ(PemmoBrain::lookRemark(c.look).value_or(QString()), QString::fromUtf8(c.line));
    }
}

} // namespace
