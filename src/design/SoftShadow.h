#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QQuickItem>
#include <tuple>
#include <utility>

// A soft shadow under a rounded shape, drawn without shaders so it shows with
// every scene-graph backend: the shape's mask, blurred on the CPU and kept as
// an image. Place it behind the shape, reaching `blur` past it on every side
// (anchors.margins: -blur); the shape itself is the item's rectangle inset by
// `blur`, moved down by `offsetY`. Past its rounded corners the blurred edge
// of a rectangle is the same all along, so the picture is made only as large
// as the four corners and one pixel between them, and shown in nine pieces:
// the corners as they are, the edges stretched, the middle as one colour.
// Shadows of one look hold one small picture between them whatever their
// size, and a new size moves the pieces without blurring again.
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
    // How a shadow of `size` pixels is shown: the picture to make (its size
    // and shape) and, for nine pieces, how far the corners reach in from each
    // side. A shape too small for nine pieces is made whole (`pieces` false).
    struct Layout
    {
        bool pieces = false;
        QSize picture;
        QRectF pictureShape;
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    static Layout layoutFor(const QSize &size, const QRectF &shape, double radius, double blur);
    // The nine pieces of a layout as (part of the picture, place in the
    // shadow), in pixels; empty ones are left out. The middle piece is the
    // last one.
    static QList<std::pair<QRectF, QRectF>> piecesOf(const Layout &layout, const QSize &size);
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
    Layout m_layout;
    std::tuple<QRgb, double, double, double> m_cacheKey;
    bool m_cacheShown = false; // the node's pieces show m_cache
};
