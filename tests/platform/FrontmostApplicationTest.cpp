/*
 * Checks how the active window of an X server becomes an application id and a pair of signals.
 * PrivateDesktop supplies the display, and the test switches the active window on it, waiting on
 * signal spies because changes arrive through the event loop. A switch must announce the
 * application that left as well as the one that came.
 */
#include "platform/windows/FrontmostApplication.h"
#include "PrivateDesktop.h"
#include "platform/windows/X11FrontmostApplication.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(FrontmostApplicationTest, FollowsTheActiveWindowOfAnXServer)
{
    PrivateDesktop desktop;
    if (desktop.display().isEmpty())
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    platform::X11FrontmostApplication front(desktop.display());
    EXPECT_TRUE(front.bundleId().isEmpty()) << "no window manager, nothing in front";
    QSignalSpy activated(&front, &platform::FrontmostApplication::activated);
    QSignalSpy deactivated(&front, &platform::FrontmostApplication::deactivated);

    desktop.activate("kitty");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !activated.isEmpty(); }, 30000));
    EXPECT_EQ(front.bundleId(), QStringLiteral("net.kovidgoyal.kitty"));

    desktop.activate("firefox");
    ASSERT_TRUE(QTest::qWaitFor([&] { return activated.size() == 2; }, 30000));
    EXPECT_EQ(front.bundleId(), QStringLiteral("firefox"));
    // One only: with nothing in front before kitty, its arrival had nobody to deactivate.
    ASSERT_EQ(deactivated.size(), 1);
    EXPECT_EQ(deactivated.first().first().toString(), QStringLiteral("net.kovidgoyal.kitty"));

    // The active window is gone though the root still names it: nothing is
    // in front any more.
    desktop.destroyActive();
    ASSERT_TRUE(QTest::qWaitFor([&] { return deactivated.size() == 2; }, 30000));
    EXPECT_EQ(deactivated.last().first().toString(), QStringLiteral("firefox"));
    EXPECT_TRUE(front.bundleId().isEmpty());
    // Still 2: losing the window activates nothing.
    EXPECT_EQ(activated.size(), 2);
}

TEST(FrontmostApplicationTest, WithoutAnXServerNothingIsInFront)
{
    // No server is expected on this display; the object must still be usable and answer empty.
    platform::X11FrontmostApplication front(QStringLiteral(":4093"));
    EXPECT_TRUE(front.bundleId().isEmpty());
}

} // namespace
