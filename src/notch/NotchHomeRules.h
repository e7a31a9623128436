#pragma once

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QString>

// The texts of the home page and the focus and agenda pieces that depend on
// the hour or the time left: the greeting, a count-down, a meeting's time.
// All read the shared Clock; nothing here keeps state.
namespace NotchView {

// The greeting for hour 0 to 23.
QString greeting(int hour);
// Time left until `end` as "m:ss", or "h:mm:ss" from an hour on; "0:00" once passed.
QString countdownText(const QDateTime &now, const QDateTime &end);
// A meeting's time on the date card: its start's short time while ahead, else "Now".
QString meetingTime(const QDateTime &now, const QDateTime &start);
// The same on the chips: how far ahead the start lies in words, else "Now".
QString meetingRelative(const QDateTime &now, const QDateTime &start);
// The shelf tile's count line.
QString shelfCount(int count);

} // namespace NotchView

class NotchHomeRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit NotchHomeRules(QObject *parent = nullptr);

    // The clock's time; `tick` is only there so a binding reads it again.
    Q_INVOKABLE QDateTime now(int tick = 0) const;
    Q_INVOKABLE QString greeting(int tick = 0) const;
    Q_INVOKABLE QString countdownText(const QDateTime &end, int tick = 0) const;
    Q_INVOKABLE QString meetingTime(const QDateTime &start, int tick = 0) const;
    Q_INVOKABLE QString meetingRelative(const QDateTime &start, int tick = 0) const;
    Q_INVOKABLE QString shelfCount(int count) const;
    // A network rate of the system page.
    Q_INVOKABLE QString rate(qint64 bytesPerSecond) const;
};
