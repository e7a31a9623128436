#pragma once

#include "mascot/PemmoStage.h"

#include <QPointF>

// Where an accessory lands: the accessories are drawn once around the
// finished dessert (the reference drawing, face centre (0.5, 0.585), top of
// the head (0.5, 0.26), hands (0.17, 0.76) and (0.83, 0.76)); an anchor moves
// the reference point `src` to `dst` and scales everything about it by `s`.
struct PemmoAnchor
{
    double s = 1.0;
    QPointF src;
    QPointF dst;

    static PemmoAnchor identity() { return {}; }
    // The unit point `p` of the reference drawing, where it lands.
    QPointF map(QPointF p) const { return dst + s * (p - src); }
};

// The four anchors of one growth stage: face, head and both hands.
struct PemmoAnchors
{
    PemmoAnchor face;
    PemmoAnchor head;
    PemmoAnchor left;
    PemmoAnchor right;

    static PemmoAnchors forStage(PemmoStage stage);
};
