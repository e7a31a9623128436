#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>

// The picture of one file, filling its square (aspect fill). Loads off the
// GUI thread when `source` changes; `status` tells the view whether to show a
// spinner or the fallback symbol. A failure is not retried for the same file.
class ThumbnailImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // Corner radius of the rounded square the picture is cut to.
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY shapeChanged)
    // Show the whole picture (previews) instead of filling the square.
    Q_PROPERTY(bool fitWhole READ fitWhole WRITE setFitWhole NOTIFY shapeChanged)
public:
    enum Status { Loading, Ready, Failed };
    Q_ENUM(Status)

    explicit ThumbnailImage(QQuickItem *parent = nullptr);
    ~ThumbnailImage() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    Status status() const { return m_status; }
    double radius() const { return m_radius; }
    void setRadius(double radius);
    bool fitWhole() const { return m_fitWhole; }
    void setFitWhole(bool fit);

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void statusChanged();
    void shapeChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void load();
    void setStatus(Status status);

    QUrl m_source;
    Status m_status = Loading;
    QImage m_image;
    QFutureWatcher<QImage> m_watcher;
    QSize m_requested;
    double m_radius = 0;
    bool m_fitWhole = false;
};
