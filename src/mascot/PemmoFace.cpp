/*
 * Joins a stored picture of the dessert with features drawn afresh in each paint. The setters
 * write to one shared state, and only when the value differs; they then go through changed(),
 * which schedules the repaint and notifies QML. Painting renews the picture only when its pixel
 * size or scale no longer fits, so a moving eye or mouth does not cost a new dessert.
 */
#include "mascot/PemmoFace.h"

#include "mascot/PemmoDrawNames.h"

#include <QPainter>
#include <QQuickWindow>
#include <cmath>

PemmoFace::PemmoFace(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

QString PemmoFace::mood() const
{
    return PemmoDrawNames::name(m_state.mood);
}

void PemmoFace::setMood(const QString &mood)
{
    const PemmoMood value = PemmoDrawNames::mood(mood);
    if (value != m_state.mood) {
        m_state.mood = value;
        changed();
    }
}

void PemmoFace::setBlink(double blink)
{
    if (blink != m_state.blink) {
        m_state.blink = blink;
        changed();
    }
}

void PemmoFace::setLook(QPointF look)
{
    if (look != m_state.look) {
        m_state.look = look;
        changed();
    }
}

void PemmoFace::setTalk(double talk)
{
    if (talk != m_state.talk) {
        m_state.talk = talk;
        changed();
    }
}

void PemmoFace::changed()
{
    update();
    emit stateChanged();
}

void PemmoFace::paint(QPainter *painter)
{
    // Without a window the scale falls back to 1. Rounding up keeps a fractional edge covered:
    // 40.3 units at scale 2 give 81 pixels, not 80.
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
    if (pixels.isEmpty())
        return;
    const QRectF area(QPointF(0, 0), size());
    if (m_dessert.size() != pixels || m_dessert.devicePixelRatio() != dpr) {
        m_dessert = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // With the ratio set, a painter on the image works in item units, so the same area serves
        // both layers.
        m_dessert.setDevicePixelRatio(dpr);
        m_dessert.fill(Qt::transparent);
        QPainter p(&m_dessert);
        p.setRenderHint(QPainter::Antialiasing);
        PemmoFacePainter::paintDessert(&p, area);
    }
    painter->drawImage(QPointF(0, 0), m_dessert);
    PemmoFacePainter::paintFeatures(painter, area, m_state);
}

#include "moc_PemmoFace.cpp"
