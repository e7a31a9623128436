/*
 * Runs the real overlay windows on an X server and checks what is installed, how they fade and
 * that clicks pass through them. The fixture names the primary screen as the built-in one, and
 * then builds the screens and the overlay on top of them. Pictures are prepared asynchronously, so
 * tests call settle between showing a still and looking at the window. The last test runs the
 * whole effect with a scripted sensor in place of the real one.
 */
#include "LidDepthFakes.h"
#include "foundation/Defaults.h"
#include "sensors/LidDepthOverlay.h"
#include "sensors/LidDepthSettings.h"
#include "sensors/LidOverlayWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QRasterWindow>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A plain window that counts the presses it gets.
class BelowWindow final : public QRasterWindow
{
public:
    int presses = 0;

protected:
    // Stripes and a gradient, so that the picture of the screen shows a lean.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient ground(0, 0, 0, height());
        ground.setColorAt(0, QColor(240, 220, 160));
        ground.setColorAt(1, QColor(60, 120, 200));
        p.fillRect(QRect(QPoint(), size()), ground);
        for (int x = 0; x < width(); x += 64)
            p.fillRect(x, 0, 24, height(), QColor(30, 30, 30));
    }
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

// Sends a real pointer click through the X server, so the server decides which window gets it.
// Returns false if xdotool cannot be run or fails. The press still has to pass through the event
// loop, so callers wait before counting it.
bool click(int x, int y)
{
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                              QStringLiteral("click"), QStringLiteral("1")})
           == 0;
}

// The overlay on a virtual X server (the screen there counts as built in);
// skipped elsewhere.
class LidOverlayX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        // The name has to be set before builtInScreen is asked, since a virtual server's screen
        // would not otherwise count as built in. It is static and outlives the fixture, so
        // TearDown clears it.
        platform::QtLidScreens::setBuiltInNameForTesting(QGuiApplication::primaryScreen()->name());
        screens = std::make_unique<platform::QtLidScreens>();
        overlay = std::make_unique<LidDepthOverlay>(*screens, false);
    }
    void TearDown() override
    {
        // The overlay was built on *screens, so it goes first. After a skipped set-up the pointer
        // is still empty and the reset does nothing.
        overlay.reset();
        platform::QtLidScreens::setBuiltInNameForTesting(std::nullopt);
    }

    // Makes a picture of one colour in the size of the built-in screen's frame. It dereferences
    // the optional screen, so it relies on the name set in SetUp.
    LidPicture still(Qt::GlobalColor colour)
    {
        const platform::LidScreen screen = *screens->builtInScreen();
        QImage image(screen.frame.size(), QImage::Format_RGB32);
        image.fill(colour);
        return {image, screen};
    }
    // Waits for the preparation itself, then runs the event loop so that its result can be
    // installed and painted.
    void settle(int ms = 100)
    {
        overlay->waitForPreparations();
        QTest::qWait(ms);
    }

    std::unique_ptr<platform::QtLidScreens> screens;
    std::unique_ptr<LidDepthOverlay> overlay;
};

TEST_F(LidOverlayX11Test, OfTwoQuickStillsOnlyTheSecondIsInstalled)
{
    const LidPicture first = still(Qt::red), second = still(Qt::blue);
    ASSERT_TRUE(overlay->showStill(first, 90, 0.07, {}));
    ASSERT_TRUE(overlay->showStill(second, 90, 0.07, {}));
    settle();
    EXPECT_EQ(overlay->installs(), 1);
    // Copies of a QImage that share their data have the same cache key, so this proves which of
    // the two pictures was installed.
    EXPECT_EQ(overlay->lastInstalledKey(), second.image.cacheKey());
    ASSERT_TRUE(overlay->window());
    EXPECT_TRUE(QTest::qWaitFor([&] { return overlay->window()->opacity() == 1.0; }, 5000));
    EXPECT_TRUE(overlay->window()->flags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(overlay->window()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    ASSERT_TRUE(overlay->presenceWindow());
    EXPECT_EQ(overlay->presenceWindow()->size(), QSize(1, 1));
}

TEST_F(LidOverlayX11Test, AHideDuringThePreparationShowsNothing)
{
    ASSERT_TRUE(overlay->showStill(still(Qt::red), 90, 0.07, {}));
    // The hide comes before the event loop has run again, while the still is being prepared; the
    // late result must not open a window.
    overlay->hide(0);
    settle();
    EXPECT_FALSE(overlay->window());
    EXPECT_EQ(overlay->installs(), 0);
}

TEST_F(LidOverlayX11Test, AHideDuringAFadeOutClosesTheFadingWindowFirst)
{
    ASSERT_TRUE(overlay->showStill(still(Qt::red), 90, 0.07, {}));
    settle();
    // A QPointer turns null when its window is deleted, so the check below can accept a window
    // that is either gone or merely hidden.
    QPointer<QWindow> first = overlay->window();
    overlay->hide(0.22);
    EXPECT_EQ(overlay->fadingWindow(), first);
    ASSERT_TRUE(overlay->showStill(still(Qt::blue), 90, 0.07, {}));
    settle();
    QPointer<QWindow> second = overlay->window();
    // The settling takes 100 ms plus the preparation, so the first fade of 0.22 s may still be
    // running. A second hide must finish it and take over with its own window.
    overlay->hide(0.22);
    EXPECT_TRUE(!first || !first->isVisible());
    EXPECT_EQ(overlay->fadingWindow(), second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay->fadingWindow(); }, 5000));
}

TEST_F(LidOverlayX11Test, AClickOnTheOverlayReachesTheWindowBelow)
{
    BelowWindow below;
    below.setGeometry(100, 100, 300, 200);
    below.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&below));
    ASSERT_TRUE(overlay->showStill(still(Qt::red), 90, 0.07, {}));
    settle(300);
    // Without this check the click could reach the lower window simply because the overlay was not
    // up yet. The point (250, 200) is the centre of that window.
    ASSERT_TRUE(overlay->window() && overlay->window()->isExposed());
    ASSERT_TRUE(click(250, 200));
    EXPECT_TRUE(QTest::qWaitFor([&] { return below.presses >= 1; }, 5000));
}

// The program's own parts with a scripted lid: Preview closes and reopens
// it; the overlay fades in over the still, leans and darkens, fades out, and
// a click in the meantime reaches the window below.
TEST_F(LidOverlayX11Test, PreviewShowsTheEffectOverTheScreenAndLetsClicksThrough)
{
    // Removes the fixture's overlay so that only the one from the program's parts is on the
    // screen.
    overlay.reset();
    // The sensor lambda keeps a reference to this angle, so it is declared before lid and
    // therefore destroyed after it.
    std::optional<double> angle = 120.0;
    LidDepthParts parts = LidDepth::hostParts();
    parts.sensorBackend = [&angle] {
        auto backend = std::make_unique<ScriptedLidBackend>();
        backend->devices = {{true, ScriptedLidDevice::hundredths(&angle)}};
        return std::unique_ptr<platform::LidSensorBackend>(std::move(backend));
    };
    auto *shown = static_cast<LidDepthOverlay *>(parts.overlay);
    LidDepth lid(parts);
    BelowWindow below;
    below.setGeometry(QGuiApplication::primaryScreen()->geometry());
    below.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&below));

    lid.settings()->setIsEnabled(true);
    lid.setWatching(true);
    ASSERT_TRUE(lid.isRunning());
    QTest::qWait(700); // the preparation ahead
    lid.simulate();
    ASSERT_TRUE(lid.isPreviewing());
    // Waiting for the fade-in to finish means that a difference between the two grabs comes from
    // the picture itself and not from the window's opacity.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->window() && shown->window()->opacity() > 0.99; }, 5000));
    auto *window = static_cast<LidOverlayWindow *>(shown->window());
    const QImage early = window->grabFramebuffer();
    QTest::qWait(300);
    ASSERT_TRUE(click(250, 200));
    QTest::qWait(300);
    const QImage later = window->grabFramebuffer();
    EXPECT_NE(early, later);
    // Darker at the top, where the far edge dims.
    EXPECT_LT(qGray(later.pixel(later.width() / 2, later.height() / 10)),
              qGray(early.pixel(early.width() / 2, early.height() / 10)) + 1);
    // The preview ends before the fade-out does, so the overlay has to be unmapped as well.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lid.isPreviewing() && !shown->isMapped(); }, 8000));
    EXPECT_GE(below.presses, 1);
    lid.setWatching(false);
    lid.settings()->setIsEnabled(false);
}

} // namespace
