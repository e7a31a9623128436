/*
 * Shows one file's picture in a QML item, with the reading left to ThumbnailLoader. A new source
 * or a first usable size leads to load(), which sets the status and gives the future to m_watcher.
 * Its finished handler stores the image and asks for a repaint, and paint() crops or fits it to
 * the item.
 */
#include "design/ThumbnailImage.h"

#include "design/ThumbnailLoader.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

ThumbnailImage::ThumbnailImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(&m_watcher, &QFutureWatcher<QImage>::finished, this, [this] {
        // A cancelled future may hold no result to fetch.
        if (m_watcher.isCanceled())
            return;
        m_image = m_watcher.result();
        setStatus(m_image.isNull() ? Failed : Ready);
        update();
    });
}

ThumbnailImage::~ThumbnailImage()
{
    // m_watcher is destroyed only after this body, so the cut connection keeps its handler from
    // running on a half-destroyed item.
    m_watcher.disconnect(this);
}

void ThumbnailImage::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    // While QML is still setting properties the size may be missing; componentComplete() does the
    // first load.
    if (isComponentComplete())
        load();
}

void ThumbnailImage::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    update();
    emit shapeChanged();
}

void ThumbnailImage::setFitWhole(bool fit)
{
    if (fit == m_fitWhole)
        return;
    m_fitWhole = fit;
    update();
    emit shapeChanged();
}

void ThumbnailImage::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    load();
}

void ThumbnailImage::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Only a first real size starts a load; later resizes keep the picture.
    if (isComponentComplete() && m_requested.isEmpty() && !newGeometry.size().isEmpty())
        load();
}

void ThumbnailImage::load()
{
    m_image = QImage();
    update();
    const QString path = m_source.isLocalFile() ? m_source.toLocalFile() : QString();
    const QSizeF side = size();
    if (side.isEmpty()) {
        // An empty m_requested is what lets geometryChange() try again once the item has a size.
        m_requested = {};
        setStatus(Loading);
        return;
    }
    if (path.isEmpty()) {
        setStatus(Failed);
        return;
    }
    // Twice the points, for sharp pictures on dense screens.
    m_requested = QSize(int(std::ceil(side.width() * 2)), int(std::ceil(side.height() * 2)));
    setStatus(Loading);
    // The watcher follows only the newest future, so the result of one replaced here no longer
    // reaches the handler.
    m_watcher.setFuture(ThumbnailLoader::request(path, m_requested));
}

void ThumbnailImage::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void ThumbnailImage::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    const QRectF box = boundingRect();
    painter->setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    // This branch returns before the clip is set, so radius has no effect on a whole picture.
    if (m_fitWhole) {
        const QSizeF fitted = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        painter->drawImage(QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), m_image);
        return;
    }
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(box, m_radius, m_radius);
        painter->setClipPath(clip);
    }
    // Aspect fill: cut the picture's middle to the box's proportions.
    const QSizeF cover = QSizeF(box.size()).scaled(m_image.size(), Qt::KeepAspectRatio);
    // A 400x300 picture in a 100x100 box gives a cover of 300x300, cut from x = 50, y = 0.
    const QRectF sourceRect(QPointF((m_image.width() - cover.width()) / 2, (m_image.height() - cover.height()) / 2),
                            cover);
    painter->drawImage(box, m_image, sourceRect);
}

#include "moc_ThumbnailImage.cpp"
