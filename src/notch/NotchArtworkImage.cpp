/*
 * Paints the shared media model's current artwork, which it keeps no copy of, so a change of
 * artwork only has to request a repaint.
 */
#include "notch/NotchArtworkImage.h"

#include "notch/NotchMedia.h"

#include <QPainter>
#include <QPainterPath>

NotchArtworkImage::NotchArtworkImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(&NotchMedia::shared(), &NotchMedia::artworkChanged, this, [this] { update(); });
}

void NotchArtworkImage::setRadius(double radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void NotchArtworkImage::paint(QPainter *painter)
{
    const QImage &image = NotchMedia::shared().artwork();
    if (image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF bounds(0, 0, width(), height());
    QPainterPath clip;
    clip.addRoundedRect(bounds, m_radius, m_radius);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    // The scaled image usually reaches beyond the item, so this path cuts the overflow as well as
    // the corners.
    painter->setClipPath(clip);
    // Fill the square: scale to cover, centre the overflow.
    const QSizeF covered = QSizeF(image.size()).scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
    // A 200 by 100 image in a 50 by 50 item scales to 100 by 50. The target then starts at 25 - 50
    // = -25, and 25 units are cut on either side.
    const QRectF target(bounds.center().x() - covered.width() / 2, bounds.center().y() - covered.height() / 2,
                        covered.width(), covered.height());
    painter->drawImage(target, image);
}

#include "moc_NotchArtworkImage.cpp"
