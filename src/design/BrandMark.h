#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>

// The application's mark: a rounded trapezoid with a wave and two eyes cut
// out, drawn as a vector in `tint` (none: the theme's accent).
class BrandMark : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY tintChanged)
public:
    explicit BrandMark(QQuickItem *parent = nullptr);

    // The mark in the square of side min(width, height) at the rectangle's
    // origin, in y-up coordinates; fill it with the odd-even rule.
    static QPainterPath path(const QRectF &rect);
    // Fills the mark in black into `rect` (template images of the status item).
    static bool drawTemplate(QPainter *painter, const QRectF &rect);

    QColor tint() const { return m_tint; }
    void setTint(const QColor &tint);
    void paint(QPainter *painter) override;

signals:
    void tintChanged();

private:
    QColor m_tint; // invalid: none
};
