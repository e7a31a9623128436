#pragma once

#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QString>

// The small figure's arithmetic, in one place for its view and its tests:
// the time its timeline shows, the thinking eyes, the talking mouth, the
// reach of its gaze, the mood it wears and the name of the shared stage.
// QML sees it as `PemmoMiniRules`.
class PemmoMiniRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit PemmoMiniRules(QObject *parent = nullptr);

    // Seconds since 2001-01-01 UTC on the shared clock: the timeline's time.
    Q_INVOKABLE static double now();
    // Thinking eyes circle slowly above the centre.
    Q_INVOKABLE static QPointF thinkingGaze(double t);
    // How far the mouth opens while talking.
    Q_INVOKABLE static double talk(double t);
    // How far away the pointer pulls the eyes to full stretch.
    Q_INVOKABLE static double reach(double size);
    // The brain's passing mood when it has one; else the host's mood, but an
    // idle happy figure looks focused while it keeps the night owl company.
    Q_INVOKABLE static QString shownMood(const QString &override, const QString &mood, bool thinking, bool talking,
                                         const QString &look);
    // The drawing's name of a stage's raw value (1 "liquid" … 4 "done").
    Q_INVOKABLE static QString stageName(int raw);
};
