#pragma once

#include "mascot/PemmoEffectItem.h"

// Sweat drops on the mascot's head: the first drop at the right always, a
// second at the left when `drops` is 2 or more; `lower` moves both down by
// that fraction of the size.
class PemmoSweat : public PemmoEffectItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int drops READ drops WRITE setDrops NOTIFY dropsChanged)
    Q_PROPERTY(double lower READ lower WRITE setLower NOTIFY dropsChanged)
public:
    explicit PemmoSweat(QQuickItem *parent = nullptr);

    int drops() const { return m_drops; }
    void setDrops(int drops);
    double lower() const { return m_lower; }
    void setLower(double lower);

    void paint(QPainter *painter) override;
    static void paintDrops(QPainter *painter, QPointF centre, double size, int drops, double lower);

signals:
    void dropsChanged();

private:
    int m_drops = 1;
    double m_lower = 0;
};
