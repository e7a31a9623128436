/*
 * Paints the crowd, the sweat and the star burst onto transparent square images and judges them by
 * single pixels, column edges and pixel counts, with no scene or window. A shared helper hands
 * each painter the image's centre, so the probes of the crowd are offsets from that same point. In
 * the crowd and sweat checks a pixel counts as covered above alpha 128, so faint antialiased
 * fringes decide nothing; the burst is judged by its strongest alpha instead.
 */
#include "PixelProbe.h"
#include "mascot/PemmoCrowd.h"
#include "mascot/PemmoStarBurst.h"
#include "mascot/PemmoSweat.h"

#include <QPainter>
#include <QtMath>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace PixelProbe;

QImage canvas(int side, const std::function<void(QPainter *, QPointF)> &draw)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory; without this fill the checks for an empty picture
    // would read leftovers.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(&painter, QPointF(side / 2.0, side / 2.0));
    return image;
}

QImage crowd(int level)
{
    // A mascot of 1000 turns the layout's fractions into round pixels, and a side of 1400 leaves
    // 200 free on each edge.
    return canvas(1400, [&](QPainter *p, QPointF c) {
        PemmoCrowd::paintPages(p, c, 1000, level, Qt::white, QColor(0x3B, 0x82, 0xF6));
    });
}

bool opaque(const QImage &image, QPointF centre, double dx, double dy)
{
    return at(image, centre + QPointF(dx, dy)).alpha() > 128;
}

// The first opaque row of the column at `dx`, scanning down from `dy`.
int topEdge(const QImage &image, QPointF centre, double dx, double dy)
{
    for (int y = int(centre.y() + dy); y < image.height(); ++y) {
        if (qAlpha(image.pixel(int(centre.x() + dx), y)) > 128)
            return y;
    }
    // Nothing opaque was found: the height is one past the last row.
    return image.height();
}

// Mascot size 1000: pages 100 × 120, one a side at ±300, 135 below the centre.
TEST(EffectDrawingTest, CrowdStacksPagesOnBothSides)
{
    const QPointF c(700, 700);
    EXPECT_TRUE(transparent(crowd(0)));

    const QImage one = crowd(1);
    for (int side : {-1, 1}) {
        EXPECT_TRUE(opaque(one, c, side * 300, 135)) << side;
        // Tilted outward by 6°: across 50 points the top edge drops about 5
        // toward the outside.
        const int drop = topEdge(one, c, side * (300 + 25), 0) - topEdge(one, c, side * (300 - 25), 0);
        EXPECT_NEAR(drop, 50 * std::tan(qDegreesToRadians(6.0)), 1.5) << side;
        EXPECT_TRUE(opaque(one, c, side * 345, 135)) << side;
        EXPECT_FALSE(opaque(one, c, side * 215, 135)) << side;
    }

    // Three pages: both stacks 40 closer, each page 110 higher.
    const QImage three = crowd(3);
    for (int side : {-1, 1}) {
        // The stacks now centre on ±260, so a page spans about 210 to 310: 345 falls free and 215
        // is covered, the reverse of one page.
        EXPECT_FALSE(opaque(three, c, side * 345, 135)) << side;
        EXPECT_TRUE(opaque(three, c, side * 215, 135)) << side;
        EXPECT_TRUE(opaque(three, c, side * 275, 25 + 30)) << side;
        EXPECT_TRUE(opaque(three, c, side * 290, -85 + 30)) << side;
        EXPECT_FALSE(opaque(one, c, side * 290, -85 + 30)) << side;
    }
}

int opaquePixels(const QImage &image, bool rightHalf)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = rightHalf ? image.width() / 2 : 0; x < (rightHalf ? image.width() : image.width() / 2); ++x)
            count += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    }
    return count;
}

TEST(EffectDrawingTest, SweatShowsOneDropOrTwo)
{
    const auto sweat = [](int drops) {
        return canvas(600, [&](QPainter *p, QPointF c) { PemmoSweat::paintDrops(p, c, 400, drops, 0); });
    };
    const int secondDrop = opaquePixels(sweat(2), false);
    // Guards the comparisons below, which could otherwise match zero with zero.
    EXPECT_GT(secondDrop, 0);
    const struct
    {
        int drops;
        bool left;
    } rows[] = {{1, false}, {2, true}, {5, true}};
    for (const auto &row : rows) {
        const QImage image = sweat(row.drops);
        EXPECT_GT(opaquePixels(image, true), 0) << row.drops;
        // Five drops must cover exactly as many left-half pixels as two, so the count stops at
        // two.
        EXPECT_EQ(opaquePixels(image, false), row.left ? secondDrop : 0) << row.drops;
    }
}

TEST(EffectDrawingTest, StarBurstShowsOnlyWhileItRuns)
{
    const auto burst = [](double t) {
        return canvas(800, [&](QPainter *p, QPointF c) {
            PemmoStarBurst::paintBurst(p, c, 300, t, 3, QColor(0x3B, 0x82, 0xF6));
        });
    };
    EXPECT_TRUE(transparent(burst(0)));
    EXPECT_TRUE(transparent(burst(1)));
    const QImage half = burst(0.5);
    int strongest = 0;
    for (int y = 0; y < half.height(); ++y) {
        for (int x = 0; x < half.width(); ++x)
            strongest = std::max(strongest, qAlpha(half.pixel(x, y)));
    }
    // Half way through, the strongest pixel is 0.75 × 255, about 191.
    EXPECT_NEAR(strongest, 0.75 * 255, 3);
}

} // namespace
