#pragma once

#include "mascot/PemmoEffectItem.h"

// The glass of water of a break reminder: 0.12 × 0.16 of the mascot size,
// standing on its bottom edge, centred in the item.
class PemmoWaterGlass : public PemmoEffectItem
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit PemmoWaterGlass(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;
    static void paintGlass(QPainter *painter, QPointF centre, double size);

protected:
    QSizeF implicitFor(double size) const override { return QSizeF(0.12 * size + 8, 0.16 * size + 8); }
};
