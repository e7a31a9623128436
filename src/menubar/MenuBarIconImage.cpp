/*
 * Paints a tray icon's picture as a QML item. A setter that gets a new value stores it and calls
 * changed(), which works out the implicit size, emits the signal the properties share and asks for
 * a repaint; paint() later reads the stored members. A data address is first decoded by
 * setSource() and passed on through setImage(). Layout and painting both size the picture with
 * fitted(), so its proportions hold in either.
 */
#include "menubar/MenuBarIconImage.h"

#include "design/SymbolImage.h"

#include <QPainter>
#include <algorithm>

MenuBarIconImage::MenuBarIconImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    // Gives the item its implicit size before any property is set: with no picture and the default
    // size, 16 by 16.
    changed();
}

QSizeF MenuBarIconImage::fitted(QSize picture, double height)
{
    if (picture.isEmpty())
        return {height, height};
    // A 44 by 22 picture at height 16 becomes 32 by 16; a 10 by 10 one stays as it is.
    const double h = std::min(height, double(picture.height()));
    return {h * picture.width() / picture.height(), h};
}

void MenuBarIconImage::changed()
{
    const QSizeF size = fitted(m_image.size(), m_size);
    setImplicitSize(size.width(), size.height());
    emit imageChanged();
    update();
}

void MenuBarIconImage::setImage(const QImage &image)
{
    m_image = image;
    changed();
}

void MenuBarIconImage::setSource(const QString &source)
{
    if (source == m_source)
        return;
    m_source = source;
    const qsizetype comma = source.indexOf(QLatin1Char(','));
    QImage image;
    // Any other text, or data that does not decode, leaves the image null, which clears the old
    // picture and brings up the fallback symbol.
    if (source.startsWith(QLatin1String("data:image/")) && comma > 0)
        image.loadFromData(QByteArray::fromBase64(source.mid(comma + 1).toLatin1()));
    setImage(image);
}

void MenuBarIconImage::setMonochrome(bool monochrome)
{
    if (monochrome == m_monochrome)
        return;
    m_monochrome = monochrome;
    changed();
}

void MenuBarIconImage::setSize(double size)
{
    if (size == m_size)
        return;
    m_size = size;
    changed();
}

void MenuBarIconImage::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    changed();
}

void MenuBarIconImage::setFallbackColor(const QColor &color)
{
    if (color == m_fallback)
        return;
    m_fallback = color;
    changed();
}

void MenuBarIconImage::paint(QPainter *painter)
{
    const QRectF area(0, 0, width(), height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_image.isNull()) {
        const double side = 0.8 * std::min(area.width(), area.height());
        SymbolImage::paintSymbol(painter, QStringLiteral("app.dashed"), m_fallback,
                                 QRectF(area.center() - QPointF(side / 2, side / 2), QSizeF(side, side)));
        return;
    }
    const QSizeF size = fitted(m_image.size(), std::min(area.height(), m_size));
    const QRectF target(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
    if (!m_monochrome) {
        painter->drawImage(target, m_image);
        return;
    }
    // A template picture: its shape in the text colour.
    QImage tinted = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter ink(&tinted);
    // SourceIn keeps the picture's alpha and replaces its colours, so soft edges stay soft in the
    // tint.
    ink.setCompositionMode(QPainter::CompositionMode_SourceIn);
    ink.fillRect(tinted.rect(), m_color);
    ink.end();
    painter->drawImage(target, tinted);
}

#include "moc_MenuBarIconImage.cpp"
