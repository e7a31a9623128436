/*
 * Checks the geometry behind widget placement with plain numbers and no window: the choice of a
 * free slot, the rectangles taken up by other programs' widgets, the corner the slot grid hangs
 * from, and the way a drag turns pointer positions into origins. Slots and origins count y upwards
 * from the bottom of the screen, while listed windows count it downwards from the top. Free slots
 * depend on the grid corner, so a change there also moves the expected origins in the first test.
 */
#include "widgets/WidgetPlacement.h"
#include "support/Printers.h"
#include "widgets/WidgetDrag.h"

#include <gtest/gtest.h>

using WidgetPlacement::Desk;

namespace {

const QRectF screen(0, 0, 1280, 800);

// The origin is the lower left corner, as y grows upwards here: a small widget at y = 612 reaches
// up to 792.
QRectF small(const QPointF &origin)
{
    return {origin, QSizeF(180, 180)};
}

} // namespace

TEST(WidgetPlacement, FindsSlotsColumnByColumnFromTheTopLeft)
{
    struct Row
    {
        const char *what;
        Desk desk;
        WidgetSize size;
        QList<QRectF> avoiding;
        std::optional<QPointF> near;
        QPointF origin;
    };
    // 612: the 800-high screen less a margin of 8 and the widget's height of 180. One slot further
    // down is 432. In the tie rows the wanted slot is taken and its free neighbours are all 180
    // away, so only the order of preference decides.
    const double top = 800 - 8 - 180;
    const Row rows[] = {
        {"first small", {screen, {}}, WidgetSize::small, {}, {}, {8, top}},
        {"second small goes below", {screen, {}}, WidgetSize::small, {small({8, top})}, {}, {8, top - 180}},
        {"large on a 350-wide screen is centred",
         {QRectF(0, 0, 350, 800), {}},
         WidgetSize::large,
         {},
         {},
         {175 - 180, 400 - 180}},
        {"foreign widget anchors the columns",
         {screen, {QRectF(100, 300, 170, 170)}},
         WidgetSize::small,
         {},
         {},
         {100, 470}},
        {"nearest free slot", {screen, {}}, WidgetSize::small, {small({8, top})}, QPointF(200, top), {188, top}},
        {"ties go left, then up",
         {screen, {}},
         WidgetSize::small,
         {small({188, top - 180})},
         QPointF(188, top - 180),
         {8, top - 180}},
        {"in one column the higher wins",
         {screen, {}},
         WidgetSize::small,
         {small({8, top - 180})},
         QPointF(8, top - 180),
         {8, top}},
        {"no screen", {std::nullopt, {}}, WidgetSize::small, {}, {}, {0, 0}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(WidgetPlacement::freeOrigin(row.desk, row.size, row.avoiding, row.near), row.origin) << row.what;
}

TEST(WidgetPlacement, ThePlacesOfOtherProgramsWidgets)
{
    using platform::ListedWindow;
    auto window = [](QRect geometry, bool below, qint64 pid) {
        ListedWindow w;
        w.geometry = geometry;
        w.below = below;
        w.pid = pid;
        return w;
    };
    const QList<ListedWindow> windows{
        window({100, 50, 170, 170}, true, 42),  // another program's widget
        window({400, 50, 99, 300}, true, 42),   // too narrow to count
        window({600, 50, 200, 200}, false, 42), // an ordinary window
        window({800, 50, 200, 200}, true, 7),   // one of ours
        window({0, 600, 150, 150}, true, 0),    // owner unknown: foreign
    };
    // Here 7 is our own process id and 800 the height used to turn y over: 800 - 50 - 170 = 580
    // for the first window and 800 - 600 - 150 = 50 for the last. The results keep the order of
    // the list.
    EXPECT_EQ(WidgetPlacement::occupiedRects(windows, 7, 800),
              (QList<QRectF>{QRectF(100, 580, 170, 170), QRectF(0, 50, 150, 150)}));
}

TEST(WidgetPlacement, GridRunsThroughAForeignWidgetsCorner)
{
    // Top edge at 470 + 180 = 650 ≤ 800; left at 100 - 0 × 180.
    EXPECT_EQ(WidgetPlacement::gridAnchor(screen, {QRectF(100, 300, 170, 170)}), QPointF(100, 650));
    // Two steps to the left give 380 - 2 × 180 = 20; a third would leave the screen at -160.
    EXPECT_EQ(WidgetPlacement::gridAnchor(screen, {QRectF(380, 300, 170, 170)}), QPointF(20, 650));
    // One off the screen does not count.
    EXPECT_EQ(WidgetPlacement::gridAnchor(screen, {QRectF(2000, 300, 170, 170)}), QPointF(8, 792));
}

TEST(WidgetDrag, FollowsThePointerOnlyPastThreeShortPoints)
{
    struct Row
    {
        const char *what;
        QList<QPointF> pointer;
        std::optional<QPointF> last;
        bool moved;
    };
    const QPointF start(500, 500);
    const Row rows[] = {
        {"a press held still", {start, start, start}, std::nullopt, false},
        {"3 points is a click", {start, start + QPointF(3, 0)}, std::nullopt, false},
        {"4 points drags", {start, start + QPointF(4, 0)}, QPointF(104, 200), true},
        {"once moving, small steps follow",
         {start, start + QPointF(0, -5), start + QPointF(1, -5)},
         QPointF(101, 195),
         true},
    };
    for (const Row &row : rows) {
        WidgetDrag drag;
        std::optional<QPointF> last;
        int asked = 0;
        // Only the answer to the last position is kept, and it is empty while the press still
        // counts as a click. Once moving, the offset is measured from the press: (1, -5) turns the
        // origin (100, 200) into (101, 195), and the first 3 points are not lost.
        for (const QPointF &p : row.pointer)
            last = drag.changed(p, [&asked] {
                ++asked;
                return QPointF(100, 200);
            });
        EXPECT_EQ(last, row.last) << row.what;
        // The widget's origin is asked for once per press, even one that never moves, so later
        // positions build on the same starting place.
        EXPECT_EQ(asked, 1) << row.what;
        // ended() reports whether the press became a drag and also closes it, so active() has to
        // be checked after it.
        EXPECT_EQ(drag.ended(), row.moved) << row.what;
        EXPECT_FALSE(drag.active());
    }
}
