#pragma once

#include "mascot/PemmoMood.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;

// What a face shows: the mood, the eyelids (0 open to 1 shut), the eye
// direction (each component about −1…1, positive x right, positive y down)
// and the mouth opening while speaking (0 closed to 1 wide).
struct PemmoFaceState
{
    PemmoMood mood = PemmoMood::happy;
    double blink = 0;
    QPointF look;
    double talk = 0;

    bool operator==(const PemmoFaceState &) const = default;
};

// The finished dessert with its caramel cap and its big face. It draws into
// the centred square of side min(width, height) of the area it is given;
// every length is a fraction of that side. The dessert itself (shadow, body,
// caramel and highlights) never changes with the state, so it is a layer of
// its own that callers may keep; the features (cheeks, eyes, mouth) follow
// the state.
class PemmoFacePainter
{
public:
    static QRectF square(const QRectF &area);
    static QPainterPath outline(); // in units of the square's side

    static void paint(QPainter *painter, const QRectF &area, const PemmoFaceState &state);
    static void paintDessert(QPainter *painter, const QRectF &area);
    static void paintFeatures(QPainter *painter, const QRectF &area, const PemmoFaceState &state);

    // The face alone in a transparent image of `size` pixels.
    static QImage render(QSize size, const PemmoFaceState &state);

private:
    static void paintEyes(QPainter *painter, const PemmoFaceState &state, QPointF shift);
    static void paintMouth(QPainter *painter, const PemmoFaceState &state, QPointF centre);
};
