#include "platform/system/SystemLocale.h"
#include "foundation/Defaults.h"
#include "foundation/Lang.h"

#include <QByteArray>
#include <array>
#include <optional>

#include <gtest/gtest.h>

namespace {

constexpr std::array<const char *, 4> kVariables = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

struct LocaleCase
{
    const char *name;
    // Values in the order of kVariables; nullptr: unset.
    std::array<const char *, 4> values;
    QStringList preferred;
    // What the language rule makes of it with the setting left at "system".
    bool english;
};

void PrintTo(const LocaleCase &c, std::ostream *os)
{
    *os << c.name;
}

class SystemLocaleTest : public ::testing::TestWithParam<LocaleCase>
{
protected:
    void SetUp() override
    {
        platform::clearPreferredLanguagesOverride();
        Defaults::useMemoryBackend();
        for (std::size_t i = 0; i < kVariables.size(); ++i)
            if (qEnvironmentVariableIsSet(kVariables[i]))
                m_saved[i] = qgetenv(kVariables[i]);
    }
    void TearDown() override
    {
        for (std::size_t i = 0; i < kVariables.size(); ++i) {
            if (m_saved[i])
                qputenv(kVariables[i], *m_saved[i]);
            else
                qunsetenv(kVariables[i]);
        }
    }

    std::array<std::optional<QByteArray>, 4> m_saved;
};

TEST_P(SystemLocaleTest, ReadsTheLocaleVariables)
{
    const LocaleCase &c = GetParam();
    for (std::size_t i = 0; i < kVariables.size(); ++i) {
        if (c.values[i])
            qputenv(kVariables[i], c.values[i]);
        else
            qunsetenv(kVariables[i]);
    }
    EXPECT_EQ(platform::preferredLanguages(), c.preferred);
    EXPECT_EQ(Lang::isEnglish(), c.english);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, SystemLocaleTest,
    ::testing::Values(
        // The C and POSIX locales show untranslated, English messages.
        LocaleCase{"C", {nullptr, nullptr, nullptr, "C"}, {"en"}, true},
        LocaleCase{"CUtf8", {nullptr, nullptr, nullptr, "C.UTF-8"}, {"en"}, true},
        LocaleCase{"Posix", {nullptr, nullptr, nullptr, "POSIX"}, {"en"}, true},
        LocaleCase{"EnUs", {nullptr, nullptr, nullptr, "en_US.UTF-8"}, {"en-US"}, true},
        LocaleCase{"ZhCn", {nullptr, nullptr, nullptr, "zh_CN.UTF-8"}, {"zh-CN"}, false},
        LocaleCase{"ZhTwModifier", {nullptr, nullptr, nullptr, "zh_TW.UTF-8@radical"}, {"zh-TW"}, false},
        // LC_ALL over LC_MESSAGES over LANG; an empty variable names nothing.
        LocaleCase{"AllOverLang", {nullptr, "C.UTF-8", nullptr, "zh_CN.UTF-8"}, {"en"}, true},
        LocaleCase{"MessagesOverLang", {nullptr, nullptr, "zh_CN.UTF-8", "C.UTF-8"}, {"zh-CN"}, false},
        LocaleCase{"EmptyAll", {nullptr, "", nullptr, "zh_CN.UTF-8"}, {"zh-CN"}, false},
        // LANGUAGE is an ordered list and comes first; empty items are skipped.
        LocaleCase{"LanguageList", {"en_GB:zh_CN", nullptr, nullptr, "zh_CN.UTF-8"}, {"en-GB", "zh-CN"}, true},
        LocaleCase{"LanguageOverC", {"zh_CN:en", nullptr, nullptr, "C.UTF-8"}, {"zh-CN", "en"}, false},
        LocaleCase{"LanguageWithC", {"C", nullptr, nullptr, "zh_CN.UTF-8"}, {"en"}, true},
        LocaleCase{"EmptyLanguageItems", {"::", nullptr, nullptr, "zh_CN.UTF-8"}, {"zh-CN"}, false},
        // Nothing set: no preferred language, which the rule reads as Chinese.
        LocaleCase{"NothingSet", {nullptr, nullptr, nullptr, nullptr}, {}, false}),
    [](const ::testing::TestParamInfo<LocaleCase> &info) { return std::string(info.param.name); });

} // namespace
