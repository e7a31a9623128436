/*
 * Holds one image and paints it fitted and centred; setting another schedules a repaint and tells
 * bindings to read it again.
 */
#include "capture/CaptureImageView.h"

#include "capture/CaptureDrawing.h"

#include <QPainter>

CaptureImageView::CaptureImageView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

void CaptureImageView::setImage(const QImage &image)
{
    m_image = image;
    update();
    emit imageChanged();
}

void CaptureImageView::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    const QSizeF size = CaptureDrawing::fitted(m_image.size(), QSizeF(width(), height()));
    // Half the spare room goes on each side: 400 × 200 in a 300 × 300 item is drawn 300 × 150,
    // starting at y 75.
    const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, m_image);
}

#include "moc_CaptureImageView.cpp"
