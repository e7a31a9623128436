#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QtGlobal>

// The music page's and media views' rules that are more than layout: time
// texts, the artwork's corner, the seek bar's steps and drags, and the
// stepped bars' levels. Nothing here keeps state; QML sees the same answers.
class NotchMusicRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit NotchMusicRules(QObject *parent = nullptr);

    // Whole minutes and seconds, "%d:%02d" (3725 s is "62:05"); negative
    // values and values that are not numbers count as 0.
    Q_INVOKABLE static QString timeText(double seconds);
    // "−" and the time left, or "LIVE" without a duration.
    Q_INVOKABLE static QString remainingText(double position, double duration);
    // The artwork's corner: 0.22 × size below 40 pt, else 0.12 × size up to 15.
    Q_INVOKABLE static double artworkRadius(double size);
    // The note symbol's size in the placeholder: 0.23 × size, at least 10.
    Q_INVOKABLE static double noteSize(double size);
    // The seek bar's filled fraction, 0 without a duration.
    Q_INVOKABLE static double fraction(double value, double duration);
    // Where the handle's leading edge sits on a bar `width` wide.
    Q_INVOKABLE static double handleX(double value, double duration, double width);
    // A drag at `x` on a bar `width` wide, clamped to 0 … duration.
    Q_INVOKABLE static double dragValue(double x, double width, double duration);
    // An arrow key's step of ±5 s, clamped to 0 … duration.
    Q_INVOKABLE static double stepped(double value, double duration, double step);
    // The seek bar's spoken value: "42 / 215 seconds".
    Q_INVOKABLE static QString positionText(double value, double duration);
    // The tick of the bars' timeline at `msSinceEpoch`: six a second since the
    // reference date of 2001-01-01.
    Q_INVOKABLE static double tick(double msSinceEpoch);
    // The height factor of bar `index` (0 … 3) at `tick`; tick −1 gives the
    // still levels 0.45, 0.8, 1.0, 0.6.
    Q_INVOKABLE static double barLevel(double tick, int index);
};
