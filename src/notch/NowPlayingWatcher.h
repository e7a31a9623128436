#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <functional>

namespace platform {
class MediaSessions;
}

// Tells the now-playing model that what the players show changed, so that it
// reads at once instead of at the next poll. It listens to the players' own
// notices (a changed property, a player that came or went): once right after
// start, then a burst of notices as one change. Notices that arrive after
// stop are ignored. It never reads the track. Main thread only.
class NowPlayingWatcher : public QObject
{
    Q_OBJECT
public:
    // `sessions` is asked at each start, so a test can put its own in place.
    NowPlayingWatcher(std::function<platform::MediaSessions &()> sessions, std::function<void()> onChange,
                      QObject *parent = nullptr);
    ~NowPlayingWatcher() override;

    void start();
    void stop();
    bool wanted() const { return m_wanted; }

private:
    void noteChange();
    void deliver();

    std::function<platform::MediaSessions &()> m_sessions;
    std::function<void()> m_onChange;
    QList<QMetaObject::Connection> m_connections;
    bool m_wanted = false;
    bool m_pending = false;
};
