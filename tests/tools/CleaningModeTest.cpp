/*
 * Tests cleaning mode from start to finish: the windows over the screens, the countdown, the
 * keyboard lock and the ways a run ends. The fixture's tests use a manual clock and a fake
 * keyboard, so three minutes pass at once and a refused grab is a flag. The last test instead
 * starts a private X server and types real keys at a second client, to see whether the lock holds
 * them back. It is skipped where the server or the typing tool cannot be had.
 */
#include "tools/CleaningMode.h"
#include "foundation/Clock.h"
#include "foundation/ClockTimer.h"
#include "foundation/Defaults.h"
#include "platform/windows/X11KeyboardGrab.h"
#include "support/FakeKeyboardGrab.h"
#include "support/FeedbackSpy.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "tools/QuickToolsModel.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

// Empty when the window has no such item, so a comparison fails with a readable message instead of
// a crash.
QString shownLine(QQuickWindow *window)
{
    QQuickItem *line = SceneItems::named(window->contentItem(), QStringLiteral("cleaningLine"));
    return line ? line->property("text").toString() : QString();
}

class CleaningModeTest : public ::testing::Test
{
protected:
    // The body runs after the members are made, so mode already exists when the manual clock goes
    // in.
    CleaningModeTest()
    {
        Clock::install(&clock);
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    }
    // Runs before the members are destroyed, so the installed clock never points at a dead one.
    ~CleaningModeTest() override { Clock::install(nullptr); }

    // Moves the clock and then makes each timer below mode look at it, so a run advances without
    // real waiting. Advancing the clock alone leaves the timers unchecked, which the late-timer
    // case below relies on.
    void pass(qint64 ms)
    {
        clock.advance(ms);
        for (ClockTimer *timer : mode.findChildren<ClockTimer *>())
            timer->check();
    }

    // Members are destroyed in reverse order: the spy goes before the mode it watches, and the
    // clock and the fake keyboard outlive the mode.
    ManualClock clock;
    FakeKeyboardGrab keyboard;
    QmlWarnings warnings;
    CleaningMode mode;
    FeedbackSpy messages{&mode, Feedback::Kind::toast};
};

} // namespace

TEST_F(CleaningModeTest, ARunCoversTheScreensForItsTimeAndNeverCountsBelowZero)
{
    QuickToolsModel tools(mode);
    tools.toggle(QuickTool::cleanScreen);
    ASSERT_TRUE(mode.active());
    EXPECT_TRUE(mode.screenMode());
    EXPECT_TRUE(mode.keyboardLocked());
    ASSERT_EQ(mode.windows().size(), QGuiApplication::screens().size());
    QQuickWindow *window = mode.windows().first();
    EXPECT_EQ(window->geometry(), QGuiApplication::screens().first()->geometry());
    EXPECT_TRUE(window->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(shownLine(window), QStringLiteral("Keyboard is locked too. Double-click anywhere to finish"));

    // The keyboard tool meanwhile stacks nothing.
    tools.toggle(QuickTool::cleanKeyboard);
    EXPECT_TRUE(mode.screenMode());
    // Still the one grab from the start of the run.
    EXPECT_EQ(keyboard.grabs, 1);

    struct Step
    {
        qint64 ms;
        int remaining;
        bool active;
    };
    // Times add up over a run of 180 seconds, and a started second counts whole. After 999 ms
    // 179.001 s are left, shown as 180; at 1000 ms it is 179; at 179000 and 179999 ms it is 1; at
    // 180000 ms the run is over. The last remaining value is not compared, as the run is no longer
    // active.
    const Step steps[] = {{999, 180, true}, {1, 179, true}, {178000, 1, true}, {999, 1, true}, {1, 0, false}};
    for (const Step &step : steps) {
        pass(step.ms);
        EXPECT_EQ(mode.active(), step.active) << clock.monotonicMs();
        if (step.active) {
            EXPECT_EQ(mode.remainingSeconds(), step.remaining) << clock.monotonicMs();
        }
    }
    EXPECT_TRUE(mode.windows().isEmpty());
    EXPECT_FALSE(keyboard.isHeld());
    EXPECT_EQ(keyboard.releases, 1);

    // A run whose timer is late (the machine slept) still shows no negative count.
    mode.start(false);
    // Not pass(): no timer is checked, so the run stays active one second past its end, where 180
    // - 181 would give -1.
    clock.advance(181000);
    EXPECT_EQ(mode.remainingSeconds(), 0);
    QQuickItem *countdown =
        SceneItems::named(mode.windows().first()->contentItem(), QStringLiteral("cleaningCountdown"));
    ASSERT_NE(countdown, nullptr);
    // No timer has announced the change, so the signal is sent by hand to make the label read the
    // count again.
    emit mode.remainingChanged();
    EXPECT_EQ(countdown->property("text").toString(), QStringLiteral("Ends automatically in 0s"));
    mode.stop();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// Keyboard mode has no purpose without the grab, so a refusal ends it with one message and no
// window. Screen mode goes on without the lock, and its line no longer claims that the keyboard is
// locked.
TEST_F(CleaningModeTest, WithoutTheKeyboardOnlyTheScreenModeStarts)
{
    keyboard.refuse = true;
    mode.start(false);
    EXPECT_FALSE(mode.active());
    EXPECT_TRUE(mode.windows().isEmpty());
    ASSERT_EQ(messages.size(), 1);
    const Toast toast = messages.first().first().value<Toast>();
    EXPECT_EQ(toast.shownTexts(), (std::pair<QString, QString>{QStringLiteral("Accessibility permission needed"),
                                                               QStringLiteral("Turn on Pemmo in the settings that "
                                                                              "opened, then try again")}));

    mode.start(true);
    ASSERT_TRUE(mode.active());
    EXPECT_FALSE(mode.keyboardLocked());
    EXPECT_EQ(shownLine(mode.windows().first()), QStringLiteral("Double-click anywhere to finish"));
    mode.stop();
    // The grab was refused both times, so there was nothing to release.
    EXPECT_EQ(keyboard.releases, 0);
}

TEST_F(CleaningModeTest, ADoubleClickOrFinishEndsTheRunAndGivesTheKeyboardBack)
{
    // Both ways use the same mode object, so the second pass also shows that a run can start again
    // after one has ended.
    for (const bool byFinish : {false, true}) {
        SCOPED_TRACE(byFinish ? "Finish" : "double click");
        mode.start(false);
        ASSERT_TRUE(mode.active());
        // Ending the run may delete the window, which makes this pointer null; the check below
        // accepts a deleted window or a hidden one.
        const QPointer<QQuickWindow> window = mode.windows().first();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        if (byFinish) {
            SceneItems::click(window, window->contentItem(), QStringLiteral("cleaningFinish"));
        } else {
            // Away from the card, near a corner.
            QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(20, 20));
        }
        EXPECT_FALSE(mode.active());
        EXPECT_FALSE(keyboard.isHeld());
        EXPECT_TRUE(!window || !window->isVisible());
        EXPECT_TRUE(mode.windows().isEmpty());
    }
}

TEST_F(CleaningModeTest, ScreenModeHidesThePointerUntilItMoves)
{
    for (const bool screen : {true, false}) {
        SCOPED_TRACE(screen ? "screen mode" : "keyboard mode");
        mode.start(screen);
        QQuickWindow *window = mode.windows().first();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QQuickItem *surface = SceneItems::named(window->contentItem(), QStringLiteral("cleaningSurface"));
        ASSERT_NE(surface, nullptr);
        // Read anew at each call, since the shape changes as the pointer moves.
        const auto shape = [surface] { return surface->property("cursorShape").value<Qt::CursorShape>(); };
        // Where the pointer already is when the window comes up.
        QTest::mouseMove(window, QPoint(50, 50));
        // The first position only tells the surface where the pointer is and must not count as a
        // move; the step from (50, 50) to (70, 60) does.
        SceneItems::settle();
        EXPECT_EQ(shape(), screen ? Qt::BlankCursor : Qt::ArrowCursor);
        QTest::mouseMove(window, QPoint(70, 60));
        SceneItems::settle();
        EXPECT_EQ(shape(), Qt::ArrowCursor);
        mode.stop();
    }
}

// Saves a picture of each mode for a person to look at. The test itself checks that the pictures
// can be made and saved and that no QML warning came up.
TEST_F(CleaningModeTest, Pictures)
{
    Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
    const QString folder = SceneItems::screensDir(QStringLiteral("cleaning"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const bool screen : {true, false}) {
        mode.start(screen);
        QQuickWindow *window = mode.windows().first();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        SceneItems::settle();
        const QString name = folder + QLatin1String(screen ? "/screen.png" : "/keyboard.png");
        if (screen) {
            EXPECT_TRUE(window->grabWindow().save(name));
        } else {
            // Keyboard mode darkens the desktop below: its window has an
            // alpha channel. The offscreen platform draws windows opaque, so
            // the picture lays the darkening and the card over a light
            // desktop itself.
            EXPECT_EQ(window->requestedFormat().alphaBufferSize(), 8);
            // The grab finishes later, during rendering. The result is held here, and its image
            // stays null until then, so the wait below must come before the image is used.
            const QSharedPointer<QQuickItemGrabResult> card = window->contentItem()->grabToImage();
            ASSERT_TRUE(card);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !card->image().isNull(); }, 10000));
            QImage picture(window->size(), QImage::Format_RGB32);
            picture.fill(QColor(QStringLiteral("#e8e4dc")));
            QPainter painter(&picture);
            // The window's colour is blended over the light fill first and the card goes on top,
            // the order in which a desktop would show them.
            painter.fillRect(picture.rect(), window->color());
            painter.drawImage(0, 0, card->image());
            painter.end();
            EXPECT_TRUE(picture.save(name));
        }
        mode.stop();
    }
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

namespace {

// A private X server without a window manager, and a second program on it
// with a window that has the keyboard focus and counts the keys it gets.
class PrivateDesktop
{
public:
    // Any failure leaves m_display empty, which the test reads as a reason to skip. The connection
    // is made only once the server has written its display number.
    PrivateDesktop()
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty())
            return;
        // With -displayfd 1 the server picks a free display and writes its number to standard
        // output, so a line "99" becomes ":99" below and no fixed number can collide with a
        // running server.
        m_server.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
        if (!m_server.waitForReadyRead(10000))
            return;
        m_display = ":" + QString::fromLatin1(m_server.readLine()).trimmed();
        m_connection = xcb_connect(m_display.toLocal8Bit().constData(), nullptr);
        // xcb_connect() does not return null on failure; the error is asked for separately, and
        // even a failed connection has to be disconnected.
        if (xcb_connection_has_error(m_connection)) {
            xcb_disconnect(m_connection);
            m_connection = nullptr;
            m_display.clear();
            return;
        }
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        const uint32_t events = XCB_EVENT_MASK_KEY_PRESS;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        xcb_map_window(m_connection, m_window);
        // No window manager runs here to hand out the focus, so the window is given it directly.
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, m_window, XCB_CURRENT_TIME);
        // Sends the requests above and waits until the server has handled them, so keys typed next
        // find the window mapped and focused.
        roundTrip();
    }
    ~PrivateDesktop()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    QString display() const { return m_display; }

    // Types `keys` through the server's test extension, as a keyboard would,
    // and waits until the server has handled them.
    bool type(const char *keys)
    {
        QProcess xdotool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        xdotool.setProcessEnvironment(env);
        // Closing its display waits for the server to have handled every
        // request: the keys are delivered once it has ended.
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                                  QStringLiteral("0"), QString::fromLatin1(keys)});
        return xdotool.waitForFinished(30000) && xdotool.exitCode() == 0;
    }
    // The key presses the window got so far.
    int keyPresses()
    {
        // The server answers in order, so key events sent before this reply are already in the
        // local queue and the poll below finds them without waiting.
        roundTrip();
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            // The top bit only marks events sent by another client, so it is masked off before the
            // type is compared.
            if ((event->response_type & 0x7f) == XCB_KEY_PRESS)
                ++m_presses;
            std::free(event);
        }
        // A running total, not the number since the last call.
        return m_presses;
    }

private:
    // Asks for the focus only because that request has a reply: once it arrives, the server has
    // handled all earlier requests of this connection.
    void roundTrip() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    QProcess m_server;
    QString m_display;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = 0;
    int m_presses = 0;
};

} // namespace

// Runs the real grab against the private server. The count of keys at the other program tells the
// story: 1 before the run, still 1 after "abc" during it, and 4 after "xyz" once the double click
// has ended it.
TEST(CleaningModeOnAnXServerTest, KeysReachNobodyUntilTheDoubleClick)
{
    // Declared first and so destroyed last: the grabs below still have their server when they go.
    PrivateDesktop desktop;
    if (desktop.display().isEmpty())
        GTEST_SKIP() << "Xvfb or xdotool is not installed, or the server did not start";
    platform::X11KeyboardGrab grab(desktop.display());
    platform::KeyboardGrab::install(&grab);

    // The other program has the keyboard before the run.
    ASSERT_TRUE(desktop.type("a"));
    // Proves that typed keys reach the window at all; without it the unchanged count below would
    // mean nothing.
    ASSERT_EQ(desktop.keyPresses(), 1);

    CleaningMode mode;
    mode.start(false);
    ASSERT_TRUE(mode.active());
    ASSERT_TRUE(grab.isHeld());
    ASSERT_TRUE(desktop.type("abc"));
    EXPECT_EQ(desktop.keyPresses(), 1) << "keys got through the lock";

    // A second grab of the same keyboard is refused while ours holds it.
    platform::X11KeyboardGrab other(desktop.display());
    EXPECT_FALSE(other.grab());

    QQuickWindow *window = mode.windows().first();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(mode.active());
    EXPECT_FALSE(grab.isHeld());
    ASSERT_TRUE(desktop.type("xyz"));
    EXPECT_EQ(desktop.keyPresses(), 4);

    // Held by another program, the keyboard cannot be taken: no run begins.
    ASSERT_TRUE(other.grab());
    FeedbackSpy messages(&mode, Feedback::Kind::toast);
    mode.start(false);
    EXPECT_FALSE(mode.active());
    EXPECT_TRUE(mode.windows().isEmpty());
    EXPECT_EQ(messages.size(), 1);
    other.release();
    // Taken out before grab leaves scope, so that no later user of the keyboard reaches a
    // destroyed object.
    platform::KeyboardGrab::install(nullptr);
}
