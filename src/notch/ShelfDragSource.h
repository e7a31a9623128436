#pragma once

#include <QPointF>
#include <QQuickItem>
#include <QUrl>
#include <optional>

// An area that drags its files out of the panel as copies: a press that moves
// more than 4 pt starts one drag of the files that still exist, in order; a
// click starts none. Whatever the modifier keys, only copying is offered.
class ShelfDragSource : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QUrl> urls READ urls WRITE setUrls NOTIFY urlsChanged)
public:
    explicit ShelfDragSource(QQuickItem *parent = nullptr);

    QList<QUrl> urls() const { return m_urls; }
    void setUrls(const QList<QUrl> &urls);

    // Whether a press at `down` moved to `now` starts a drag.
    static bool startsDrag(QPointF down, QPointF now);
    // The file URLs of `urls` whose paths exist now, in order.
    static QList<QUrl> draggable(const QList<QUrl> &urls);

signals:
    void urlsChanged();
    // A drag of `urls` was handed to the platform (tests listen for it).
    void dragStarted(const QList<QUrl> &urls);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QList<QUrl> m_urls;
    std::optional<QPointF> m_down;
};
