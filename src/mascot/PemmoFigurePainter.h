#pragma once

#include "mascot/PemmoLook.h"
#include "mascot/PemmoMood.h"
#include "mascot/PemmoStage.h"

#include <QImage>
#include <QPointF>
#include <QSize>

class QPainter;
class PemmoPen;

// Everything a figure shows: the growth stage, the outfit, the mood, the
// eyelids (0 open, 1 shut), the gaze toward the pointer (each component
// −1…1) and the talking mouth.
struct PemmoPose
{
    PemmoStage stage = PemmoStage::done;
    PemmoLook look = PemmoLook::plain;
    PemmoMood mood = PemmoMood::happy;
    double blink = 0;
    QPointF gaze;
    double talk = 0;
};

// The whole mascot on one canvas of W × H: the unit square of side
// u = min(W, H) / 1.4 sits centred in it, and the margin around it holds
// what reaches past the body (droplets, the fishing rod, the "z" letters).
// From back to front: the stage's body, the big face (being turned out and
// finished), the mould, the outfit.
//
// The layers that never change with blink, gaze or talk (body, mould,
// outfit, the dessert under the big face) are kept as two images per stage,
// look, size, device pixel ratio and text scale, so a blink or gaze step
// only draws the face's features again.
class PemmoFigurePainter
{
public:
    // Paints onto `painter` a canvas of `size` (logical), cached for `dpr`.
    void paint(QPainter *painter, QSizeF size, const PemmoPose &pose, double dpr);
    // How many times the still layers were drawn (not taken from the cache).
    int stillRenders() const { return m_stillRenders; }

    // One figure in a transparent image of `size` pixels, nothing cached.
    static QImage render(QSize size, const PemmoPose &pose);
    // The figure drawn straight onto a painter, nothing cached.
    static void paintDirect(QPainter *painter, QSizeF size, const PemmoPose &pose);

private:
    struct Key
    {
        PemmoStage stage = PemmoStage::done;
        PemmoLook look = PemmoLook::plain;
        QSize pixels;
        double dpr = 0;
        double textScale = 0;
        bool operator==(const Key &) const = default;
    };

    static void paintBack(QPainter *painter, QSizeF size, PemmoStage stage, PemmoLook look);
    static void paintLive(QPainter *painter, QSizeF size, const PemmoPose &pose);
    static void paintFront(QPainter *painter, QSizeF size, PemmoStage stage, PemmoLook look);
    // The big face is seated on the plate: 0.86 while being turned out.
    static void enterFace(QPainter *painter, const PemmoPen &pen, PemmoStage stage);

    Key m_key;
    QImage m_back;
    QImage m_front;
    int m_stillRenders = 0;
};
