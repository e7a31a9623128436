/*
 * Draws the figure in three passes, back, live face and front, each building its own pen from the
 * same canvas size so that they line up. paintDirect() runs them straight onto the painter;
 * paint() keeps back and front as images and draws only the live face between them.
 */
#include "mascot/PemmoFigurePainter.h"

#include "design/TextScale.h"
#include "mascot/PemmoAnchor.h"
#include "mascot/PemmoFacePainter.h"
#include "mascot/PemmoLookDecor.h"
#include "mascot/PemmoPen.h"
#include "mascot/PemmoStageBody.h"
#include "mascot/PemmoStageTop.h"

#include <QPainter>
#include <cmath>

namespace {

// In these stages the face is split: the dessert belongs to the cached back, the features to the
// live pass. In the others PemmoStageBody draws the face.
bool hasBigFace(PemmoStage stage)
{
    return stage == PemmoStage::unmolding || stage == PemmoStage::done;
}

QRectF unitSquare(const PemmoPen &pen)
{
    return QRectF(pen.origin(), QSizeF(pen.unit(), pen.unit()));
}

QImage layerImage(QSize pixels, double dpr)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

// Scales about a seat three quarters down the unit square, so that point stays put: with origin
// (20, 20) and unit 100 the seat is (70, 95) and the top edge moves from 20 to 30.5. The transform
// stays on the painter, so callers save and restore around it, and both halves of the face must
// use it to match.
void PemmoFigurePainter::enterFace(QPainter *painter, const PemmoPen &pen, PemmoStage stage)
{
    if (stage != PemmoStage::unmolding)
        return;
    const QPointF seat = pen.origin() + QPointF(0.5, 0.75) * pen.unit();
    painter->translate(seat);
    painter->scale(0.86, 0.86);
    painter->translate(-seat);
}

void PemmoFigurePainter::paintBack(QPainter *painter, QSizeF size, PemmoStage stage, PemmoLook look)
{
    const PemmoPen pen = PemmoPen::forCanvas(painter, size);
    PemmoStageBody::paintBody(pen, stage, look);
    if (hasBigFace(stage)) {
        painter->save();
        enterFace(painter, pen, stage);
        PemmoFacePainter::paintDessert(painter, unitSquare(pen));
        painter->restore();
    }
}

void PemmoFigurePainter::paintLive(QPainter *painter, QSizeF size, const PemmoPose &pose)
{
    const PemmoPen pen = PemmoPen::forCanvas(painter, size);
    if (hasBigFace(pose.stage)) {
        painter->save();
        enterFace(painter, pen, pose.stage);
        PemmoFacePainter::paintFeatures(painter, unitSquare(pen), {pose.mood, pose.blink, pose.gaze, pose.talk});
        painter->restore();
    } else {
        PemmoStageBody::paintFace(pen, pose.stage, pose.mood, pose.blink, pose.gaze);
    }
}

void PemmoFigurePainter::paintFront(QPainter *painter, QSizeF size, PemmoStage stage, PemmoLook look)
{
    const PemmoPen pen = PemmoPen::forCanvas(painter, size);
    PemmoStageTop::paint(pen, stage, look);
    PemmoLookDecor::paint(pen, look, PemmoAnchors::forStage(stage));
}

void PemmoFigurePainter::paintDirect(QPainter *painter, QSizeF size, const PemmoPose &pose)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    paintBack(painter, size, pose.stage, pose.look);
    paintLive(painter, size, pose);
    paintFront(painter, size, pose.stage, pose.look);
    painter->restore();
}

void PemmoFigurePainter::paint(QPainter *painter, QSizeF size, const PemmoPose &pose, double dpr)
{
    // Rounded up so that a fractional edge still gets its pixel: 33.3 wide at ratio 1.5 is 49.95,
    // so 50.
    const QSize pixels(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr)));
    if (pixels.isEmpty())
        return;
    const Key key{pose.stage, pose.look, pixels, dpr, TextScale::current()};
    // Mood, blink, gaze and talk are not in the key, so nothing that depends on them may be drawn
    // in the back or front pass. Only one entry is kept: going back to an earlier look draws the
    // layers again.
    if (!(key == m_key) || m_back.isNull()) {
        m_key = key;
        ++m_stillRenders;
        m_back = layerImage(pixels, dpr);
        m_front = layerImage(pixels, dpr);
        // Both image painters end with this block, before the images are drawn below.
        QPainter back(&m_back);
        back.setRenderHint(QPainter::Antialiasing);
        paintBack(&back, size, pose.stage, pose.look);
        QPainter front(&m_front);
        front.setRenderHint(QPainter::Antialiasing);
        paintFront(&front, size, pose.stage, pose.look);
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->drawImage(QPointF(0, 0), m_back);
    paintLive(painter, size, pose);
    painter->drawImage(QPointF(0, 0), m_front);
    painter->restore();
}

QImage PemmoFigurePainter::render(QSize size, const PemmoPose &pose)
{
    QImage image = layerImage(size, 1.0);
    QPainter painter(&image);
    paintDirect(&painter, QSizeF(size), pose);
    return image;
}
