/*
 * Turns a left press and a long enough move into a drag of the item's files. The press stores its
 * point, each move is compared with it, and a drag or a release clears it. The list is filtered
 * when the drag starts, not when it is set, so files gone since then are left out.
 */
#include "notch/ShelfDragSource.h"

#include <QDrag>
#include <QFileInfo>
#include <QLineF>
#include <QMimeData>
#include <QMouseEvent>

ShelfDragSource::ShelfDragSource(QQuickItem *parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

void ShelfDragSource::setUrls(const QList<QUrl> &urls)
{
    if (m_urls == urls)
        return;
    m_urls = urls;
    emit urlsChanged();
}

bool ShelfDragSource::startsDrag(QPointF down, QPointF now)
{
    // Strictly more than 4: a move by (3, 4) has length 5 and starts a drag, one by (4, 0) does
    // not.
    return QLineF(down, now).length() > 4;
}

QList<QUrl> ShelfDragSource::draggable(const QList<QUrl> &urls)
{
    QList<QUrl> kept;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        // exists() follows links, so isSymLink() is what keeps a link whose target is gone.
        if (info.exists() || info.isSymLink())
            kept << url;
    }
    return kept;
}

void ShelfDragSource::mousePressEvent(QMouseEvent *event)
{
    m_down = event->scenePosition();
    event->accept();
}

void ShelfDragSource::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_down || !startsDrag(*m_down, event->scenePosition()))
        return;
    // One press starts at most one drag.
    m_down.reset();
    const QList<QUrl> urls = draggable(m_urls);
    if (urls.isEmpty())
        return;
    auto *data = new QMimeData;
    data->setUrls(urls);
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    emit dragStarted(urls);
    // Copy is the only action offered, so modifier keys cannot turn it into a move.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void ShelfDragSource::mouseReleaseEvent(QMouseEvent *event)
{
    m_down.reset();
    event->accept();
}

#include "moc_ShelfDragSource.cpp"
