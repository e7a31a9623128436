/*
 * Keeps one pose, lets QML read and write it by name or number, and paints it through a painter
 * that caches its still layers. A setter compares the new value with the pose and goes on to
 * changed() only on a difference; that schedules a repaint and emits the one signal the properties
 * share.
 */
#include "mascot/PemmoFigureCanvas.h"

#include "design/TextScale.h"
#include "mascot/PemmoDrawNames.h"

#include <QQuickWindow>

PemmoFigureCanvas::PemmoFigureCanvas(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    // The text scale is part of the painter's cache key, so a repaint is enough to have the still
    // layers redrawn. The pose stays as it was, hence no poseChanged.
    connect(TextScale::shared(), &TextScale::changed, this, [this] { update(); });
}

QString PemmoFigureCanvas::stage() const
{
    return PemmoDrawNames::name(m_pose.stage);
}

void PemmoFigureCanvas::setStage(const QString &stage)
{
    const PemmoStage value = PemmoDrawNames::stage(stage);
    if (value != m_pose.stage) {
        m_pose.stage = value;
        changed();
    }
}

QString PemmoFigureCanvas::look() const
{
    return PemmoDrawNames::name(m_pose.look);
}

void PemmoFigureCanvas::setLook(const QString &look)
{
    const PemmoLook value = PemmoDrawNames::look(look);
    if (value != m_pose.look) {
        m_pose.look = value;
        changed();
    }
}

QString PemmoFigureCanvas::mood() const
{
    return PemmoDrawNames::name(m_pose.mood);
}

void PemmoFigureCanvas::setMood(const QString &mood)
{
    const PemmoMood value = PemmoDrawNames::mood(mood);
    if (value != m_pose.mood) {
        m_pose.mood = value;
        changed();
    }
}

void PemmoFigureCanvas::setBlink(double blink)
{
    if (blink != m_pose.blink) {
        m_pose.blink = blink;
        changed();
    }
}

void PemmoFigureCanvas::setGaze(QPointF gaze)
{
    if (gaze != m_pose.gaze) {
        m_pose.gaze = gaze;
        changed();
    }
}

void PemmoFigureCanvas::setTalk(double talk)
{
    if (talk != m_pose.talk) {
        m_pose.talk = talk;
        changed();
    }
}

void PemmoFigureCanvas::changed()
{
    update();
    emit poseChanged();
}

void PemmoFigureCanvas::paint(QPainter *painter)
{
    // An item that is not in a window yet has no ratio to ask for.
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    m_painter.paint(painter, size(), m_pose, dpr);
}

#include "moc_PemmoFigureCanvas.cpp"
