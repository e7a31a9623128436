/*
 * Checks NotchState without a view: where it starts, what it stores, which signals it sends and
 * how large a panel it asks for. The page and the layout pass through the persistent settings, so
 * the tests write a setting first and build a new state afterwards. Signal counts tell a real
 * change from a write of the value already held.
 */
#include "notch/NotchState.h"
#include "foundation/Defaults.h"
#include "notch/NotchSettings.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class NotchStateTest : public ::testing::Test
{
protected:
    TempHome home;
};

TEST_F(NotchStateTest, StartsOnTheStoredPageOrHome)
{
    struct Case
    {
        std::optional<QString> stored;
        NotchPage page;
    };
    // "widgets" names no page, so a stored value that cannot be matched falls back to home just as
    // a missing one does.
    for (const Case &c : {Case{QStringLiteral("music"), NotchPage::music},
                          Case{QStringLiteral("widgets"), NotchPage::home}, Case{std::nullopt, NotchPage::home}}) {
        if (c.stored)
            NotchSettings::notchLastPage.set(*c.stored);
        else
            Defaults::shared().remove(NotchSettings::notchLastPage.key());
        // Made inside the loop because the stored page is read when the state is built.
        NotchState state;
        EXPECT_EQ(state.page(), c.page) << c.stored.value_or(QStringLiteral("missing")).toStdString();
    }
}

TEST_F(NotchStateTest, PageChangesSetTheDirectionAndAreStored)
{
    struct Case
    {
        NotchPage from;
        NotchPage to;
        bool forward;
        int announced;
    };
    for (const Case &c :
         {Case{NotchPage::tools, NotchPage::home, false, 1}, Case{NotchPage::home, NotchPage::tools, true, 1},
          Case{NotchPage::shelf, NotchPage::shelf, true, 0}}) {
        // The steps before the spy fix the direction beforehand. For shelf to shelf, home to shelf
        // leaves it forward, and the equal write must keep that and announce nothing. For home to
        // tools, system to home leaves it backward, so the true that follows comes from the step
        // under test.
        NotchState state;
        state.setPage(NotchPage::system);
        state.setPage(NotchPage::home);
        state.setPage(c.from);
        QSignalSpy pages(&state, &NotchState::pageChanged);
        state.setPage(c.to);
        EXPECT_EQ(state.forward(), c.forward) << NotchPages::name(c.to).toStdString();
        EXPECT_EQ(pages.count(), c.announced);
        EXPECT_EQ(NotchSettings::notchLastPage.get(), NotchPages::name(c.to));
    }
}

TEST_F(NotchStateTest, EqualWritesAnnounceNothing)
{
    NotchState state;
    QSignalSpy messages(&state, &NotchState::messageChanged);
    QSignalSpy sizes(&state, &NotchState::notchSizeChanged);
    Toast toast;
    state.setMessage(toast);
    state.setMessage(toast);
    state.setMessage(Toast{});
    // The first and third writes count. A fresh Toast{} differs from the earlier one although both
    // have default contents, so a repeated message is still announced as new.
    EXPECT_EQ(messages.count(), 2);
    // 180 × 32 is the size a new state already has.
    state.setNotchSize(QSizeF(180, 32));
    EXPECT_EQ(sizes.count(), 0);
}

TEST_F(NotchStateTest, PanelSizeFollowsLayoutPreviewAndHousing)
{
    struct Case
    {
        bool classic;
        bool preview;
        NotchPage page;
        QSizeF size;
    };
    // The standard layout is 560 wide and the classic one 500. In the last case 222 is the notch's
    // default height of 32 plus 190 for the page.
    for (const Case &c :
         {Case{true, true, NotchPage::shelf, QSizeF(500, 306)}, Case{true, false, NotchPage::home, QSizeF(500, 238)},
          Case{false, true, NotchPage::home, QSizeF(560, 164)},
          Case{false, false, NotchPage::shelf, QSizeF(560, 222)}}) {
        NotchSettings::notchClassicLayout.set(c.classic);
        NotchState state;
        state.setPreview(c.preview);
        // A new state starts on the page the previous case stored, so the page is set for every
        // case.
        state.setPage(c.page);
        EXPECT_EQ(state.panelSize(), c.size) << c.classic << c.preview;
    }
}

} // namespace
