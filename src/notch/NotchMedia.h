#pragma once

#include "foundation/ClockTimer.h"
#include "foundation/PowerLevel.h"
#include "platform/media/MediaSessions.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class NowPlayingWatcher;

// What plays now, for the notch: the track of one of three sources, its play
// state, position, duration and volume, the system player's artwork with a
// tint taken from it, and the playback commands. Every read and command goes
// through `execute` to the desktop's media players (MediaSessions); a
// watcher of the players makes the model read again at once, so the slow
// polling of the closed panel does not delay the notch. Results that began
// before a stop, a switch-off of detection or a command are dropped.
// The notch controller starts and stops it with the panel and says when the
// panel is open. Main thread only; QML sees the shared instance.
class NotchMedia : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString source READ sourceName NOTIFY sourceChanged)
    Q_PROPERTY(bool hasTrack READ hasTrack NOTIFY trackChanged)
    Q_PROPERTY(QString title READ title NOTIFY trackChanged)
    Q_PROPERTY(QString artist READ artist NOTIFY trackChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY trackChanged)
    Q_PROPERTY(double position READ position NOTIFY trackChanged)
    Q_PROPERTY(double duration READ duration NOTIFY trackChanged)
    Q_PROPERTY(double volume READ volume NOTIFY trackChanged)
    Q_PROPERTY(QString playerLabel READ playerLabel NOTIFY trackChanged)
    Q_PROPERTY(bool hasArtwork READ hasArtwork NOTIFY artworkChanged)
    Q_PROPERTY(QColor artworkTint READ artworkTint NOTIFY artworkTintChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    Q_PROPERTY(bool polling READ polling NOTIFY pollingChanged)
    Q_PROPERTY(bool detectionEnabled READ detectionEnabled NOTIFY authorizationRevisionChanged)
    Q_PROPERTY(bool isPlayingMusic READ isPlayingMusic NOTIFY trackChanged)
    Q_PROPERTY(bool seekAvailable READ seekAvailable NOTIFY trackChanged)
    Q_PROPERTY(bool usesScriptedPlayer READ usesScriptedPlayer NOTIFY sourceChanged)
public:
    enum class Source { system, music, spotify };
    static QString rawValue(Source source);
    // The source a stored raw value names; anything else is `system`.
    static Source sourceFrom(const QString &raw);
    static QString title(Source source);

    // One read of a player, decoded from its reply.
    struct Snapshot
    {
        QString title;
        QString artist;
        bool playing = false;
        double position = 0; // s
        double duration = 0; // s; 0 when the player reports none
        double volume = 0;   // 0 … 100; the system source reports 0
        std::optional<QString> bundleID;
        std::optional<QString> appName;
        std::optional<bool> canSeek;
        std::optional<QString> mediaType;
        std::optional<bool> isMusicApp;

        // Whether the compact music line treats the item as music.
        bool isMusic(Source source) const;
        friend bool operator==(const Snapshot &, const Snapshot &) = default;
    };
    // None for null, a reply that is not a snapshot, or a number that is not
    // finite; else clamped: duration 0 … 2³¹−1, position 0 … duration,
    // volume 0 … 100, texts cut to their limits.
    static std::optional<Snapshot> decodeSnapshot(const QByteArray &output);

    // A playback command of the music page.
    struct Command
    {
        enum class Kind { seek, volume, playPause, previous, next };
        Kind kind = Kind::playPause;
        double value = 0; // seconds for seek, 0 … 100 for volume
    };

    using Execute = std::function<void(const platform::MediaRequest &, platform::MediaSessions::Done)>;

    // The players are `sessions`, or with none the shared ones, looked up at
    // each use. The source is read from "notchMusicSourceV2" now. (No default
    // constructor: QML then takes the shared instance from `create`.)
    explicit NotchMedia(platform::MediaSessions *sessions, QObject *parent = nullptr);
    ~NotchMedia() override;
    static NotchMedia &shared();
    static NotchMedia *create(QQmlEngine *, QJSEngine *);

    void start();
    void stop();
    // The panel is open; the controller calls updatePolling after a change.
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    void updatePolling();
    // The displays went to sleep or woke.
    void setScreensAsleep(bool asleep);

    Q_INVOKABLE void enableDetection();
    Q_INVOKABLE void disableDetection();
    Q_INVOKABLE void redetect();
    // Reads the source once; `then` runs when the read is over or was not made.
    void refresh(std::function<void()> then = {});
    void requestRefresh();
    void perform(const Command &command);
    // The same for QML: "seek", "volume", "playPause", "previous" or "next".
    Q_INVOKABLE void perform(const QString &command, double value = 0);
    // Brings the current player forward, or says it is not there.
    Q_INVOKABLE void openPlayer();

    Source source() const { return m_source; }
    QString sourceName() const { return rawValue(m_source); }
    const std::optional<Snapshot> &track() const { return m_track; }
    bool hasTrack() const { return m_track.has_value(); }
    // As the views show them, on one line: a player's line breaks and tabs
    // become single spaces (the track keeps them, for the player's commands).
    QString title() const { return m_track ? m_track->title.simplified() : QString(); }
    QString artist() const { return m_track ? m_track->artist.simplified() : QString(); }
    bool playing() const { return m_track && m_track->playing; }
    double position() const { return m_track ? m_track->position : 0; }
    double duration() const { return m_track ? m_track->duration : 0; }
    double volume() const { return m_track ? m_track->volume : 0; }
    // The player's name, else the source's title.
    QString playerLabel() const;
    const QImage &artwork() const { return m_artwork; }
    bool hasArtwork() const { return !m_artwork.isNull(); }
    QColor artworkTint() const { return m_artworkTint; }
    QString error() const { return m_error; }
    bool sending() const { return m_sending; }
    bool connected() const { return m_connected; }
    bool polling() const { return m_poll.isActive() || m_pollReading; }
    bool started() const { return m_started; }
    bool busy() const { return m_busy; }
    bool screensAsleep() const { return m_screensAsleep; }
    qint64 generation() const { return m_generation; }
    bool detectionEnabled() const;
    bool isPlayingMusic() const;
    bool seekAvailable() const;
    bool usesScriptedPlayer() const { return m_source != Source::system; }
    bool watcherRunning() const;

    // The polling loop's pause after a read, in seconds.
    static double pauseSeconds(bool visible, const std::optional<Snapshot> &track, PowerLevel level);
    // The wait of the polling loop, for tests that move a ManualClock.
    ClockTimer &pollTimer() { return m_poll; }
    ClockTimer &settleTimer() { return m_settle; }

    // The artwork's default tint and the reply's image and tint: a thumbnail
    // of at most 256 px, the tint from a 16 × 16 rendering of it.
    static QColor defaultTint();
    struct Artwork
    {
        QImage image;
        QColor tint;
    };
    static std::optional<Artwork> loadArtwork(const QByteArray &output);
    static QColor tintOf(const QImage &image);

signals:
    void sourceChanged();
    void trackChanged();
    void artworkChanged();
    void artworkTintChanged();
    void errorChanged();
    void sendingChanged();
    void connectedChanged();
    void pollingChanged();
    void authorizationRevisionChanged();
    void visibleChanged();
    void startedChanged();
    void screensAsleepChanged();

private:
    platform::MediaSessions &sessions() const;
    bool isRunning(Source source) const;
    void applySnapshot(const platform::MediaReply &reply, qint64 generation, qint64 epoch);
    void scheduleRefresh();
    void updateWatcher();
    void pollTick();
    void setSwitch(bool on);

    void setTrack(std::optional<Snapshot> track);
    void setError(const QString &error);
    void setSending(bool sending);
    void setConnected(bool connected);
    void setStarted(bool started);
    void setArtwork(const QImage &image, const QColor &tint);
    void clearArtwork();
    void updateArtwork();

    // Playback commands.
    void applyOptimistic(const Command &command);
    void sendSystem(const Command &command);
    void sendPlayer(const Command &command);
    void afterSystemCommand(bool ok, qint64 generation);

    platform::MediaSessions *m_sessions;
    Execute m_execute;
    Source m_source = Source::system;
    std::optional<Snapshot> m_track;
    QImage m_artwork;
    QColor m_artworkTint;
    quint64 m_artworkTask = 0; // the load in flight; 0 none
    quint64 m_artworkTasks = 0;
    std::optional<QString> m_artworkKey;
    std::optional<qint64> m_artworkAttempt; // monotonic ms
    QString m_error;
    bool m_busy = false;
    bool m_sending = false;
    qint64 m_commandEpoch = 0;
    bool m_connected = false;
    qint64 m_generation = 0;
    bool m_visible = false;
    bool m_started = false;
    ClockTimer m_poll;
    bool m_pollReading = false;
    ClockTimer m_settle; // the short wait after a system command
    qint64 m_settleGeneration = 0;
    std::unique_ptr<NowPlayingWatcher> m_watcher;
    bool m_pendingRefresh = false;
    bool m_screensAsleep = false;
    QList<QMetaObject::Connection> m_observers;
};
