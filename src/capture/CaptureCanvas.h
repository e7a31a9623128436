#pragma once

#include "capture/CaptureTypes.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <optional>

#include "capture/CaptureStudio.h"

// The marking canvas: the studio's selected image with its marks, and the
// stroke being drawn with the studio's tool and colour. Points are fractions
// of the canvas, clamped to its edges; a finished stroke goes to
// CaptureStudio::addMark (a click with anything but the pen is dropped).
class CaptureCanvas : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CaptureStudio *studio READ studio WRITE setStudio NOTIFY studioChanged)
public:
    static constexpr int maxPenPoints = 3000;
    static constexpr double minStroke = 0.005;

    explicit CaptureCanvas(QQuickItem *parent = nullptr);

    CaptureStudio *studio() const { return m_studio; }
    void setStudio(CaptureStudio *studio);
    void paint(QPainter *painter) override;

    // The stroke's steps in canvas coordinates (the mouse handlers call them).
    void press(QPointF position);
    void drag(QPointF position);
    void release(QPointF position);
    const std::optional<CaptureMark> &pending() const { return m_pending; }

signals:
    void studioChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    CapturePoint normalized(QPointF position) const;

    // The image at the canvas's pixel size, made again when either changes:
    // a drag repaints often, and a full-size image is up to 40 megapixels.
    const QImage &scaled(const QImage &image, QSize size);

    QPointer<CaptureStudio> m_studio;
    QImage m_scaled;
    qint64 m_scaledKey = 0;
    std::optional<CaptureMark> m_pending;
};
