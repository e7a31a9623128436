#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <tuple>

// A soft shadow under a rounded shape, drawn without shaders so it shows with
// every scene-graph backend: the shape's mask, blurred on the CPU once per
// size and look and kept as an image. Place it behind the shape, reaching `blur` past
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
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

    // The shadow of `shape` (pixels) in an image of `size`; public for tests.
    // Shadows of one look share the picture made first.
    static QImage render(const QSize &size, const QRectF &shape, double radius, double blur, const QColor &color);
    // The shadow of whatever `shape` covers (its alpha, any colours), softened by
    // `blur` pixels and painted in `color`: the image is the size of `shape`.
    static QImage shadowOf(const QImage &shape, double blur, const QColor &color);

signals:
    void changed();

private:
    static QImage draw(const QSize &size, const QRectF &shape, double radius, double blur, const QColor &color);
    void refresh();
    QColor m_color = QColor(0, 0, 0, 40);
    double m_radius = 12;
    double m_blur = 10;
    double m_offsetY = 3;
    QImage m_cache;
    std::tuple<QRgb, double, double, double> m_cacheKey;
};
