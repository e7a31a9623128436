#pragma once

#include "mascot/PemmoMood.h"

#include <QPointF>

class PemmoPen;

// The small face of the two early stages (the puddle and the glass): two
// blush ovals, two eyes and a little smile; it has no talking mouth.
class PemmoSmallFace
{
public:
    struct Layout
    {
        double leftEyeX;
        double rightEyeX;
        double eyeY;
        double leftBlushX;
        double rightBlushX;
        double blushY;
        double mouthY;
        double eyeSize = 0.04;
    };

    static void paint(const PemmoPen &pen, const Layout &layout, PemmoMood mood, double blink, QPointF gaze);
    // Whether the eyes are drawn closed: above 0.6 every mood but proud
    // (its arcs) and dizzy (always open) closes them; sleepy always does.
    static bool eyesClosed(PemmoMood mood, double blink);
};
