#include "design/SoftShadow.h"

#include <QCache>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

SoftShadow::SoftShadow(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    // Not drawn while hidden (see updatePaintNode): shown, it catches up.
    connect(this, &QQuickItem::visibleChanged, this, [this] { update(); });
}

void SoftShadow::refresh()
{
    update();
    emit changed();
}

void SoftShadow::setColor(const QColor &c)
{
    if (c != m_color) {
        m_color = c;
        refresh();
    }
}

void SoftShadow::setRadius(double r)
{
    if (r != m_radius) {
        m_radius = r;
        refresh();
    }
}

void SoftShadow::setBlur(double b)
{
    if (b != m_blur) {
        m_blur = b;
        refresh();
    }
}

void SoftShadow::setOffsetY(double y)
{
    if (y != m_offsetY) {
        m_offsetY = y;
        refresh();
    }
}

namespace {

// The radius of each of the three box blurs that soften a shadow of `blur`
// pixels (close to a Gaussian of `blur` / 2); the three together reach three
// times as far.
int boxRadiusOf(double blur)
{
    return std::max(1, int(std::lround(blur / 3.0)));
}

// One pass of a running-sum box blur along each row of a mask.
void blurRows(std::vector<float> &mask, int width, int height, int radius, std::vector<float> &line)
{
    line.resize(size_t(width));
    const float scale = 1.0f / float(2 * radius + 1);
    for (int y = 0; y < height; ++y) {
        float *row = mask.data() + size_t(y) * width;
        float sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < width) ? row[i] : 0.0f;
        for (int x = 0; x < width; ++x) {
            line[size_t(x)] = sum * scale;
            const int add = x + radius + 1;
            const int drop = x - radius;
            if (add < width)
                sum += row[add];
            if (drop >= 0)
                sum -= row[drop];
        }
        std::copy(line.begin(), line.end(), row);
    }
}

// The same pass down each column, every column at once: one running sum per
// column, moved a row at a time, so the mask is read row by row (a column at
// a time would touch a new cache line for every value). Each column's sum
// takes the same steps in the same order as a pass over that column alone.
void blurColumns(std::vector<float> &mask, int width, int height, int radius, std::vector<float> &sums,
                 std::vector<float> &out)
{
    sums.assign(size_t(width), 0.0f);
    out.resize(mask.size());
    const float scale = 1.0f / float(2 * radius + 1);
    const auto row = [&](int y) { return mask.data() + size_t(y) * width; };
    for (int i = 0; i <= radius && i < height; ++i) {
        const float *from = row(i);
        for (int x = 0; x < width; ++x)
            sums[size_t(x)] += from[x];
    }
    for (int y = 0; y < height; ++y) {
        float *to = out.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x)
            to[x] = sums[size_t(x)] * scale;
        const int add = y + radius + 1;
        const int drop = y - radius;
        if (add < height) {
            const float *from = row(add);
            for (int x = 0; x < width; ++x)
                sums[size_t(x)] += from[x];
        }
        if (drop >= 0) {
            const float *from = row(drop);
            for (int x = 0; x < width; ++x)
                sums[size_t(x)] -= from[x];
        }
    }
    mask.swap(out);
}

// What a shadow's picture is made from.
struct ShadowLook
{
    QSize size;
    QRectF shape;
    double radius;
    double blur;
    QRgb color;

    friend bool operator==(const ShadowLook &, const ShadowLook &) = default;
    friend size_t qHash(const ShadowLook &look, size_t seed = 0)
    {
        return qHashMulti(seed, look.size.width(), look.size.height(), look.shape.x(), look.shape.y(),
                          look.shape.width(), look.shape.height(), look.radius, look.blur, look.color);
    }
};

// The pictures made so far, by look, up to 16 MiB of them: cards, rows and
// buttons alike share one picture instead of each blurring its own. Render
// threads of several windows may ask at once.
QMutex madeLock;
QCache<ShadowLook, QImage> made(16 << 20);

} // namespace

QImage SoftShadow::render(const QSize &size, const QRectF &shape, double radius, double blur, const QColor &color)
{
    if (size.isEmpty()) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }
    const ShadowLook look{size, shape, radius, blur, color.rgba()};
    {
        QMutexLocker locker(&madeLock);
        if (const QImage *picture = made.object(look))
            return *picture;
    }
    const QImage picture = draw(size, shape, radius, blur, color);
    QMutexLocker locker(&madeLock);
    made.insert(look, new QImage(picture), qsizetype(picture.sizeInBytes()));
    return picture;
}

QImage SoftShadow::draw(const QSize &size, const QRectF &shape, double radius, double blur, const QColor &color)
{
    // The shape as a mask...
    QImage shapeMask(size, QImage::Format_Alpha8);
    shapeMask.fill(0);
    {
        QPainter p(&shapeMask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(shape, radius, radius);
    }
    return shadowOf(shapeMask, blur, color);
}

QImage SoftShadow::shadowOf(const QImage &shape, double blur, const QColor &color)
{
    const QSize size = shape.size();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (size.isEmpty())
        return image;
    const QImage alphaMask =
        shape.format() == QImage::Format_Alpha8 ? shape : shape.convertToFormat(QImage::Format_Alpha8);
    std::vector<float> mask(size_t(size.width()) * size.height());
    for (int y = 0; y < size.height(); ++y) {
        const uchar *line = alphaMask.constScanLine(y);
        for (int x = 0; x < size.width(); ++x)
            mask[size_t(y) * size.width() + x] = line[x] / 255.0f;
    }
    // ...softened by three box blurs, close to a Gaussian of `blur` / 2.
    const int boxRadius = boxRadiusOf(blur);
    std::vector<float> line, sums, out;
    for (int pass = 0; pass < 3; ++pass) {
        blurRows(mask, size.width(), size.height(), boxRadius, line);
        blurColumns(mask, size.width(), size.height(), boxRadius, sums, out);
    }
    const QColor rgb = color.toRgb();
    const float alpha = rgb.alphaF();
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const float a = std::clamp(mask[size_t(y) * size.width() + x] * alpha, 0.0f, 1.0f);
            line[x] = qRgba(int(rgb.red() * a + 0.5f), int(rgb.green() * a + 0.5f), int(rgb.blue() * a + 0.5f),
                            int(a * 255 + 0.5f));
        }
    }
    return image;
}

// A new size asks for the content by itself; a new pixel ratio does not.
void SoftShadow::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemDevicePixelRatioHasChanged)
        update();
}

SoftShadow::Layout SoftShadow::layoutFor(const QSize &size, const QRectF &shape, double radius, double blur)
{
    Layout layout;
    layout.picture = size;
    layout.pictureShape = shape;
    if (size.isEmpty() || shape.width() <= 0 || shape.height() <= 0)
        return layout;
    // The corners reach past the shape's margin, its rounding (the painter
    // rounds at most half the shape) and the blur's reach; one pixel more
    // leaves the edge between them the same all along. (Nine pieces fit only
    // where the rounding is under half the shape: the smaller picture's shape
    // is then rounded alike.)
    const double rounding = std::min({radius, shape.width() / 2, shape.height() / 2});
    const int reach = 3 * boxRadiusOf(blur);
    const auto corner = [&](double margin) { return int(std::ceil(margin + rounding + reach)) + 1; };
    const double marginRight = size.width() - shape.right();
    const double marginBottom = size.height() - shape.bottom();
    const int left = corner(shape.left()), right = corner(marginRight);
    const int top = corner(shape.top()), bottom = corner(marginBottom);
    if (left + 1 + right > size.width() || top + 1 + bottom > size.height())
        return layout;
    layout.pieces = true;
    layout.left = left;
    layout.top = top;
    layout.right = right;
    layout.bottom = bottom;
    layout.picture = QSize(left + 1 + right, top + 1 + bottom);
    layout.pictureShape = QRectF(shape.left(), shape.top(), layout.picture.width() - shape.left() - marginRight,
                                 layout.picture.height() - shape.top() - marginBottom);
    return layout;
}

QList<std::pair<QRectF, QRectF>> SoftShadow::piecesOf(const Layout &layout, const QSize &size)
{
    if (!layout.pieces)
        return {{QRectF(QPointF(0, 0), QSizeF(layout.picture)), QRectF(QPointF(0, 0), QSizeF(size))}};
    // Along each axis: the near corner, the one-pixel edge stretched, the far corner.
    const auto spans = [](int near, int far, int shown) {
        return std::array<std::pair<std::pair<double, double>, std::pair<double, double>>, 3>{{
            {{0, near}, {0, near}},
            {{near, 1}, {near, shown - near - far}},
            {{near + 1, far}, {shown - far, far}},
        }};
    };
    const auto xs = spans(layout.left, layout.right, size.width());
    const auto ys = spans(layout.top, layout.bottom, size.height());
    QList<std::pair<QRectF, QRectF>> pieces;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1)
                continue;
            const auto &[xSource, xShown] = xs[size_t(column)];
            const auto &[ySource, yShown] = ys[size_t(row)];
            pieces.append({QRectF(xSource.first, ySource.first, xSource.second, ySource.second),
                           QRectF(xShown.first, yShown.first, xShown.second, yShown.second)});
        }
    pieces.append({QRectF(xs[1].first.first, ys[1].first.first, 1, 1),
                   QRectF(xs[1].second.first, ys[1].second.first, xs[1].second.second, ys[1].second.second)});
    return pieces;
}

QSGNode *SoftShadow::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    // The scene graph asks hidden items for their content all the same: one
    // never shown is given no picture, and one hidden keeps its last picture
    // until it is shown again (then it shows what changed).
    if (!isVisible())
        return oldNode;
    QSGNode *node = oldNode;
    if (m_color.alpha() == 0 || width() <= 0 || height() <= 0 || !window()) {
        delete node;
        m_cacheShown = false;
        return nullptr;
    }
    const qreal dpr = window()->effectiveDevicePixelRatio();
    const QSize pixels(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
    const QRectF shapeInPoints = QRectF(m_blur, m_blur + m_offsetY, width() - 2 * m_blur, height() - 2 * m_blur);
    const QRectF shape(shapeInPoints.topLeft() * dpr, shapeInPoints.size() * dpr);
    const double radius = m_radius * dpr;
    const double blur = m_blur * dpr;
    const Layout layout = layoutFor(pixels, shape, radius, blur);
    const QImage picture = render(layout.picture, layout.pictureShape, radius, blur, m_color);
    if (picture.cacheKey() != m_cache.cacheKey() || layout.pieces != m_layout.pieces)
        m_cacheShown = false;
    m_cache = picture;
    m_layout = layout;

    const QList<std::pair<QRectF, QRectF>> pieces = piecesOf(layout, pixels);
    if (!m_cacheShown || !node) {
        // New pieces go under a new node, given to the scene graph whole: the
        // software renderer places a child added later under a plain node
        // without the transforms above that node, so pieces put back into the
        // old one were drawn from the window's corner.
        delete node;
        node = new QSGNode;
        QSGTexture *texture = window()->createTextureFromImage(m_cache);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (layout.pieces && i == pieces.size() - 1) {
                // The middle is one colour: the picture's pixel there.
                QSGRectangleNode *middle = window()->createRectangleNode();
                const QRgb inside = reinterpret_cast<const QRgb *>(m_cache.constScanLine(layout.top))[layout.left];
                middle->setColor(QColor::fromRgba(qUnpremultiply(inside)));
                middle->setFlag(QSGNode::OwnedByParent);
                node->appendChildNode(middle);
                continue;
            }
            QSGImageNode *piece = window()->createImageNode();
            piece->setTexture(texture);
            piece->setOwnsTexture(i == 0); // the first piece frees the texture
            piece->setFiltering(QSGTexture::Linear);
            piece->setFlag(QSGNode::OwnedByParent);
            node->appendChildNode(piece);
        }
        m_cacheShown = true;
    }
    // The pieces follow the size; at its own pixel ratio each is drawn 1:1.
    QSGNode *child = node->firstChild();
    for (qsizetype i = 0; i < pieces.size() && child; ++i, child = child->nextSibling()) {
        const auto &[source, shown] = pieces.at(i);
        const QRectF rect(shown.topLeft() / dpr, shown.size() / dpr);
        if (layout.pieces && i == pieces.size() - 1) {
            static_cast<QSGRectangleNode *>(child)->setRect(rect);
            continue;
        }
        auto *piece = static_cast<QSGImageNode *>(child);
        piece->setSourceRect(source);
        piece->setRect(rect);
    }
    return node;
}

#include "moc_SoftShadow.cpp"
