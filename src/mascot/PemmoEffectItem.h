#pragma once

#include <QQuickPaintedItem>

// The base of the small drawings round the mascot (props, crowd, sweat,
// star burst, water glass): sized from the mascot size `size`, drawn about
// the item's centre, redrawn when the theme or the text scale changes, and
// never in the way of the pointer (no buttons, no hover).
class PemmoEffectItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a base of the mascot's drawings")
    Q_PROPERTY(double size READ mascotSize WRITE setMascotSize NOTIFY sizeChanged)
public:
    explicit PemmoEffectItem(QQuickItem *parent = nullptr);

    double mascotSize() const { return m_size; }
    void setMascotSize(double size);

signals:
    void sizeChanged();

protected:
    // The implicit size of the item for mascot size s (default 1.4 s square).
    virtual QSizeF implicitFor(double size) const { return QSizeF(1.4 * size, 1.4 * size); }
    // Call from setters: schedules a repaint.
    void redraw() { update(); }

private:
    double m_size = 100;
};
