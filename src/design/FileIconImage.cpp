/*
 * Loads an icon when the path changes, works out whether it has anything visible, and paints it
 * centred. The flags are set before pathChanged is emitted, since QML reads them on that signal.
 */
#include "design/FileIconImage.h"

#include "foundation/FileIcon.h"

#include <QFileInfo>
#include <QPainter>

FileIconImage::FileIconImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setImplicitSize(28, 28);
}

void FileIconImage::setPath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    m_icon = path.isEmpty() ? QImage() : FileIcon::image(path);
    m_empty = true;
    const QImage argb = m_icon.convertToFormat(QImage::Format_ARGB32);
    // A null image has no rows, so it stays empty. The inner break leaves only the row; the
    // m_empty test ends the outer loop.
    for (int y = 0; y < argb.height() && m_empty; ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) != 0) {
                m_empty = false;
                break;
            }
    // Only an empty icon falls back to a symbol, so only then is the disk asked.
    m_folder = m_empty && !path.isEmpty() && QFileInfo(path).isDir();
    update();
    emit pathChanged();
}

void FileIconImage::paint(QPainter *painter)
{
    if (m_icon.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = boundingRect();
    // A 64 by 32 icon in a 28 by 28 box becomes 28 by 14, drawn 7 down from the top.
    const QSizeF fitted = QSizeF(m_icon.size()).scaled(box.size(), Qt::KeepAspectRatio);
    painter->drawImage(QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), m_icon);
}

#include "moc_FileIconImage.cpp"
