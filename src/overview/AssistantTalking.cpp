/*
 * Raises a talking flag for each reply and lowers it when a timer, set by the reply's length, runs
 * out.
 */
#include "overview/AssistantTalking.h"

#include <algorithm>
#include <cmath>

AssistantTalking::AssistantTalking(QObject *parent)
    : QObject(parent)
{
    connect(&m_timer, &ClockTimer::timeout, this, [this] { setTalking(false); });
}

int AssistantTalking::durationMs(const QString &reply)
{
    // 10 characters give 0.8 + 0.4 = 1.2 s, so 1200 ms; from 68 characters on the 3.5 s cap
    // applies.
    const double seconds = std::min(0.8 + 0.04 * double(reply.size()), 3.5);
    return int(std::lround(seconds * 1000));
}

void AssistantTalking::replied(const QString &text)
{
    setTalking(true);
    m_timer.start(durationMs(text));
}

void AssistantTalking::setTalking(bool talking)
{
    if (m_talking == talking)
        return;
    m_talking = talking;
    emit talkingChanged();
}

#include "moc_AssistantTalking.cpp"
