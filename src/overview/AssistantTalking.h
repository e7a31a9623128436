#pragma once

#include "foundation/ClockTimer.h"

#include <QObject>
#include <QQmlEngine>

// Whether the assistant page's mascot is talking: after each new reply, for
// min(0.8 + 0.04 × its characters, 3.5) s on the monotonic clock; a newer
// reply starts the count again.
class AssistantTalking : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool talking READ talking NOTIFY talkingChanged)
public:
    explicit AssistantTalking(QObject *parent = nullptr);

    static int durationMs(const QString &reply);

    bool talking() const { return m_talking; }
    Q_INVOKABLE void replied(const QString &text);

    ClockTimer &timer() { return m_timer; }

signals:
    void talkingChanged();

private:
    void setTalking(bool talking);

    ClockTimer m_timer;
    bool m_talking = false;
};
