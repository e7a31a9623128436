#include "PrivateDesktop.h"
#include "platform/windows/X11PointerSource.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr xcb_keycode_t kEscapeKeycode = 9; // Xvfb's default keyboard map

TEST(PointerSourceTest, AnEscapeReadOffTheSocketWithAPointerReplyIsStillReported)
{
    PrivateDesktop desktop;
    if (desktop.display().isEmpty())
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    const QByteArray previousDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", desktop.display().toLocal8Bit());
    const std::unique_ptr<X11PointerSource> pointer(X11PointerSource::connectToServer());
    qputenv("DISPLAY", previousDisplay);
    ASSERT_NE(pointer, nullptr);
    pointer->setWatching(true);
    // A round trip: the server has taken the selection of raw events.
    EXPECT_EQ(pointer->position(), QPointF(320, 240));
    QCoreApplication::processEvents();
    QSignalSpy escapes(pointer.get(), &PointerSource::escapePressed);

    // The key's raw event reaches the source's socket before the event loop
    // looks; the pointer query's reply behind it takes both off the socket.
    desktop.pressKey(kEscapeKeycode);
    pointer->position();
    EXPECT_TRUE(escapes.wait(5000)) << "the Escape waited in the connection's queue";

    // Without a reply in between, the socket announces it as before.
    desktop.pressKey(kEscapeKeycode);
    EXPECT_TRUE(escapes.wait(5000));
    EXPECT_EQ(escapes.count(), 2);
}

} // namespace
