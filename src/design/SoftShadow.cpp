#include "design/SoftShadow.h"

#include <QCache>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <algorithm>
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

// One pass of a running-sum box blur over rows (or columns) of an 8-bit mask.
void boxBlur(std::vector<float> &mask, int width, int height, int radius, bool rows)
{
    const int lines = rows ? height : width;
    const int length = rows ? width : height;
    const auto at = [&](int line, int i) -> float & {
        return rows ? mask[size_t(line) * width + i] : mask[size_t(i) * width + line];
    };
    std::vector<float> out(static_cast<size_t>(length));
    const float scale = 1.0f / float(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        float sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? at(line, i) : 0.0f;
        for (int i = 0; i < length; ++i) {
            out[size_t(i)] = sum * scale;
            const int add = i + radius + 1;
            const int drop = i - radius;
            if (add < length)
                sum += at(line, add);
            if (drop >= 0)
                sum -= at(line, drop);
        }
        for (int i = 0; i < length; ++i)
            at(line, i) = out[size_t(i)];
    }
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
    const int boxRadius = std::max(1, int(std::lround(blur / 3.0)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(mask, size.width(), size.height(), boxRadius, true);
        boxBlur(mask, size.width(), size.height(), boxRadius, false);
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

QSGNode *SoftShadow::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    // The scene graph asks hidden items for their content all the same: one
    // never shown is given no picture, and one hidden keeps its last picture
    // until it is shown again (then it shows what changed).
    if (!isVisible())
        return oldNode;
    auto *node = static_cast<QSGImageNode *>(oldNode);
    if (m_color.alpha() == 0 || width() <= 0 || height() <= 0 || !window()) {
        delete node;
        m_cacheShown = false;
        return nullptr;
    }
    const qreal dpr = window()->effectiveDevicePixelRatio();
    const QSize pixels(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
    const QRectF shape = QRectF(m_blur, m_blur + m_offsetY, width() - 2 * m_blur, height() - 2 * m_blur);
    const auto key = std::make_tuple(m_color.rgba(), m_radius, m_blur, m_offsetY);
    if (m_cache.size() != pixels || m_cacheKey != key) {
        m_cache =
            render(pixels, QRectF(shape.topLeft() * dpr, shape.size() * dpr), m_radius * dpr, m_blur * dpr, m_color);
        m_cacheKey = key;
        m_cacheShown = false;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        m_cacheShown = false;
    }
    if (!m_cacheShown) {
        node->setTexture(window()->createTextureFromImage(m_cache));
        m_cacheShown = true;
    }
    // The picture covers the item; at its own pixel ratio it is drawn 1:1.
    node->setRect(QRectF(0, 0, pixels.width() / dpr, pixels.height() / dpr));
    return node;
}

#include "moc_SoftShadow.cpp"
