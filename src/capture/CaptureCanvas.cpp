/*
 * Paints the studio's selected image with its marks and turns mouse strokes into new ones. The
 * mouse handlers call press, drag and release, which build the stroke in m_pending; paint draws it
 * on top of the stored marks until release hands it to the studio. drag and release do nothing
 * unless press came first.
 */
#include "capture/CaptureCanvas.h"

#include "capture/CaptureDrawing.h"
#include "capture/CaptureStudio.h"

#include <QMouseEvent>
#include <QPainter>
#include <QQuickWindow>
#include <cmath>

CaptureCanvas::CaptureCanvas(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    // A Qt Quick item accepts no mouse buttons by default, so the handlers below would not be
    // called.
    setAcceptedMouseButtons(Qt::LeftButton);
}

void CaptureCanvas::setStudio(CaptureStudio *studio)
{
    if (m_studio == studio)
        return;
    if (m_studio)
        disconnect(m_studio, nullptr, this, nullptr);
    m_studio = studio;
    if (m_studio)
        connect(m_studio, &CaptureStudio::revisionChanged, this, [this] { update(); });
    update();
    emit studioChanged();
}

void CaptureCanvas::paint(QPainter *painter)
{
    if (!m_studio)
        return;
    const std::optional<CaptureRecord> record = m_studio->selectedRecord();
    const QImage image = m_studio->selectedImage();
    if (!record || image.isNull())
        return;
    // Scaling to device pixels keeps the picture sharp: an 800 by 500 canvas at ratio 2 gets a
    // 1600 by 1000 image.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (QSizeF(width(), height()) * ratio).toSize();
    painter->drawImage(QRectF(0, 0, width(), height()), scaled(image, pixels));
    QList<CaptureMark> marks = record->marks;
    if (m_pending)
        marks.append(*m_pending);
    CaptureDrawing::drawMarks(*painter, marks, width(), height());
}

const QImage &CaptureCanvas::scaled(const QImage &image, QSize size)
{
    if (m_scaledKey != image.cacheKey() || m_scaled.size() != size) {
        m_scaledKey = image.cacheKey();
        m_scaled = size.isEmpty() ? QImage() : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return m_scaled;
}

CapturePoint CaptureCanvas::normalized(QPointF position) const
{
    // A side of 1 or less is not divided by, which avoids dividing by zero. On a width of 800, x =
    // 200 gives 0.25 and x = -40 is clamped to 0.
    const double x = width() <= 1 ? position.x() : position.x() / width();
    const double y = height() <= 1 ? position.y() : position.y() / height();
    return {std::clamp(x, 0.0, 1.0), std::clamp(y, 0.0, 1.0)};
}

void CaptureCanvas::press(QPointF position)
{
    if (!m_studio)
        return;
    const CapturePoint point = normalized(position);
    // The point is stored twice so that drag can overwrite the second one for tools other than the
    // pen.
    m_pending = CaptureMark{m_studio->tool(), {point, point}, m_studio->color()};
    update();
}

void CaptureCanvas::drag(QPointF position)
{
    if (!m_pending || !m_studio)
        return;
    const CapturePoint point = normalized(position);
    if (m_studio->tool() == CaptureTool::pen) {
        if (m_pending->points.size() < maxPenPoints)
            m_pending->points.append(point);
    } else {
        m_pending->points[1] = point;
    }
    update();
}

void CaptureCanvas::release(QPointF position)
{
    if (!m_pending || !m_studio)
        return;
    drag(position);
    const CaptureMark mark = *m_pending;
    m_pending.reset();
    const CapturePoint a = mark.points.first();
    const CapturePoint b = mark.points.last();
    // The distance is in fractions of the canvas: on a width of 1000, a level drag of 4 is dropped
    // and one of 6 is kept. Pen strokes are exempt, since their ends may meet.
    if (mark.tool == CaptureTool::pen || std::hypot(b.x - a.x, b.y - a.y) > minStroke)
        m_studio->addMark(mark.tool, mark.points, mark.color);
    update();
}

void CaptureCanvas::mousePressEvent(QMouseEvent *event)
{
    press(event->position());
}

void CaptureCanvas::mouseMoveEvent(QMouseEvent *event)
{
    drag(event->position());
}

void CaptureCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    release(event->position());
}

#include "moc_CaptureCanvas.cpp"
