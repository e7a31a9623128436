/*
 * Drives the shared LangBridge through its own setter and then through a direct write to Defaults,
 * and checks after each that the store, the change signal and the getters agree.
 */
#include "design/LangBridge.h"
#include "foundation/Defaults.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

// The language setting is stored, announced and read back from the store,
// whoever writes it.
TEST(LangBridgeTest, LanguageIsStoredAndPublished)
{
    LangBridge &bridge = *LangBridge::shared();
    Defaults::shared().remove(QStringLiteral("language"));
    EXPECT_EQ(bridge.language(), QStringLiteral("system"));

    QSignalSpy changed(&bridge, &LangBridge::languageChanged);
    bridge.setLanguage(QStringLiteral("en"));
    EXPECT_EQ(Defaults::shared().stringValue(QStringLiteral("language")), QStringLiteral("en"));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_TRUE(bridge.english());

    // This write goes round setLanguage, so the second signal shows that the bridge follows the
    // store itself.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(bridge.language(), QStringLiteral("zh"));
    EXPECT_EQ(bridge.localeName(), QStringLiteral("zh_CN"));
    Defaults::shared().remove(QStringLiteral("language"));
}
