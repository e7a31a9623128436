#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QRectF>
#include <QSizeF>
#include <QVariant>
#include <optional>

class QWindow;

// Where the pointer was last seen over the program's windows and when it
// last moved: the mascot's eyes follow the point, and the life loop dozes
// when the pointer has been still for a while. One shared instance, fed by
// the root window's hover; QML sees it as `PemmoGaze`.
class PemmoGaze : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The pointer in window coordinates; undefined while it is outside.
    Q_PROPERTY(QVariant point READ pointValue NOTIFY pointChanged)
public:
    static PemmoGaze &shared();
    static PemmoGaze *create(QQmlEngine *, QJSEngine *);
    // The parent is not optional: with a constructor taking no arguments, QML
    // would make a gaze of its own instead of asking create() for the shared one.
    explicit PemmoGaze(QObject *parent);

    // A position refreshes `lastActivity`; `point` follows only moves of 3
    // points or more. No position: the pointer left, `lastActivity` stays.
    void update(std::optional<QPointF> point);
    // From a hover handler: an active hover passes its position, an ended one none.
    Q_INVOKABLE void trackHover(bool active, const QPointF &position);
    // The pointer is over the windows and moved less than 6 s ago.
    Q_INVOKABLE bool isActive() const;
    // Where the eyes of a mascot drawn in `frame` look, each part −1…1 in
    // steps of 0.05, reaching full stretch at `reach` points away.
    Q_INVOKABLE QSizeF eyeOffset(const QRectF &frame, double reach) const;

    // Follows the pointer over `window` (the program's root window): moves
    // update the point, leaving the window clears it.
    void followWindow(QWindow *window);

    std::optional<QPointF> point() const { return m_point; }
    QDateTime lastActivity() const { return m_lastActivity; }

signals:
    void pointChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVariant pointValue() const { return m_point ? QVariant(*m_point) : QVariant(); }

    std::optional<QPointF> m_point;
    QDateTime m_lastActivity;
};
