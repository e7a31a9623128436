#pragma once

#include <QColor>
#include <QQuickPaintedItem>

// A soft shadow under a rounded shape, drawn without shaders so it shows with
// every scene-graph backend. Place it behind the shape, reaching `blur` past
// it on every side (anchors.margins: -blur); the shape itself is the item's
// rectangle inset by `blur`, moved down by `offsetY`.
class SoftShadow : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(double blur READ blur WRITE setBlur NOTIFY changed)
    Q_PROPERTY(double offsetY READ offsetY WRITE setOffsetY NOTIFY changed)
public:
    explicit SoftShadow(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &c);
    double radius() const { return m_radius; }
    void setRadius(double r);
    double blur() const { return m_blur; }
    void setBlur(double b);
    double offsetY() const { return m_offsetY; }
    void setOffsetY(double y);

    void paint(QPainter *painter) override;

signals:
    void changed();

private:
    void refresh();
    QColor m_color = QColor(0, 0, 0, 40);
    double m_radius = 12;
    double m_blur = 10;
    double m_offsetY = 3;
};
