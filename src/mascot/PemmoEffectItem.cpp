/*
 * Turns each change of mascot size into a new implicit size, a repaint and a signal, in that
 * order; a subclass shapes its own box through implicitFor.
 */
#include "mascot/PemmoEffectItem.h"

#include "design/TextScale.h"
#include "design/Theme.h"

PemmoEffectItem::PemmoEffectItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setAcceptTouchEvents(false);
    connect(TextScale::shared(), &TextScale::changed, this, [this] { update(); });
    connect(Theme::shared(), &Theme::changed, this, [this] { update(); });
    // Virtual calls in a constructor do not reach a subclass, so the default box is written out
    // here: 140 by 140 for the starting size of 100.
    const QSizeF initial(1.4 * m_size, 1.4 * m_size);
    setImplicitSize(initial.width(), initial.height());
}

void PemmoEffectItem::setMascotSize(double size)
{
    if (size == m_size)
        return;
    m_size = size;
    const QSizeF implicit = implicitFor(size);
    setImplicitSize(implicit.width(), implicit.height());
    update();
    emit sizeChanged();
}

#include "moc_PemmoEffectItem.cpp"
