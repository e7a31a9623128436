#include "notch/NotchCommands.h"
#include "foundation/CommandRegistry.h"
#include "foundation/Defaults.h"
#include "foundation/Toast.h"
#include "support/TempHome.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

// The panel's commands while it cannot open: each one tells why, in the
// language of the moment, and names the setting to change; with the notch
// switched on and safe mode off there is nothing of the user's to name.
TEST(NotchCommandsTest, APanelThatCannotOpenSaysWhichSettingHoldsIt)
{
    TempHome home;
    Defaults::useMemoryBackend();
    QList<Toast> shown;
    CommandRegistry registry;
    registerNotchCommands(registry, [&shown](const Toast &toast) { shown.append(toast); });

    struct Case
    {
        const char *name;
        bool notchEnabled;
        bool safeMode;
        const char *language;
        QString title; // empty: no message
        QString detail;
    };
    const Case cases[] = {
        {"notch off", false, false, "en", "The notch panel is off", "Turn it on in Settings › Menu Bar & Notch"},
        {"notch off, Chinese", false, false, "zh", "刘海面板已关闭", "可在「设置 › 菜单栏与刘海」里打开"},
        {"safe mode", true, true, "en", "Safe mode has paused the notch panel",
         "Turn safe mode off in Settings › Advanced"},
        {"safe mode, Chinese", true, true, "zh", "安全模式暂停了刘海面板", "可在「设置 › 高级」里关闭安全模式"},
        {"both", false, true, "en", "The notch panel is off", "Turn it on in Settings › Menu Bar & Notch"},
    };
    for (const Case &c : cases) {
        Defaults &defaults = Defaults::shared();
        defaults.setValue(QStringLiteral("notchEnabled"), c.notchEnabled);
        defaults.setValue(QStringLiteral("safeMode"), c.safeMode);
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(c.language));
        for (const char *command : {"notch.toggle", "a.notch", "a.shelf"}) {
            SCOPED_TRACE(std::string(c.name) + " / " + command);
            shown.clear();
            EXPECT_TRUE(registry.run(QString::fromLatin1(command)));
            ASSERT_EQ(shown.size(), 1);
            const auto [title, detail] = shown.first().shownTexts();
            EXPECT_EQ(title, c.title);
            EXPECT_EQ(detail, c.detail);
        }
    }

    // Switched on, outside safe mode: the panel's own rules decide, unspoken.
    Defaults::shared().setValue(QStringLiteral("notchEnabled"), true);
    Defaults::shared().setValue(QStringLiteral("safeMode"), false);
    shown.clear();
    registry.run(QStringLiteral("a.notch"));
    EXPECT_TRUE(shown.isEmpty());
    Defaults::useMemoryBackend();
}

} // namespace
