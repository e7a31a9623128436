#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariantAnimation>

// The snap wheel's drawing, as large as the item is wide: a disc with eight
// sectors around a centre circle, the selected sector (or the centre, for
// maximize) in the accent colour, and the selection's symbol in the centre.
// Angles grow counter-clockwise on screen, sector 0 pointing right. A new
// selection takes the accent over 0.22 s from the old one, at once when
// motion is reduced.
class SnapWheelShape : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // A SnapAction raw value; -1 for none.
    Q_PROPERTY(int selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(QColor accent MEMBER m_accent NOTIFY colorsChanged)
    Q_PROPERTY(QColor primary MEMBER m_primary NOTIFY colorsChanged)
    // The disc's ground and its rim.
    Q_PROPERTY(QColor ground MEMBER m_ground NOTIFY colorsChanged)
    Q_PROPERTY(QColor rim MEMBER m_rim NOTIFY colorsChanged)
public:
    explicit SnapWheelShape(QQuickItem *parent = nullptr);

    int selection() const { return m_selection; }
    void setSelection(int selection);

    void paint(QPainter *painter) override;

signals:
    void selectionChanged();
    void colorsChanged();

private:
    static constexpr int kChangeMs = 220;

    // How much of the accent the part for `index` (8: the centre) shows now.
    double share(int index) const;

    int m_selection = -1;
    int m_previous = -1;
    QVariantAnimation m_change;
    QColor m_accent = QColor(0x3b, 0x82, 0xf6);
    QColor m_primary = Qt::black;
    QColor m_ground = QColor(255, 255, 255, 200);
    QColor m_rim = QColor(255, 255, 255, 64);
};
