/*
 * Draws a symbol's SVG in a given colour, centred and in its own proportions. An item fills the
 * colour into its own copy of the text when name or colour changes and parses that copy on each
 * paint; paintSymbol does it all in one call. Both start from the same cached file text.
 */
#include "design/SymbolImage.h"

#include "design/Symbols.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace {
// A file that can't be opened is cached as empty text, so it is not tried again. The cache has no
// lock: calls must not overlap on different threads.
QByteArray iconText(const QString &resource)
{
    static QHash<QString, QByteArray> cache;
    auto it = cache.find(resource);
    if (it == cache.end()) {
        QFile file(resource);
        it = cache.insert(resource, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return *it;
}
} // namespace

SymbolImage::SymbolImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(16, 16);
}

void SymbolImage::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    rebuild();
    emit nameChanged();
}

void SymbolImage::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    rebuild();
    emit colorChanged();
}

void SymbolImage::rebuild()
{
    m_svg = iconText(Symbols::resourcePath(m_name));
    QColor solid = m_color;
    // The SVG gets the opaque colour; paint applies the alpha to the drawing as opacity.
    solid.setAlpha(255);
    m_svg.replace("currentColor", solid.name(QColor::HexRgb).toLatin1());
    update();
}

void SymbolImage::paint(QPainter *painter)
{
    // An empty name still resolves to the fallback circle, so it is tested too and an unnamed item
    // stays blank.
    if (m_svg.isEmpty() || m_name.isEmpty())
        return;
    QSvgRenderer renderer(m_svg);
    const QRectF box = boundingRect();
    const QSizeF natural = renderer.defaultSize();
    // A 16×16 drawing in a 40×20 box becomes 20×20, placed 10 from the left.
    QSizeF fitted = natural.scaled(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    painter->setOpacity(m_color.alphaF());
    renderer.render(painter, target);
}

void SymbolImage::paintSymbol(QPainter *painter, const QString &name, const QColor &color, const QRectF &target)
{
    QByteArray svg = iconText(Symbols::resourcePath(name));
    if (svg.isEmpty() || target.isEmpty())
        return;
    QColor solid = color;
    solid.setAlpha(255);
    svg.replace("currentColor", solid.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    const QSizeF fitted = QSizeF(renderer.defaultSize()).scaled(target.size(), Qt::KeepAspectRatio);
    const QRectF box(target.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    const qreal opacity = painter->opacity();
    // Multiplied, so a painter at 0.5 draws a colour of alpha 0.5 at 0.25.
    painter->setOpacity(opacity * color.alphaF());
    renderer.render(painter, box);
    painter->setOpacity(opacity);
}

#include "moc_SymbolImage.cpp"
