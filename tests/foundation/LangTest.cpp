#include "foundation/Lang.h"
#include "foundation/Defaults.h"
#include "platform/system/SystemLocale.h"

#include <gtest/gtest.h>

struct LangCase
{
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

INSTANTIATE_TEST_SUITE_P(Cases, LangRuleTest,
                         ::testing::Values(LangCase{nullptr, {"zh-Hant-TW", "en"}, false},
                                           LangCase{nullptr, {"en-GB", "zh-Hans"}, true}, LangCase{nullptr, {}, false},
                                           LangCase{"EN", {"zh-Hans-CN"}, false}, LangCase{"system", {"en-US"}, true},
                                           LangCase{"zh", {"en-US"}, false}, LangCase{"en", {"zh-Hans"}, true},
                                           LangCase{" en", {"zh-Hans"}, false},
                                           LangCase{nullptr, {"yue-Hant-HK"}, true}));
