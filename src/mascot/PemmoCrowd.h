#pragma once

#include "mascot/PemmoEffectItem.h"

#include <QColor>

// Stacks of little document pages squeezing the mascot from both sides while
// the disk is short of space: `level` pages a side (1 tight, 2 crowded), the
// more pages the closer both stacks press in.
class PemmoCrowd : public PemmoEffectItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int level READ level WRITE setLevel NOTIFY levelChanged)
public:
    explicit PemmoCrowd(QQuickItem *parent = nullptr);

    int level() const { return m_level; }
    void setLevel(int level);

    void paint(QPainter *painter) override;
    // The pages round `centre` for mascot size `size`, in the theme's colours.
    static void paintPages(QPainter *painter, QPointF centre, double size, int level, const QColor &surface,
                           const QColor &accent);

signals:
    void levelChanged();

private:
    int m_level = 0;
};
