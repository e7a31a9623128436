/*
 * Checks how a row of items is measured and wrapped, and how long the assistant talks after a
 * reply, using a manual clock for the second.
 */
#include "foundation/Clock.h"
#include "overview/AssistantTalking.h"
#include "overview/FlowRow.h"
#include "support/Printers.h"

#include <gtest/gtest.h>
#include <initializer_list>

namespace {

QList<QSizeF> widths(std::initializer_list<qreal> list)
{
    QList<QSizeF> sizes;
    for (qreal w : list)
        sizes << QSizeF(w, 20);
    return sizes;
}

} // namespace

TEST(FlowRowTest, MeasuresAndWrapsAfterTheFirstItemOfALine)
{
    struct Case
    {
        const char *name;
        QList<QSizeF> items;
        std::optional<qreal> width;
        QSizeF size;
        QList<QPointF> points;
    };
    // The gap is 8 both ways. At the default 600, two items take 250 + 8 + 250 = 508; a third
    // would need 766, so it wraps to y = 20 + 8 = 28. An item wider than the bounds gets its own
    // line, and the measured width stays at 250.
    const Case cases[] = {
        {"no width offered: 600", widths({250, 250, 250}), std::nullopt, {508, 48}, {{0, 0}, {258, 0}, {0, 28}}},
        {"a wide offer keeps one line", widths({250, 250, 250}), 900, {766, 20}, {{0, 0}, {258, 0}, {516, 0}}},
        {"three 100 in 250", widths({100, 100, 100}), 250, {208, 48}, {{0, 0}, {108, 0}, {0, 28}}},
        {"wider than the bounds", widths({50, 300, 50}), 250, {250, 76}, {{0, 0}, {0, 28}, {0, 56}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FlowRow::measure(c.items, c.width, 8), c.size);
        const qreal boundsWidth = c.width.value_or(FlowRow::unspecifiedWidth);
        EXPECT_EQ(FlowRow::place(c.items, QRectF(0, 0, boundsWidth, 1000), 8), c.points);
    }
}

TEST(AssistantTalkingTest, TalksForTheLengthOfTheReplyAndRestarts)
{
    EXPECT_EQ(AssistantTalking::durationMs(QString(10, 'x')), 1200);
    EXPECT_EQ(AssistantTalking::durationMs(QString(100, 'x')), 3500);

    ManualClock clock;
    Clock::install(&clock);
    AssistantTalking talk;
    talk.replied(QString(10, 'x'));
    EXPECT_TRUE(talk.talking());
    clock.advance(1000);
    talk.replied(QString(10, 'x')); // a second reply during the first
    // At 2100 ms the first reply's 1200 ms are over, but the second began at 1000 and lasts until
    // 2200.
    clock.advance(1100);
    talk.timer().check();
    EXPECT_TRUE(talk.talking());
    clock.advance(100);
    talk.timer().check();
    EXPECT_FALSE(talk.talking());
    Clock::install(nullptr);
}
