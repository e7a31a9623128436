#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>

// A radial glow of `color` (with its opacity) falling off to clear from the
// point (`centerX`, `centerY`, fractions of the item's size) out to `radius`
// points. A faint colour spread over a wide area shows steps of one colour
// level as rings; each pixel gets a little noise before it is rounded to
// 8 bits, which breaks the rings up. The noise is the same on every paint.
class DitheredGlow : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double centerX READ centerX WRITE setCenterX NOTIFY changed)
    Q_PROPERTY(double centerY READ centerY WRITE setCenterY NOTIFY changed)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
public:
    explicit DitheredGlow(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &c);
    double centerX() const { return m_centerX; }
    void setCenterX(double x);
    double centerY() const { return m_centerY; }
    void setCenterY(double y);
    double radius() const { return m_radius; }
    void setRadius(double r);

    void paint(QPainter *painter) override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

    // The glow as a premultiplied image of `size` pixels; public for tests.
    static QImage render(const QSize &size, const QColor &color, QPointF center, double radius);

signals:
    void changed();

private:
    void refresh();
    QColor m_color = Qt::transparent;
    double m_centerX = 0.5;
    double m_centerY = 0.3;
    double m_radius = 480;
};
