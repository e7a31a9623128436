#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QVariant>

// An image fitted inside the item, its aspect kept, centred: the library's
// thumbnails and the pinned windows.
class CaptureImageView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // A QImage held in a variant (QML has no image value type).
    Q_PROPERTY(QVariant image READ imageVariant WRITE setImageVariant NOTIFY imageChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
public:
    explicit CaptureImageView(QQuickItem *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    QVariant imageVariant() const { return QVariant::fromValue(m_image); }
    void setImageVariant(const QVariant &image) { setImage(image.value<QImage>()); }
    bool hasImage() const { return !m_image.isNull(); }
    void paint(QPainter *painter) override;

signals:
    void imageChanged();

private:
    QImage m_image;
};
