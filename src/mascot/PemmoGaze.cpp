/*
 * Records where the pointer is and when it last moved, and turns that into a direction for the
 * eyes. Window events and QML hover both end in update(), which isActive() and eyeOffset() then
 * read from.
 */
#include "mascot/PemmoGaze.h"

#include "foundation/Clock.h"

#include <QEnterEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QWindow>
#include <cmath>

PemmoGaze &PemmoGaze::shared()
{
    static PemmoGaze *gaze = new PemmoGaze(nullptr);
    return *gaze;
}

PemmoGaze *PemmoGaze::create(QQmlEngine *, QJSEngine *)
{
    PemmoGaze *gaze = &shared();
    // The object has no parent, so without this the QML engine could take it over and delete it.
    QJSEngine::setObjectOwnership(gaze, QJSEngine::CppOwnership);
    return gaze;
}

PemmoGaze::PemmoGaze(QObject *parent)
    : QObject(parent)
    , m_lastActivity(Clock::shared().now())
{
}

void PemmoGaze::update(std::optional<QPointF> point)
{
    if (!point) {
        if (m_point) {
            m_point.reset();
            emit pointChanged();
        }
        return;
    }
    m_lastActivity = Clock::shared().now();
    // Measured from the stored point, not the last event, so slow moves add up: two steps of 2 in
    // one direction make 4 and are reported.
    if (!m_point || QLineF(*m_point, *point).length() >= 3) {
        m_point = point;
        emit pointChanged();
    }
}

void PemmoGaze::trackHover(bool active, const QPointF &position)
{
    update(active ? std::optional<QPointF>(position) : std::nullopt);
}

bool PemmoGaze::isActive() const
{
    return m_point && m_lastActivity.msecsTo(Clock::shared().now()) < 6000;
}

QSizeF PemmoGaze::eyeOffset(const QRectF &frame, double reach) const
{
    if (!m_point || frame.width() <= 0)
        return {0, 0};
    const QPointF eye(frame.center().x(), frame.top() + 0.58 * frame.height());
    const double dx = m_point->x() - eye.x();
    const double dy = m_point->y() - eye.y();
    const double d = std::hypot(dx, dy);
    if (d <= 1)
        return {0, 0};
    // With the pointer 30 right and 40 below the eyes, d is 50; a reach of 100 gives k = 0.5 and
    // the offset (0.3, 0.4). A reach of zero or less means full stretch.
    const double k = reach > 0 ? std::min(d / reach, 1.0) : 1.0;
    const auto step = [](double v) { return std::round(v * 20) / 20; };
    return {step(dx / d * k), step(dy / d * k)};
}

void PemmoGaze::followWindow(QWindow *window)
{
    if (window)
        window->installEventFilter(this);
}

bool PemmoGaze::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::Enter:
        // All three event types derive from QSinglePointEvent, which the cast relies on.
        update(static_cast<QSinglePointEvent *>(event)->position());
        break;
    case QEvent::Leave:
        update(std::nullopt);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

#include "moc_PemmoGaze.cpp"
