/*
 * Tests how the interface language is chosen from the "language" setting and the system's
 * preferred languages, and how counted phrases pick singular or plural. Both inputs are
 * process-wide, so they are put back after use.
 */
#include "foundation/Lang.h"
#include "foundation/Defaults.h"
#include "platform/system/SystemLocale.h"

#include <gtest/gtest.h>

struct LangCase
{
    // A null pointer leaves the key unset, which differs from storing an empty string.
    const char *setting; // nullptr: unset
    QStringList preferred;
    bool english;
};

class LangRuleTest : public ::testing::TestWithParam<LangCase>
{
protected:
    void TearDown() override
    {
        platform::clearPreferredLanguagesOverride();
        Defaults::useMemoryBackend();
    }
};

TEST_P(LangRuleTest, PicksByTheRule)
{
    const LangCase &c = GetParam();
    Defaults::useMemoryBackend();
    if (c.setting)
        Defaults::shared().setValue("language", QString::fromUtf8(c.setting));
    platform::setPreferredLanguagesOverride(c.preferred);
    EXPECT_EQ(Lang::isEnglish(), c.english);
    EXPECT_EQ(Lang::pick("中", "en"), c.english ? QStringLiteral("en") : QStringLiteral("中"));
}

// An exact "en" or "zh" overrides the system list. With no setting or "system", the first
// preferred language decides: Chinese gives Chinese, others English, so "yue-Hant-HK" counts as
// English. An empty list gives Chinese. "EN" and " en" are not accepted as English.
INSTANTIATE_TEST_SUITE_P(Cases, LangRuleTest,
                         ::testing::Values(LangCase{nullptr, {"zh-Hant-TW", "en"}, false},
                                           LangCase{nullptr, {"en-GB", "zh-Hans"}, true}, LangCase{nullptr, {}, false},
                                           LangCase{"EN", {"zh-Hans-CN"}, false}, LangCase{"system", {"en-US"}, true},
                                           LangCase{"zh", {"en-US"}, false}, LangCase{"en", {"zh-Hans"}, true},
                                           LangCase{" en", {"zh-Hans"}, false},
                                           LangCase{nullptr, {"yue-Hant-HK"}, true}));

TEST(LangCounted, EnglishTakesTheSingularForOneOnly)
{
    Defaults::useMemoryBackend();
    const struct
    {
        const char *language;
        qint64 n;
        const char *text;
    } cases[] = {
        {"en", 0, "0 items left"},   {"en", 1, "1 item left"}, {"en", 2, "2 items left"},
        {"en", -1, "-1 items left"}, {"zh", 1, "剩 1 项"},     {"zh", 3, "剩 3 项"},
    };
    // In English, 0 and -1 take the plural form; Chinese has one form for all counts here.
    for (const auto &c : cases) {
        Defaults::shared().setValue("language", QString::fromUtf8(c.language));
        EXPECT_EQ(Lang::counted(c.n, "剩 %1 项", "%1 item left", "%1 items left"), QString::fromUtf8(c.text))
            << c.language << " " << c.n;
    }
    // A second number is left to the caller.
    Defaults::shared().setValue("language", QStringLiteral("en"));
    // Only %1 is filled by the call, leaving "1 file · %2" for arg() to complete.
    EXPECT_EQ(Lang::counted(1, "%1 个 · %2", "%1 file · %2", "%1 files · %2").arg(QStringLiteral("3 MB")),
              QStringLiteral("1 file · 3 MB"));
    Defaults::useMemoryBackend();
}
