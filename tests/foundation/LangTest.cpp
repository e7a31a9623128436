#include "foundation/Defaults.h"
#include "foundation/Lang.h"
#include "platform/SystemLocale.h"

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
                                           LangCase{nullptr, {"en-GB", "zh-Hans"}, true},
                                           LangCase{nullptr, {}, false},
                                           LangCase{"EN", {"zh-Hans-CN"}, false},
                                           LangCase{"system", {"en-US"}, true},
                                           LangCase{"zh", {"en-US"}, false},
                                           LangCase{"en", {"zh-Hans"}, true},
                                           LangCase{" en", {"zh-Hans"}, false},
                                           LangCase{nullptr, {"yue-Hant-HK"}, true}));

TEST(SystemLocaleTest, ReadsLocaleVariables)
{
    platform::clearPreferredLanguagesOverride();
    const QByteArray language = qgetenv("LANGUAGE"), lang = qgetenv("LANG"), all = qgetenv("LC_ALL"),
                     messages = qgetenv("LC_MESSAGES");
    qunsetenv("LANGUAGE");
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qputenv("LANG", "zh_CN.UTF-8");
    EXPECT_EQ(platform::preferredLanguages(), QStringList{"zh-CN"});
    qputenv("LANG", "C");
    EXPECT_TRUE(platform::preferredLanguages().isEmpty());
    qputenv("LANGUAGE", "en_GB:zh_CN");
    EXPECT_EQ(platform::preferredLanguages(), (QStringList{"en-GB", "zh-CN"}));
    qputenv("LANGUAGE", language);
    qputenv("LANG", lang);
    qputenv("LC_ALL", all);
    qputenv("LC_MESSAGES", messages);
}
