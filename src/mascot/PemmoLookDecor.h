#pragma once

#include "mascot/PemmoAnchor.h"
#include "mascot/PemmoLook.h"

class PemmoPen;

// The outfit of each time of day: the accessories are drawn around the
// finished dessert and land on the smaller bodies through the stage's
// anchors (face, head, left and right hand). The "z" letters and "</>"
// follow the text scale, kept between 1.0 and 1.4.
class PemmoLookDecor
{
public:
    static void paint(const PemmoPen &pen, PemmoLook look, const PemmoAnchors &anchors);

private:
    static void commute(const PemmoPen &pen, const PemmoAnchors &a);
    static void lunch(const PemmoPen &pen, const PemmoAnchors &a);
    static void slack(const PemmoPen &pen, const PemmoAnchors &a);
    static void offWork(const PemmoPen &pen, const PemmoAnchors &a);
    static void sleep(const PemmoPen &pen, const PemmoAnchors &a);
    static void weekend(const PemmoPen &pen, const PemmoAnchors &a);
    static void nightOwl(const PemmoPen &pen, const PemmoAnchors &a);
};
