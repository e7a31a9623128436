/*
 * Checks how a section's state follows Navigation, the settings and the uninstaller. SectionState
 * holds the section it is given, while the chosen child lives in the shared Navigation and the
 * language and simple mode in Defaults, so a change there must come back as a signal. Because
 * those objects are shared by the process, each test starts from cleared tabs and a fresh memory
 * backend and leaves them so.
 */
#include "app/SectionState.h"
#include "app/Navigation.h"
#include "apps/AppsPages.h"
#include "apps/UninstallerModel.h"
#include "foundation/Defaults.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// English texts, the full page lists and no remembered children.
class SectionStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        Navigation::shared().setTabs({});
    }
    void TearDown() override
    {
        Navigation::shared().setTabs({});
        Defaults::useMemoryBackend();
    }

    static QStringList tabIDs(const SectionState &state)
    {
        QStringList ids;
        for (const QVariant &tab : state.tabs())
            ids << tab.toMap().value(QStringLiteral("id")).toString();
        return ids;
    }
};

} // namespace

TEST_F(SectionStateTest, FollowsTheRememberedChildAndAnnouncesIt)
{
    SectionState state;
    state.setSection(QStringLiteral("clean"));
    EXPECT_EQ(state.child(), QStringLiteral("junk")); // the first child until one is chosen
    // The order matters as well as the content, since select() judges its direction by it.
    EXPECT_EQ(tabIDs(state), QStringList({"junk", "slimmer", "chatFiles", "photos", "privacy"}));
    const QVariantMap first = state.tabs().first().toMap();
    EXPECT_EQ(first.value(QStringLiteral("title")).toString(), Page(Page::junk).title());
    EXPECT_EQ(first.value(QStringLiteral("symbol")).toString(), Page(Page::junk).symbol());
    EXPECT_EQ(first.value(QStringLiteral("unreadCount")).toInt(), 0);

    QSignalSpy route(&state, &SectionState::routeChanged);
    QSignalSpy tabs(&state, &SectionState::tabsChanged);
    // The result tells the direction, not success: photos comes after junk and gives true, and the
    // way back to junk gives false although the choice is made.
    EXPECT_TRUE(state.select(QStringLiteral("photos"))); // a later tab slides in forward
    EXPECT_GE(route.count(), 1);
    EXPECT_EQ(state.child(), QStringLiteral("photos"));
    EXPECT_FALSE(state.select(QStringLiteral("junk")));
    EXPECT_EQ(Navigation::shared().tabs().value(Page::clean), Page::junk);

    // Language and simple mode change the tabs, not the route.
    route.clear();
    // The counts are cleared before each change, so a signal left from an earlier step cannot
    // satisfy the check.
    tabs.clear();
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    EXPECT_GE(tabs.count(), 1);
    // The expected title is asked of Page under the new language, so the test holds whatever the
    // wording is.
    EXPECT_EQ(state.tabs().first().toMap().value(QStringLiteral("title")).toString(), Page(Page::junk).title());
    tabs.clear();
    Defaults::shared().setValue(QStringLiteral("simpleMode"), true);
    EXPECT_GE(tabs.count(), 1);
    EXPECT_EQ(tabIDs(state), QStringList({"junk", "chatFiles", "photos"}));
    EXPECT_EQ(route.count(), 0);
}

TEST_F(SectionStateTest, HidesTheTabsWhileTheUninstallerRemoves)
{
    SectionState state;
    state.setSection(QStringLiteral("apps"));
    ASSERT_EQ(state.child(), QStringLiteral("uninstaller"));
    QSignalSpy route(&state, &SectionState::routeChanged);
    UninstallerModel &uninstaller = *AppsPages::shared().uninstaller();
    // The phase is set by hand, so nothing is removed; the state has only to react to the change.
    uninstaller.setPhase(UninstallerModel::Phase::removing);
    EXPECT_TRUE(state.tabsHidden());
    EXPECT_GE(route.count(), 1);
    // Going back to idle shows that the tabs return, and leaves the shared uninstaller ready for
    // later tests.
    uninstaller.setPhase(UninstallerModel::Phase::idle);
    EXPECT_FALSE(state.tabsHidden());
}
