/*
 * Compares the mascot's card and menu texts with their exact wording in English and Chinese. Each
 * text is built from a stage, a look or a few numbers plus the language stored in the defaults, so
 * speak() has to run before the texts it is meant for.
 */
#include "mascot/PemmoTexts.h"
#include "foundation/Defaults.h"

#include <gtest/gtest.h>

namespace {

void speak(const char *language)
{
    Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
}

TEST(PemmoTextsTest, GrowthTowardTheNextStage)
{
    // The next stages begin at 30, 100 and 250 points, and the bar starts from zero at each stage.
    // Unmolding with 120 therefore shows 120 - 100 = 20 on the bar and 250 - 120 = 130 to go.
    // Fully grown has no next stage and shows an empty bar.
    const struct
    {
        const char *language;
        PemmoStage stage;
        long long affinity;
        double bar;
        const char *card;
    } rows[] = {
        {"en", PemmoStage::liquid, 0, 0, "Affinity 0 · 30 more to become Cup Pemmo"},
        {"en", PemmoStage::liquid, 29, 29, "Affinity 29 · 1 more to become Cup Pemmo"},
        {"en", PemmoStage::liquid, 12, 12, "Affinity 12 · 18 more to become Cup Pemmo"},
        {"zh", PemmoStage::liquid, 12, 12, "亲密度 12 · 再 18 点长成「杯装小Pemmo」"},
        // A growth not yet taken: the bar is full and one point is left.
        {"en", PemmoStage::cup, 140, 70, "Affinity 140 · 1 more to become Unmolding"},
        {"en", PemmoStage::unmolding, 120, 20, "Affinity 120 · 130 more to become Pemmo"},
        {"en", PemmoStage::done, 300, 0, "Affinity 300 · all grown up"},
        {"zh", PemmoStage::done, 300, 0, "亲密度 300 · 已经长大啦"},
    };
    for (const auto &row : rows) {
        speak(row.language);
        EXPECT_EQ(PemmoTexts::affinityLine(row.stage, row.affinity), QString::fromUtf8(row.card));
        EXPECT_EQ(PemmoTexts::progressValue(row.stage, row.affinity), row.bar) << row.card;
    }
    // The length of the cup stage, 100 - 30, which is also where the bar stopped for 140 points.
    EXPECT_EQ(PemmoTexts::progressTotal(PemmoStage::cup), 70);
}

TEST(PemmoTextsTest, MenuLines)
{
    speak("en");
    EXPECT_EQ(PemmoTexts::growthLine(PemmoStage::liquid, 12, true), QStringLiteral("18 more to become Cup Pemmo"));
    // With the last argument false there is no line at all, rather than an empty one.
    EXPECT_EQ(PemmoTexts::growthLine(PemmoStage::liquid, 12, false), std::nullopt);
    EXPECT_EQ(PemmoTexts::growthLine(PemmoStage::done, 300, true), QStringLiteral("All grown up"));
    EXPECT_EQ(PemmoTexts::nowWithSchedule(PemmoLook::sleep), QStringLiteral("Now: Bedtime (23:00–6:00)"));
    // The first meeting keeps the plural.
    EXPECT_EQ(PemmoTexts::daysLine(1, 1), QStringLiteral("1 day together · 1 in a row"));
    EXPECT_EQ(PemmoTexts::flavorsButton(0), QStringLiteral("Flavors 0/19"));
    EXPECT_EQ(PemmoTexts::findItIn(QStringLiteral("Chat Files")), QStringLiteral("Find it in Chat Files"));
    // The texts follow the language at each call, so switching within a test takes effect at once.
    speak("zh");
    // At 99 points exactly one is missing to the 100 where the cup stage ends.
    EXPECT_EQ(PemmoTexts::growthLine(PemmoStage::cup, 99, true), QStringLiteral("再 1 点亲密度长成「正在脱模」"));
    EXPECT_EQ(PemmoTexts::nowWithSchedule(PemmoLook::offWork),
              QStringLiteral("现在：下班啦（18–23 点（周五 17 点起））"));
    EXPECT_EQ(PemmoTexts::daysLine(3, 2), QStringLiteral("认识 3 天 · 连续 2 天"));
    EXPECT_EQ(PemmoTexts::flavorsButton(19), QStringLiteral("图鉴 19/19"));
    EXPECT_EQ(PemmoTexts::findItIn(QStringLiteral("聊天文件")), QStringLiteral("去「聊天文件」找找"));
}

} // namespace
