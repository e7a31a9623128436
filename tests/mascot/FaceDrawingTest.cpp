/*
 * Draws the mascot's big and small faces off screen and probes one pixel per table row for ink,
 * white or the tongue's colour. Many rows sit in pairs just either side of a limit, so a shifted
 * limit or a changed shape fails with the reason given in its row. The big face comes from the
 * face painter alone, while the small one is reached by drawing a whole figure in its liquid
 * stage.
 */
#include "PixelProbe.h"
#include "mascot/PemmoDrawNames.h"
#include "mascot/PemmoFacePainter.h"
#include "mascot/PemmoFigurePainter.h"

#include <gtest/gtest.h>

namespace {

using namespace PixelProbe;

// NotInk only says that no ink is there; the pixel may have whatever other colour lies beneath.
enum class Expect { Ink, NotInk, White, Tongue };

bool matches(const QColor &c, Expect expect)
{
    switch (expect) {
    case Expect::Ink:
        return isInk(c);
    case Expect::NotInk:
        return !isInk(c);
    case Expect::White:
        return isWhite(c);
    case Expect::Tongue:
        return near(c, QColor(0xF2, 0x86, 0x7A), 30);
    }
    // The four cases above all return; this covers a value outside the enumerators and gives every
    // path a result.
    return false;
}

// One hundredth of the side is 8 pixels, so offsets as small as 0.005 still land 4 pixels from the
// centre.
constexpr int kSide = 800;

// Probes of the big face at 800 px, each a point relative to the left eye's
// centre (0.41, 0.585) or the mouth's (0.5, 0.64), in fractions of the side.
TEST(FaceDrawingTest, EyesAndMouthFollowMoodBlinkAndTalk)
{
    const struct
    {
        const char *mood;
        // Openness is 1 - blink, so 0.83 leaves 0.17 and 0.81 leaves 0.19. The pairs of rows with
        // these two values put the limit between shut and open somewhere in that gap.
        double blink;
        double talk;
        bool mouth;
        // Negative y is up. In the highlight rows the last factor is the openness, so the probe
        // follows the highlight as the eye narrows: -0.18 × 0.06 × 0.6 is about 5 pixels above the
        // centre.
        QPointF offset;
        Expect expect;
        const char *why;
    } rows[] = {
        {"happy", 0.83, 0, false, {0, -0.01}, Expect::NotInk, "openness 0.17 is shut: no eye above the line"},
        {"happy", 0.83, 0, false, {0, 0.006}, Expect::Ink, "the shut eye is a thin curve"},
        {"happy", 0.5, 0, false, {0, -0.01}, Expect::Ink, "openness 0.5 is open"},
        {"happy", 0.5, 0, false, {0, -0.18 * 0.06 * 0.5}, Expect::Ink, "no highlight at openness 0.5"},
        {"happy", 0.4, 0, false, {0, -0.18 * 0.06 * 0.6}, Expect::White, "the highlight at openness 0.6"},
        {"focused", 0.83, 0, false, {0, 0.01}, Expect::Ink, "focused at 0.17 is shut"},
        {"focused", 0.81, 0, false, {0, 0.01}, Expect::NotInk, "focused at 0.19 is open, a flat oval"},
        {"focused", 0.81, 0, false, {0, 0}, Expect::Ink, "focused at 0.19 is open, a flat oval"},
        {"surprised", 0.83, 0, false, {0, 0.011}, Expect::Ink, "surprised at 0.17 is shut"},
        {"surprised", 0.83, 0, false, {0, -0.005}, Expect::NotInk, "surprised at 0.17 is shut"},
        {"surprised", 0.81, 0, false, {0, -0.005}, Expect::Ink, "surprised at 0.19 is open"},
        {"surprised", 0.81, 0, false, {0, 0.011}, Expect::NotInk, "surprised at 0.19 is open"},
        {"happy", 0, 0, false, {0, -0.02}, Expect::Ink, "an open eye reaches above"},
        {"happy", 0, 0, false, {0, 0.025}, Expect::Ink, "an open eye reaches below"},
        {"sleepy", 0, 0, false, {0, -0.02}, Expect::NotInk, "sleepy never opens"},
        {"sleepy", 0, 0, false, {0, 0.025}, Expect::NotInk, "sleepy never opens"},
        {"proud", 0, 0, false, {0, -0.02}, Expect::NotInk, "proud keeps its arch"},
        {"proud", 0, 0, false, {0, 0.025}, Expect::NotInk, "proud keeps its arch"},
        {"proud", 0, 0, true, {-0.028, -0.006}, Expect::Ink, "the grin reaches wide"},
        {"proud", 0, 0.5, true, {-0.028, -0.006}, Expect::NotInk, "talking: no grin"},
        {"proud", 0, 0.5, true, {0, -0.006}, Expect::Ink, "talking: the open mouth"},
        {"proud", 0, 0.5, true, {0, 0.0095}, Expect::Tongue, "talking past 0.4: a tongue"},
    };
    for (const auto &row : rows) {
        // The values go in by position: mood, blink, a third one left at its default, then talk.
        const PemmoFaceState state{PemmoDrawNames::mood(QString::fromLatin1(row.mood)), row.blink, {}, row.talk};
        const QImage image = PemmoFacePainter::render(QSize(kSide, kSide), state);
        const QPointF centre = row.mouth ? QPointF(0.5, 0.64) : QPointF(0.41, 0.585);
        // For the open eye's upper probe this gives (0.41, 0.585 - 0.02) × 800 = (328, 452).
        const QColor c = at(image, (centre + row.offset) * kSide);
        EXPECT_TRUE(matches(c, row.expect)) << row.mood << " blink " << row.blink << " talk " << row.talk << ": "
                                            << row.why << " (got " << c.name(QColor::HexArgb).toStdString() << ")";
    }
}

// The small face of the puddle: eyes at (0.44, 0.69), eye size 0.04.
TEST(FaceDrawingTest, SmallFaceClosesAboveSixTenths)
{
    const struct
    {
        const char *mood;
        // Here the limit is on the blink itself and is strict: 0.6 still draws an open eye, 0.61 a
        // closed one.
        double blink;
        double dy;
        Expect expect;
        const char *why;
    } rows[] = {
        {"happy", 0.61, -0.015, Expect::NotInk, "closed above 0.6"},
        {"happy", 0.6, -0.015, Expect::Ink, "exactly 0.6 is open"},
        {"worried", 0.61, 0.009, Expect::Ink, "a closed eye is a curve"},
        {"proud", 0.61, -0.011, Expect::Ink, "proud keeps its upward arc"},
        {"proud", 0.61, 0.01, Expect::NotInk, "proud keeps its upward arc"},
        {"dizzy", 0.61, -0.015, Expect::Ink, "dizzy stays open"},
        {"focused", 0.6, 0.0, Expect::Ink, "focused is a flat oval"},
        {"focused", 0.6, -0.015, Expect::NotInk, "focused is a flat oval"},
    };
    const QSize size(kSide, kSide);
    for (const auto &row : rows) {
        // A new pose for each row, so nothing carries over from the row before.
        PemmoPose pose;
        // The liquid stage is what brings in the small face, with its own eye shapes and limit.
        pose.stage = PemmoStage::liquid;
        pose.mood = PemmoDrawNames::mood(QString::fromLatin1(row.mood));
        pose.blink = row.blink;
        const QImage image = PemmoFigurePainter::render(size, pose);
        // unit() is used instead of a plain multiplication by the side, because the figure's
        // canvas keeps a margin around its unit square.
        const QColor c = at(image, unit(size, 0.44, 0.69 + row.dy));
        EXPECT_TRUE(matches(c, row.expect)) << row.mood << " blink " << row.blink << ": " << row.why << " (got "
                                            << c.name(QColor::HexArgb).toStdString() << ")";
    }
}

} // namespace
