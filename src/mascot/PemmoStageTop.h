#pragma once

#include "mascot/PemmoLook.h"
#include "mascot/PemmoStage.h"

class PemmoPen;

// What stands in front of the dessert: only while it is being turned out,
// the glass mould, lifted off it and tilted, or (asleep, on the weekend)
// put aside at the left.
class PemmoStageTop
{
public:
    static void paint(const PemmoPen &pen, PemmoStage stage, PemmoLook look);
};
