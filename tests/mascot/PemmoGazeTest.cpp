/*
 * Checks how PemmoGaze turns pointer positions, given directly or taken from a window's mouse
 * events, into an eye offset, and how long it counts the pointer as active. The last point and the
 * last activity are kept apart: a tiny move or the pointer leaving changes one and not the other.
 */
#include "MascotFixture.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWindow>

namespace {

class PemmoGazeTest : public MascotFixture
{
protected:
    // A mascot whose eyes sit at (100, 158): frame 200 wide and 100 high from (0, 100).
    const QRectF frame{0, 100, 200, 100};
    const QPointF eye{100, 158};
    PemmoGaze gaze{nullptr};
};

TEST_F(PemmoGazeTest, EyesFollowThePointerInSteps)
{
    const double reach = 40;
    // Offsets are fractions of the reach, limited to 1 (80 / 40 gives 1) and rounded to steps:
    // 0.33 becomes 0.35, and 1 / 40 counts as no move.
    const struct
    {
        std::optional<QPointF> pointer;
        QSizeF expected;
    } cases[] = {
        {std::nullopt, {0, 0}},
        {eye + QPointF(1, 0), {0, 0}},
        {eye + QPointF(2 * reach, 0), {1, 0}},
        {eye + QPointF(reach / 4, 0), {0.25, 0}},
        {eye + QPointF(0, -reach), {0, -1}},
        {eye + QPointF(reach * 0.33, 0), {0.35, 0}},
    };
    for (const auto &c : cases) {
        // Each row starts without a point, since a position close to the previous one would be
        // ignored.
        gaze.update(std::nullopt);
        if (c.pointer)
            gaze.update(*c.pointer);
        EXPECT_EQ(gaze.eyeOffset(frame, reach), c.expected) << (c.pointer ? c.pointer->x() : -1);
    }
    EXPECT_EQ(gaze.eyeOffset(QRectF(0, 0, 0, 10), reach), QSizeF(0, 0));
}

TEST_F(PemmoGazeTest, SmallMovesRefreshActivityButNotThePoint)
{
    QSignalSpy moved(&gaze, &PemmoGaze::pointChanged);
    gaze.update(QPointF(10, 10));
    clock.advance(1000);
    gaze.update(QPointF(12, 10));
    EXPECT_EQ(gaze.point(), QPointF(10, 10));
    EXPECT_EQ(gaze.lastActivity(), clock.now());
    EXPECT_EQ(moved.count(), 1);
    // Distance is taken from the stored point, not from the last move: 13 is 1 from 12 but 3 from
    // 10, enough to be stored.
    gaze.update(QPointF(13, 10));
    EXPECT_EQ(gaze.point(), QPointF(13, 10));
}

TEST_F(PemmoGazeTest, ActiveWhileThePointerIsOverAndMovedLately)
{
    gaze.update(QPointF(10, 10));
    EXPECT_TRUE(gaze.isActive());
    // Activity ends at exactly 6000 ms after the last move.
    clock.advance(5999);
    EXPECT_TRUE(gaze.isActive());
    clock.advance(1);
    EXPECT_FALSE(gaze.isActive());
    gaze.trackHover(true, QPointF(50, 50));
    EXPECT_TRUE(gaze.isActive());
    const QDateTime moved = gaze.lastActivity();
    gaze.trackHover(false, {});
    EXPECT_FALSE(gaze.isActive());
    EXPECT_FALSE(gaze.point());
    EXPECT_EQ(gaze.lastActivity(), moved);
}

TEST_F(PemmoGazeTest, FollowsThePointerOverTheRootWindow)
{
    QWindow window;
    gaze.followWindow(&window);
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), QPointF(40, 30), QPointF(40, 30), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers before it returns, so the point can be read straight away.
    QCoreApplication::sendEvent(&window, &move);
    EXPECT_EQ(gaze.point(), QPointF(40, 30));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&window, &leave);
    EXPECT_FALSE(gaze.point());
}

} // namespace
