#pragma once

#include "mascot/PemmoLook.h"
#include "mascot/PemmoMood.h"
#include "mascot/PemmoStage.h"

#include <QPointF>

class PemmoPen;

// The body of each growth stage behind the face: the puddle with its
// droplets, the glass of custard (with a spoon in the plain look), or the
// plate the dessert sits on. The body never changes with blink or gaze;
// the small face of the two early stages does, so it is drawn apart.
class PemmoStageBody
{
public:
    static void paintBody(const PemmoPen &pen, PemmoStage stage, PemmoLook look);
    // The small face of the puddle and the glass; nothing for the later stages.
    static void paintFace(const PemmoPen &pen, PemmoStage stage, PemmoMood mood, double blink, QPointF gaze);

private:
    static void paintPuddle(const PemmoPen &pen, PemmoLook look);
    static void paintGlass(const PemmoPen &pen, PemmoLook look);
    static void paintPlate(const PemmoPen &pen);
};
