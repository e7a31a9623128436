#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

namespace platform {

// What the notch's now-playing model asks of the media players: a read of
// the current track, its artwork, a playback command or bringing the player
// forward. `player` is "system" (the playing player, else the one that
// changed last) or "spotify"; "music" names no player here.
struct MediaRequest
{
    enum class Kind { read, artwork, command, raise };
    enum class Action { playPause, next, previous, seek, volume };

    Kind kind = Kind::read;
    QString player = QStringLiteral("system");
    Action action = Action::playPause;
    // The seek target in seconds, or the volume 0 … 100.
    double value = 0;
    // For the system player's artwork and commands: the player and title the
    // model last read. A player that changed since gets nothing sent.
    QString expectedPlayer = {};
    QString expectedTitle = {};
};

// The answer, shaped as a finished script run: `ok` as a zero exit status,
// `output` in the formats the model decodes, `error` as the error output.
//   read:     a snapshot object, or null when nothing plays
//   artwork:  {"artwork": base64 text or null}
//   command:  {"sent":true}, or null when the player is not running
//   raise:    {"sent":true}
struct MediaReply
{
    bool ok = false;
    QByteArray output;
    QString error;
};

// The desktop's media players. Calls return at once; answers and signals
// come on the main thread. Main thread only.
class MediaSessions : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const MediaReply &)>;
    using QObject::QObject;

    virtual void run(const MediaRequest &request, Done done) = 0;
    // Whether `player` can be read at all ("system" always can).
    virtual bool isRunning(const QString &player) const = 0;

    // The host's players; tests install their own (nullptr restores).
    static MediaSessions &shared();
    static void install(MediaSessions *sessions);

    // The error text of a system command or artwork whose player or title
    // changed since the read.
    static QString sourceChangedError() { return QStringLiteral("Now Playing source changed"); }

signals:
    // Something a player shows changed: its track, play state or volume.
    // `player` is the last part of its bus name ("spotify", "vlc", ...).
    void playerChanged(const QString &player);
    // A player appeared on the bus or left it.
    void playersChanged();
};

} // namespace platform
