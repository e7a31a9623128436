#pragma once

#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <optional>

// A row of items that wraps onto further lines, each item at its implicit
// size, `spacing` between items and between lines (reply buttons, suggestion
// chips). With no width of its own it measures as if 600 px were offered.
// An item wider than the row sits alone on its line: a line only wraps after
// its first item.
class FlowRow : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
public:
    static constexpr qreal unspecifiedWidth = 600;

    explicit FlowRow(QQuickItem *parent = nullptr);

    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);

    // The size the items need in `proposedWidth` (none: 600).
    static QSizeF measure(const QList<QSizeF> &items, std::optional<qreal> proposedWidth, qreal spacing);
    // The top-left corner of each item inside `bounds`.
    static QList<QPointF> place(const QList<QSizeF> &items, const QRectF &bounds, qreal spacing);

signals:
    void spacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;

private:
    QList<QQuickItem *> shownItems() const;

    qreal m_spacing = 8;
};
