#pragma once

#include "mascot/PemmoFigurePainter.h"

#include <QPointF>
#include <QQuickPaintedItem>

// The figure's canvas for views: 1.4 times the figure, the figure's unit
// square centred in it. `PemmoFigure` (QML) places it round the space the
// figure is given. Stage, look and mood are their names ("done", "sleep",
// "happy"). It never takes pointer events: the host handles them.
class PemmoFigureCanvas : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString stage READ stage WRITE setStage NOTIFY poseChanged)
    Q_PROPERTY(QString look READ look WRITE setLook NOTIFY poseChanged)
    Q_PROPERTY(QString mood READ mood WRITE setMood NOTIFY poseChanged)
    Q_PROPERTY(double blink READ blink WRITE setBlink NOTIFY poseChanged)
    Q_PROPERTY(QPointF gaze READ gaze WRITE setGaze NOTIFY poseChanged)
    Q_PROPERTY(double talk READ talk WRITE setTalk NOTIFY poseChanged)
public:
    explicit PemmoFigureCanvas(QQuickItem *parent = nullptr);

    QString stage() const;
    void setStage(const QString &stage);
    QString look() const;
    void setLook(const QString &look);
    QString mood() const;
    void setMood(const QString &mood);
    double blink() const { return m_pose.blink; }
    void setBlink(double blink);
    QPointF gaze() const { return m_pose.gaze; }
    void setGaze(QPointF gaze);
    double talk() const { return m_pose.talk; }
    void setTalk(double talk);

    const PemmoPose &pose() const { return m_pose; }
    const PemmoFigurePainter &painter() const { return m_painter; }
    void paint(QPainter *painter) override;

signals:
    void poseChanged();

private:
    void changed();
    PemmoPose m_pose;
    PemmoFigurePainter m_painter;
};
