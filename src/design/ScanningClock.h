#pragma once

#include <QObject>
#include <QQmlEngine>

// The running time of a scan as the scanning view shows it: "42s" / "42 秒",
// "2m 5s" / "2 分 5 秒".
class ScanningClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static ScanningClock *shared();
    static ScanningClock *create(QQmlEngine *, QJSEngine *);

    // Whole seconds since the start (fractions dropped) in the current language.
    Q_INVOKABLE static QString elapsedText(double seconds);
    // Seconds since a start time in monotonic milliseconds of the shared clock.
    Q_INVOKABLE static double secondsSince(double startMs);
    Q_INVOKABLE static double nowMs();

private:
    explicit ScanningClock(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};
