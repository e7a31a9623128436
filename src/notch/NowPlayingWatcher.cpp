/*
 * Turns the media sessions' change signals into calls of one callback. start connects to two
 * signals and raises a first notice; noteChange queues at most one deliver for a burst, and
 * deliver calls back only while the watcher is still wanted. stop disconnects, and a delivery
 * already queued then does nothing unless start runs again first.
 */
#include "notch/NowPlayingWatcher.h"

#include "platform/media/MediaSessions.h"

NowPlayingWatcher::NowPlayingWatcher(std::function<platform::MediaSessions &()> sessions,
                                     std::function<void()> onChange, QObject *parent)
    : QObject(parent)
    , m_sessions(std::move(sessions))
    , m_onChange(std::move(onChange))
{
}

NowPlayingWatcher::~NowPlayingWatcher()
{
    stop();
}

void NowPlayingWatcher::start()
{
    m_wanted = true;
    if (!m_connections.isEmpty())
        return;
    platform::MediaSessions &sessions = m_sessions();
    m_connections << connect(&sessions, &platform::MediaSessions::playerChanged, this, &NowPlayingWatcher::noteChange)
                  << connect(&sessions, &platform::MediaSessions::playersChanged, this, &NowPlayingWatcher::noteChange);
    // The first state never equals the one before the start.
    noteChange();
}

void NowPlayingWatcher::stop()
{
    m_wanted = false;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
}

void NowPlayingWatcher::noteChange()
{
    if (!m_wanted || m_pending)
        return;
    // Every notice until the event loop comes round again is the same change.
    m_pending = true;
    QMetaObject::invokeMethod(this, &NowPlayingWatcher::deliver, Qt::QueuedConnection);
}

void NowPlayingWatcher::deliver()
{
    // Cleared before the callback, so a notice raised during it queues another delivery instead of
    // being lost.
    m_pending = false;
    if (m_wanted)
        m_onChange();
}

#include "moc_NowPlayingWatcher.cpp"
