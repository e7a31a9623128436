#pragma once

#include "mascot/PemmoEffectItem.h"

#include <QColor>

// A celebration: twelve stars and sparkles fly up from the mascot and fall
// back, fading, as the host moves `t` from 0 to 1; `seed` turns the pattern.
class PemmoStarBurst : public PemmoEffectItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double t READ progress WRITE setProgress NOTIFY burstChanged)
    Q_PROPERTY(int seed READ seed WRITE setSeed NOTIFY burstChanged)
public:
    explicit PemmoStarBurst(QQuickItem *parent = nullptr);

    double progress() const { return m_t; }
    void setProgress(double t);
    int seed() const { return m_seed; }
    void setSeed(int seed);

    void paint(QPainter *painter) override;
    static void paintBurst(QPainter *painter, QPointF centre, double size, double t, int seed, const QColor &accent);

signals:
    void burstChanged();

protected:
    QSizeF implicitFor(double size) const override { return QSizeF(2.6 * size, 2.6 * size); }

private:
    double m_t = 0;
    int m_seed = 0;
};
