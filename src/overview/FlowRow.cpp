/*
 * Lays out visible child items left to right, wrapping onto new lines. Child, spacing and width
 * changes only call polish(), so several of them collapse into one updatePolish() pass, which
 * sizes the row with measure() and positions the items with place(). Those two functions repeat
 * the same wrapping rule and must change together, or the reported height no longer fits the
 * positions.
 */
#include "overview/FlowRow.h"

#include <algorithm>

FlowRow::FlowRow(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void FlowRow::setSpacing(qreal spacing)
{
    if (qFuzzyCompare(m_spacing, spacing))
        return;
    m_spacing = spacing;
    emit spacingChanged();
    polish();
}

QSizeF FlowRow::measure(const QList<QSizeF> &items, std::optional<qreal> proposedWidth, qreal spacing)
{
    const qreal available = proposedWidth.value_or(unspecifiedWidth);
    qreal run = 0;
    qreal lineHeight = 0;
    qreal total = 0;
    qreal widest = 0;
    for (const QSizeF &item : items) {
        // run already includes the gap after the previous item. With widths 50, 50, 50, height 20,
        // spacing 8 and 120 available, the third item wraps (116 + 50 > 120), giving 108 x 48.
        if (run > 0 && run + item.width() > available) {
            total += lineHeight + spacing;
            run = 0;
            lineHeight = 0;
        }
        run += item.width() + spacing;
        // Takes off the trailing gap, which belongs to no item.
        widest = std::max(widest, run - spacing);
        lineHeight = std::max(lineHeight, item.height());
    }
    return {std::min(widest, available), total + lineHeight};
}

QList<QPointF> FlowRow::place(const QList<QSizeF> &items, const QRectF &bounds, qreal spacing)
{
    QList<QPointF> points;
    QPointF at = bounds.topLeft();
    qreal lineHeight = 0;
    for (const QSizeF &item : items) {
        const bool firstOfLine = at.x() <= bounds.left();
        if (!firstOfLine && at.x() + item.width() > bounds.right()) {
            at = QPointF(bounds.left(), at.y() + lineHeight + spacing);
            lineHeight = 0;
        }
        points << at;
        at.rx() += item.width() + spacing;
        lineHeight = std::max(lineHeight, item.height());
    }
    return points;
}

QList<QQuickItem *> FlowRow::shownItems() const
{
    QList<QQuickItem *> items;
    for (QQuickItem *child : childItems())
        if (child->isVisible())
            items << child;
    return items;
}

void FlowRow::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemChildAddedChange) {
        QQuickItem *child = data.item;
        connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // Drops the connections made on adding, so a child moved elsewhere no longer triggers
        // layout here.
        data.item->disconnect(this);
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void FlowRow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void FlowRow::updatePolish()
{
    const QList<QQuickItem *> items = shownItems();
    QList<QSizeF> sizes;
    for (QQuickItem *item : items)
        sizes << QSizeF(item->implicitWidth(), item->implicitHeight());
    // The implicit width is what the items want with no width offered; the
    // height follows the width the row was given, if any.
    const QSizeF ideal = measure(sizes, std::nullopt, m_spacing);
    const QSizeF given = widthValid() ? measure(sizes, width(), m_spacing) : ideal;
    // Must come before place(): with no explicit width, width() follows the implicit width set
    // here.
    setImplicitSize(ideal.width(), given.height());
    const QList<QPointF> points = place(sizes, QRectF(0, 0, width(), height()), m_spacing);
    for (qsizetype i = 0; i < items.size(); ++i) {
        // points and sizes share the order of items, so one index serves all three.
        items[i]->setSize(sizes[i]);
        items[i]->setPosition(points[i]);
    }
}

#include "moc_FlowRow.cpp"
