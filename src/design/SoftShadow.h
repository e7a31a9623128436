#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <tuple>

// A soft shadow under a rounded shape, drawn without shaders so it shows with
// every scene-graph backend: the shape's mask, blurred on the CPU once per
// size and look and kept as an image. Place it behind the shape, reaching `blur` past
// it on every side (anchors.margins: -blur); the shape itself is the item's
// rectangle inset by `blur`, moved down by `offsetY`. The picture is shown as
// it is, as the item's texture: shadows of one look hold one image between
// them and nothing is painted per item.
class SoftShadow : public QQuickItem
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
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    QColor m_color = QColor(0, 0, 0, 40);
    double m_radius = 12;
    double m_blur = 10;
    double m_offsetY = 3;
    QImage m_cache;
    std::tuple<QRgb, double, double, double> m_cacheKey;
    bool m_cacheShown = false; // the node's texture is made from m_cache
};
