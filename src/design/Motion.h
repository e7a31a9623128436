#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QQmlEngine>

// The shared animations as durations and easing curves for QML animations.
// A spring is given by its response; the curve's overshoot stands for its
// damping (less damping, more overshoot).
class Motion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Entrance of cards and rows: response 0.5 s, damping 0.62.
    Q_PROPERTY(int revealDuration MEMBER revealDuration CONSTANT)
    Q_PROPERTY(int revealEasing MEMBER revealEasing CONSTANT)
    Q_PROPERTY(double revealOvershoot MEMBER revealOvershoot CONSTANT)
    // Going down: response 0.12 s, critically damped.
    Q_PROPERTY(int pressDuration MEMBER pressDuration CONSTANT)
    Q_PROPERTY(int pressEasing MEMBER pressEasing CONSTANT)
    // Springing back: response 0.42 s, damping 0.38.
    Q_PROPERTY(int releaseDuration MEMBER releaseDuration CONSTANT)
    Q_PROPERTY(int releaseEasing MEMBER releaseEasing CONSTANT)
    Q_PROPERTY(double releaseAmplitude MEMBER releaseAmplitude CONSTANT)
    Q_PROPERTY(double releasePeriod MEMBER releasePeriod CONSTANT)
    // Springs shared with the notch panel: response in ms and overshoot.
    Q_PROPERTY(int springGentleDuration MEMBER springGentleDuration CONSTANT)
    Q_PROPERTY(double springGentleOvershoot MEMBER springGentleOvershoot CONSTANT)
    Q_PROPERTY(int springSmoothDuration MEMBER springSmoothDuration CONSTANT)
    Q_PROPERTY(int springSnappyDuration MEMBER springSnappyDuration CONSTANT)
    Q_PROPERTY(double springSnappyOvershoot MEMBER springSnappyOvershoot CONSTANT)
    Q_PROPERTY(int springQuickDuration MEMBER springQuickDuration CONSTANT)
    Q_PROPERTY(double springQuickOvershoot MEMBER springQuickOvershoot CONSTANT)
    Q_PROPERTY(int springBouncyDuration MEMBER springBouncyDuration CONSTANT)
    Q_PROPERTY(double springBouncyOvershoot MEMBER springBouncyOvershoot CONSTANT)
public:
    static Motion *shared();
    static Motion *create(QQmlEngine *, QJSEngine *);

    int revealDuration = 560;
    int revealEasing = QEasingCurve::OutBack;
    double revealOvershoot = 1.6;
    int pressDuration = 120;
    int pressEasing = QEasingCurve::OutQuad;
    int releaseDuration = 620;
    int releaseEasing = QEasingCurve::OutElastic;
    double releaseAmplitude = 1.0;
    double releasePeriod = 0.42;
    int springGentleDuration = 400;
    double springGentleOvershoot = 0.6;
    int springSmoothDuration = 360;
    int springSnappyDuration = 340;
    double springSnappyOvershoot = 0.6;
    int springQuickDuration = 300;
    double springQuickOvershoot = 0.4;
    int springBouncyDuration = 360;
    double springBouncyOvershoot = 2.0;

private:
    explicit Motion(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};
