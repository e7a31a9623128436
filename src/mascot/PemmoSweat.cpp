/*
 * Renders one drop into an image and then stamps it once or twice around the centre, each copy
 * with its own offset, angle and scale. The setters only store a value, ask for a redraw and
 * signal; the drop image is built anew on each paint. The static painter takes everything as
 * arguments, so it works without an item.
 */
#include "mascot/PemmoSweat.h"

#include "design/SymbolImage.h"
#include "design/TextScale.h"
#include "mascot/PemmoPaints.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace {

// One drop: the symbol filled with a light-to-deep blue from top to bottom.
QImage dropImage(double side, double dpr)
{
    // Rounded up so the drop is not cut off, and at least 1 because a QImage of size 0 is null and
    // cannot be painted on.
    const int pixels = std::max(1, int(std::ceil(side * dpr)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    SymbolImage::paintSymbol(&p, QStringLiteral("drop.fill"), Qt::white, QRectF(0, 0, pixels, pixels));
    // The white symbol serves as a stencil: SourceIn keeps the gradient only where the symbol has
    // already left opaque pixels.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), PemmoPaints::gradient({"#BDE6FA", "#6CB8E6"}, QPointF(0, 0), QPointF(0, pixels)));
    p.end();
    // Set after painting, so that the drawing above could work in plain pixels.
    image.setDevicePixelRatio(dpr);
    return image;
}

} // namespace

PemmoSweat::PemmoSweat(QQuickItem *parent)
    : PemmoEffectItem(parent)
{
}

void PemmoSweat::setDrops(int drops)
{
    if (drops == m_drops)
        return;
    m_drops = drops;
    redraw();
    emit dropsChanged();
}

void PemmoSweat::setLower(double lower)
{
    if (lower == m_lower)
        return;
    m_lower = lower;
    redraw();
    emit dropsChanged();
}

void PemmoSweat::paint(QPainter *painter)
{
    paintDrops(painter, boundingRect().center(), mascotSize(), m_drops, m_lower);
}

void PemmoSweat::paintDrops(QPainter *painter, QPointF centre, double s, int drops, double lower)
{
    if (s <= 0)
        return;
    // The drop follows the text scale as well as the mascot: size 100 at scale 1 gives a side of
    // 7.5.
    const double side = 0.075 * s * TextScale::current();
    const double dpr = painter->device()->devicePixelRatioF();
    // At least two pixels per unit, which leaves detail for the rotated and scaled copies; a side
    // of 7.5 gives a 15-pixel image.
    const QImage drop = dropImage(side, std::max(dpr, 2.0));
    // Offsets are from the centre. With s = 100 and lower = 0 the first drop is 19 right and 10
    // up, the second 20 left and 4 up at three-quarter size.
    const struct
    {
        QPointF offset;
        double angle;
        double scale;
    } placed[] = {{{0.19 * s, (lower - 0.1) * s}, -12, 1.0}, {{-0.2 * s, (lower - 0.04) * s}, 10, 0.75}};
    // Zero or a negative count still draws one drop.
    const int count = drops >= 2 ? 2 : 1;
    PemmoPaints::shadowLayer(
        painter, 1.0, QColor(0, 0, 0, 26),
        [&](QPainter *p) {
            for (int i = 0; i < count; ++i) {
                p->save();
                // Moving first and then turning and scaling lets each drop turn about its own
                // centre, as its rectangle is centred on the origin.
                p->translate(centre + placed[i].offset);
                p->rotate(placed[i].angle);
                p->scale(placed[i].scale, placed[i].scale);
                p->drawImage(QRectF(-side / 2, -side / 2, side, side), drop);
                p->restore();
            }
        },
        1.0, QPointF(0, 0));
}

#include "moc_PemmoSweat.cpp"
