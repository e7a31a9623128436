/*
 * Renders whole mascot figures for chosen stages and looks and probes them at points given in
 * unit-square coordinates, which unit() turns into pixels of the canvas. Together the tests cover
 * which parts each look adds or drops, how accessories move with the face from stage to stage, the
 * canvas margin and the size of the night cap's letters. The last test paints repeatedly through
 * one painter object to check what it keeps between frames.
 */
#include "PixelProbe.h"
#include "foundation/Defaults.h"
#include "mascot/PemmoDrawNames.h"
#include "mascot/PemmoFigurePainter.h"

#include <QPainter>
#include <QTransform>
#include <gtest/gtest.h>

namespace {

using namespace PixelProbe;

const QSize kCanvas(800, 800);

// Sets only stage and look; blink, gaze and mood keep the pose's defaults, so a difference between
// two pictures comes from these two choices or the size.
QImage figure(PemmoStage stage, PemmoLook look, QSize size = kCanvas)
{
    PemmoPose pose;
    pose.stage = stage;
    pose.look = look;
    return PemmoFigurePainter::render(size, pose);
}

QString describe(const QColor &c)
{
    return c.name(QColor::HexArgb);
}

TEST(FigureDrawingTest, PuddleLosesItsCaramelAsleepAndOnTheWeekend)
{
    const struct
    {
        PemmoLook look;
        bool caramel;
    } rows[] = {
        {PemmoLook::plain, true}, {PemmoLook::commute, true}, {PemmoLook::sleep, false}, {PemmoLook::weekend, false}};
    for (const auto &row : rows) {
        const QColor c = at(figure(PemmoStage::liquid, row.look), unit(kCanvas, 0.51, 0.615));
        EXPECT_EQ(isCaramel(c), row.caramel)
            << PemmoDrawNames::name(row.look).toStdString() << " " << describe(c).toStdString();
    }
}

TEST(FigureDrawingTest, OnlyThePlainGlassHasItsSpoon)
{
    // Runs over the full list of looks, so one added there is covered at once and has to come
    // without the spoon.
    for (PemmoLook look : PemmoDrawNames::allLooks()) {
        const QColor c = at(figure(PemmoStage::cup, look), unit(kCanvas, 0.705, 0.29));
        EXPECT_EQ(near(c, QColor(0xDD, 0xE1, 0xE7), 12), look == PemmoLook::plain)
            << PemmoDrawNames::name(look).toStdString() << " " << describe(c).toStdString();
    }
}

TEST(FigureDrawingTest, MouldIsLiftedAndTiltedOrPutAside)
{
    // Beside the tilted mould's top-left corner (outside the upright one),
    // beside its top-right corner (inside the upright one only), and where
    // the mould stands aside.
    const QPointF tiltedLeft(0.335, 0.16);
    const QPointF uprightRight(0.665, 0.16);
    const QPointF aside(0.1, 0.68);
    for (PemmoLook look : PemmoDrawNames::allLooks()) {
        const QImage image = figure(PemmoStage::unmolding, look);
        // These two looks have the mould standing on the side; the others hold it tilted over the
        // figure. The three probes tell the two apart, and from an upright mould as well.
        const bool putAside = look == PemmoLook::sleep || look == PemmoLook::weekend;
        const std::string name = PemmoDrawNames::name(look).toStdString();
        EXPECT_EQ(isGlass(at(image, unit(kCanvas, tiltedLeft.x(), tiltedLeft.y()))), !putAside) << name;
        if (!putAside) {
            // An upright mould would fill this spot. The alpha limit leaves room for a faint edge
            // or shadow.
            EXPECT_LT(at(image, unit(kCanvas, uprightRight.x(), uprightRight.y())).alpha(), 60) << name;
        }
        EXPECT_EQ(isGlass(at(image, unit(kCanvas, aside.x(), aside.y()))), putAside) << name;
    }
}

TEST(FigureDrawingTest, AccessoriesLandThroughTheStageAnchors)
{
    const QColor knot(0x2F, 0x3C, 0x6B);
    EXPECT_TRUE(near(at(figure(PemmoStage::done, PemmoLook::commute), unit(kCanvas, 0.5, 0.68)), knot, 12));
    // The puddle's face anchor: (0.5, 0.585) -> (0.5, 0.69), scale 0.62.
    const QImage liquid = figure(PemmoStage::liquid, PemmoLook::commute);
    // The knot sits at y 0.68, which is 0.095 below the usual anchor; scaled by 0.62 that is
    // 0.059, and 0.69 + 0.059 gives 0.749.
    EXPECT_TRUE(near(at(liquid, unit(kCanvas, 0.5, 0.749)), knot, 12));
    // The unscaled place must be free, or the knot would have been drawn without the anchor.
    EXPECT_FALSE(near(at(liquid, unit(kCanvas, 0.5, 0.68)), knot, 12));
}

TEST(FigureDrawingTest, WideCanvasCentresTheUnitSquareAndKeepsTheMargin)
{
    const QSize wide(600, 300);
    // The short side holds 1.4 units, so one unit is about 214 pixels, with 0.2 units of margin
    // above and below.
    const double u = 300 / 1.4;
    // The plate's middle on the canvas's middle line.
    const QColor plate = at(figure(PemmoStage::done, PemmoLook::plain, wide), unit(wide, 0.5, 0.765));
    EXPECT_TRUE(isWhite(plate)) << describe(plate).toStdString();
    EXPECT_NEAR(unit(wide, 0.5, 0.5).x(), 300, 0.5);
    // The fishing rod reaches past the unit square, into the margin.
    const QPointF rod = unit(wide, 1.1, 0.72 - 0.26 / 0.28 * 0.48);
    // Makes sure the probe really is in the margin: the unit square ends at about 407 and the
    // rod's point is at 300 + 0.6 × 214, about 429.
    EXPECT_GT(rod.x(), (600 + u) / 2);
    EXPECT_TRUE(near(at(figure(PemmoStage::done, PemmoLook::slack, wide), rod), QColor(0x8A, 0x5A, 0x3B), 20));
    // The puddle's droplets.
    const QImage puddle = figure(PemmoStage::liquid, PemmoLook::plain, wide);
    EXPECT_GT(at(puddle, unit(wide, 0.86, 0.765)).alpha(), 200);
    EXPECT_GT(at(puddle, unit(wide, 0.16, 0.775)).alpha(), 200);
}

// The height of the biggest "z" of the night cap, in pixels.
int letterHeight()
{
    const QImage image = figure(PemmoStage::done, PemmoLook::sleep);
    const QPointF from = unit(kCanvas, 0.84, 0.36);
    const QPointF to = unit(kCanvas, 0.96, 0.48);
    // Both start outside the image on the wrong side, so the first matching pixel sets both. With
    // no match the result is -1 - 800 + 1 = -800, which the caller's lower limit catches.
    int top = image.height(), bottom = -1;
    for (int y = int(from.y()); y < int(to.y()); ++y) {
        for (int x = int(from.x()); x < int(to.x()); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Clearly more blue than red picks out the letter from the parts of the figure around
            // it.
            if (c.alpha() > 120 && c.blue() > c.red() + 40) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return bottom - top + 1;
}

TEST(FigureDrawingTest, LettersFollowTheTextScaleWithinItsLimits)
{
    // The settings are shared between tests, so a scale left by an earlier one has to go before
    // the base is measured.
    Defaults::shared().remove(QStringLiteral("textScale"));
    const int base = letterHeight();
    ASSERT_GT(base, 10);
    Defaults::shared().setValue(QStringLiteral("textScale"), 0.8);
    // 0.8 is held at the lower limit of 1, so the letter keeps its base height.
    EXPECT_NEAR(letterHeight(), base, 1);
    Defaults::shared().setValue(QStringLiteral("textScale"), 2.0);
    // 2.0 is held at 1.4.
    EXPECT_NEAR(letterHeight(), 1.4 * base, 0.06 * base);
}

TEST(FigureDrawingTest, BlinkAndGazeRedrawOnlyTheFace)
{
    // The still drawing is cached in the painter object, so one painter has to serve all the
    // frames.
    PemmoFigurePainter painter;
    QImage cached(kCanvas, QImage::Format_ARGB32_Premultiplied);
    PemmoPose pose;
    pose.look = PemmoLook::weekend;
    for (double blink : {0.0, 0.5, 1.0}) {
        pose.blink = blink;
        pose.gaze = QPointF(blink, -blink);
        // The painter blends over what is there; without clearing, the last frame's eyes would
        // show through.
        cached.fill(Qt::transparent);
        QPainter p(&cached);
        painter.paint(&p, QSizeF(kCanvas), pose, 1.0);
    }
    // Three frames with different blink and gaze needed one still drawing, so neither of them may
    // become part of what the cache depends on.
    EXPECT_EQ(painter.stillRenders(), 1);
    // What comes from the cache is what a fresh drawing gives.
    const QImage direct = PemmoFigurePainter::render(kCanvas, pose);
    // The pose still has the last frame's blink and gaze, so both images show the same face. Every
    // third pixel in each direction is compared, and a difference of 3 allows for rounding when
    // the layers are put together.
    int worst = 0;
    for (int y = 0; y < kCanvas.height(); y += 3) {
        for (int x = 0; x < kCanvas.width(); x += 3) {
            const QRgb a = cached.pixel(x, y), b = direct.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    }
    EXPECT_LE(worst, 3);

    pose.look = PemmoLook::lunch;
    QPainter p(&cached);
    painter.paint(&p, QSizeF(kCanvas), pose, 1.0);
    // A new look changes the still part, so the cached drawing must be replaced.
    EXPECT_EQ(painter.stillRenders(), 2);
}

} // namespace
