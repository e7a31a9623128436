/*
 * Checks the two ways of getting screen pictures, a stream of frames and single stills, with
 * sources whose timing the test controls. The fake stream keeps the callbacks it is given until
 * the test calls them, and the gated picture blocks until the test releases it. That makes it
 * possible to stop or cancel exactly while a start or a capture is under way.
 */
#include "LidDepthFakes.h"
#include "foundation/Clock.h"
#include "platform/windows/ScreenPicture.h"
#include "sensors/LidScreenSnapshotter.h"
#include "sensors/LidScreenStreamer.h"

#include <QSemaphore>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A stream whose start the test completes, and whose frames it sends.
class FakeFrameSource final : public LidFrameSource
{
public:
    int starts = 0, stops = 0;
    std::function<void(const QImage &)> sink;
    std::function<void(bool)> started;

    bool available() const override { return true; }
    void start(const platform::LidScreen &, std::function<void(const QImage &)> frame,
               std::function<void(bool)> done) override
    {
        ++starts;
        // Both callbacks are only stored, so a start stays pending until the test calls started,
        // and frames arrive only when it calls sink.
        sink = std::move(frame);
        started = std::move(done);
    }
    void stop() override { ++stops; }
};

class LidScreenStreamerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The installed clock is a member of this fixture, so TearDown has to uninstall it before
        // the member is destroyed.
        Clock::install(&clock);
        clock.advance(10'000);
    }
    void TearDown() override { Clock::install(nullptr); }

    ManualClock clock;
    FakeFrameSource source;
    FakeLidScreens screens; // 1512 × 982 points, no QScreen: one pixel a point
    // Declared last because it is built on source and screens, which must exist before it and
    // outlive it.
    LidScreenStreamer streamer{source, screens};
};

TEST_F(LidScreenStreamerTest, TwoStartsMakeOneStreamAndAStopDuringTheStartEndsIt)
{
    streamer.start();
    streamer.start();
    EXPECT_EQ(source.starts, 1);
    source.started(true);
    EXPECT_TRUE(streamer.isStreaming());
    streamer.start();
    EXPECT_EQ(source.starts, 1);
    streamer.stop();
    EXPECT_EQ(source.stops, 1);

    streamer.start();
    streamer.stop(); // still starting: nothing to stop yet
    EXPECT_EQ(source.stops, 1);
    // The stream comes up after it was already stopped, so it must be stopped as soon as the start
    // completes or it would run on unused.
    source.started(true);
    EXPECT_EQ(source.stops, 2);
    EXPECT_FALSE(streamer.isStreaming());
}

TEST_F(LidScreenStreamerTest, FramesAreHandedOverOnceEachAtMost32TimesASecondCroppedToTheScreen)
{
    streamer.start();
    source.started(true);
    source.sink(QImage(1600, 900, QImage::Format_RGB32));
    const std::optional<QImage> first = streamer.takeNewestFrame();
    ASSERT_TRUE(first);
    // Each side is cut to the smaller of frame and screen: 1600 × 900 on 1512 × 982 gives 1512 ×
    // 900.
    EXPECT_EQ(first->size(), QSize(1512, 900));
    source.sink(QImage(800, 600, QImage::Format_RGB32));
    // The limit is 1000 / 32 = 31.25 ms. After 20 ms the frame is held back but not lost, and
    // after 35 ms it is handed over.
    clock.advance(20);
    EXPECT_FALSE(streamer.takeNewestFrame()); // within 1/32 s of the last hand-over
    clock.advance(15);
    const std::optional<QImage> second = streamer.takeNewestFrame();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->size(), QSize(800, 600));
    // The time limit has passed by now, so only the lack of a new frame can explain the empty
    // result.
    clock.advance(40);
    EXPECT_FALSE(streamer.takeNewestFrame()); // the same frame again
}

// Pictures of a given colour, after the test lets each one go.
class GatedPicture final : public platform::ScreenPicture
{
public:
    QSemaphore gate;
    // Atomic, because take blocks at the gate and may run on another thread than the test's.
    QAtomicInt taken = 0;
    QImage take(const QRect &area) override
    {
        gate.acquire();
        taken.fetchAndAddRelaxed(1);
        QImage image(area.size(), QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    }
};

TEST(LidScreenSnapshotterTest, OneCaptureAtATimeAndNoneWhileAnOverlayIsUp)
{
    GatedPicture pictures;
    FakeLidScreens screens;
    bool mapped = false;
    LidScreenSnapshotter stills(pictures, screens, [&mapped] { return mapped; });
    int done = 0;
    stills.capture([&done] { ++done; });
    stills.capture([&done] { ++done; }); // joins the one in flight
    EXPECT_EQ(stills.capturesStarted(), 1);
    pictures.gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done == 2; }, 10000));
    ASSERT_TRUE(stills.picture());
    EXPECT_EQ(stills.picture()->image.size(), QSize(1512, 982));
    EXPECT_EQ(stills.picture()->screen.displayId, 7u);

    stills.dropPicture();
    mapped = true;
    // A refused capture still calls its callback, so a caller waiting for it is not left hanging,
    // but it starts nothing and keeps no picture.
    stills.capture([&done] { ++done; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done == 3; }, 10000));
    EXPECT_FALSE(stills.picture());
    EXPECT_EQ(stills.capturesStarted(), 1);

    // A cancelled capture keeps nothing and calls nobody.
    mapped = false;
    stills.capture([&done] { ++done; });
    stills.cancelCapture();
    // The gate is opened even after the cancel, so that a take waiting there can return. Its late
    // result must neither raise done nor be kept.
    pictures.gate.release();
    QTest::qWait(50);
    EXPECT_EQ(done, 3);
    EXPECT_FALSE(stills.picture());
}

} // namespace
