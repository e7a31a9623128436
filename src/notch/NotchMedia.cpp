/*
 * Keeps the current track of the chosen music source up to date. Reads are asked for by a poll
 * timer, a watcher, player notices and the detection switches, and they meet in refresh(), which
 * lets one run at a time. The reply goes through applySnapshot() and decodeSnapshot() into the
 * setters, which signal the views. m_generation and m_commandEpoch are noted when a read starts
 * and compared when it ends, so a reply overtaken by a stop or a command is not shown.
 */
#include "notch/NotchMedia.h"

#include "foundation/Defaults.h"
#include "foundation/Lang.h"
#include "foundation/PowerManager.h"
#include "notch/NowPlayingWatcher.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <cmath>

namespace {

const QString kSourceKey = QStringLiteral("notchMusicSourceV2");
const QString kSwitchPrefix = QStringLiteral("notchMedia.");

// The players the compact music line takes for music whatever they report.
const QSet<QString> &knownPlayers()
{
    static const QSet<QString> players{"com.apple.Music",
                                       "com.spotify.client",
                                       "com.netease.163music",
                                       "com.tencent.QQMusicMac",
                                       "com.kugou.mac.kugoumusic",
                                       "com.kugou.mac.Music",
                                       "com.kuwo.mac",
                                       "com.kuwo.KuwoMusic",
                                       "com.xiami.mac",
                                       "com.tidal.desktop",
                                       "com.deezer.deezer-desktop",
                                       "com.amazon.music",
                                       "com.coppertino.Vox",
                                       "com.th-ch.youtube-music",
                                       "com.apple.iTunes",
                                       "com.audirvana.Audirvana-Studio",
                                       "com.roon.Roon",
                                       "io.github.swiftblue.Doppler",
                                       "com.sonos.macController2",
                                       "com.colliderli.iina.music",
                                       "app.cider.desktop"};
    return players;
}

// Reads an optional field; false when it is there but of another type.
template<typename T, typename Check, typename Read>
bool optionalField(const QJsonObject &object, const char *key, std::optional<T> &out, Check check, Read read)
{
    // A missing or null field counts as success and leaves the optional empty, so callers can tell
    // "not reported" from a reported false or empty string.
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!check(value))
        return false;
    out = read(value);
    return true;
}

} // namespace

QString NotchMedia::rawValue(Source source)
{
    switch (source) {
    case Source::system:
        return QStringLiteral("system");
    case Source::music:
        return QStringLiteral("music");
    case Source::spotify:
        return QStringLiteral("spotify");
    }
    return QStringLiteral("system");
}

NotchMedia::Source NotchMedia::sourceFrom(const QString &raw)
{
    for (Source source : {Source::system, Source::music, Source::spotify}) {
        if (raw == rawValue(source))
            return source;
    }
    // An unset or unknown stored value falls back to automatic detection.
    return Source::system;
}

QString NotchMedia::title(Source source)
{
    switch (source) {
    case Source::system:
        return Lang::pick("自动识别", "Automatic");
    case Source::music:
        return QStringLiteral("Apple Music");
    case Source::spotify:
        return QStringLiteral("Spotify");
    }
    return QString();
}

bool NotchMedia::Snapshot::isMusic(Source source) const
{
    if (source != Source::system)
        return true;
    // The order of the tests matters: a reported video type wins even over a known player, so a
    // music video in Spotify is not music here. Only when neither the type nor the player decides
    // does the reported isMusicApp flag count, and a missing flag means no.
    const QString type = mediaType.value_or(QString()).toLower();
    if (type.contains(QLatin1String("video")))
        return false;
    if (bundleID && knownPlayers().contains(*bundleID))
        return true;
    if (type.contains(QLatin1String("music")))
        return true;
    return isMusicApp.value_or(false);
}

std::optional<NotchMedia::Snapshot> NotchMedia::decodeSnapshot(const QByteArray &output)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(output, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue title = object.value(QLatin1String("title"));
    const QJsonValue artist = object.value(QLatin1String("artist"));
    const QJsonValue playing = object.value(QLatin1String("playing"));
    const QJsonValue position = object.value(QLatin1String("position"));
    const QJsonValue duration = object.value(QLatin1String("duration"));
    const QJsonValue volume = object.value(QLatin1String("volume"));
    // These six fields are required. One missing or of the wrong type rejects the whole reply,
    // because a half-filled snapshot would show as a real track.
    if (!title.isString() || !artist.isString() || !playing.isBool() || !position.isDouble() || !duration.isDouble()
        || !volume.isDouble())
        return std::nullopt;
    Snapshot snapshot;
    const auto isString = [](const QJsonValue &v) { return v.isString(); };
    const auto isBool = [](const QJsonValue &v) { return v.isBool(); };
    const auto readString = [](const QJsonValue &v) { return v.toString(); };
    const auto readBool = [](const QJsonValue &v) { return v.toBool(); };
    if (!optionalField(object, "bundleID", snapshot.bundleID, isString, readString)
        || !optionalField(object, "appName", snapshot.appName, isString, readString)
        || !optionalField(object, "canSeek", snapshot.canSeek, isBool, readBool)
        || !optionalField(object, "mediaType", snapshot.mediaType, isString, readString)
        || !optionalField(object, "isMusicApp", snapshot.isMusicApp, isBool, readBool))
        return std::nullopt;
    const double p = position.toDouble();
    const double d = duration.toDouble();
    const double v = volume.toDouble();
    if (!std::isfinite(p) || !std::isfinite(d) || !std::isfinite(v))
        return std::nullopt;
    snapshot.title = title.toString().left(500);
    snapshot.artist = artist.toString().left(500);
    snapshot.playing = playing.toBool();
    // The upper bound is the largest 32-bit signed integer. Duration must be limited before
    // position, which is then held between 0 and it: position 250 of 200 becomes 200, and with
    // duration 0 the position is 0 too.
    snapshot.duration = std::clamp(d, 0.0, 2147483647.0);
    snapshot.volume = std::clamp(v, 0.0, 100.0);
    snapshot.position = std::max(0.0, std::min(p, snapshot.duration));
    if (snapshot.bundleID)
        snapshot.bundleID = snapshot.bundleID->left(255);
    if (snapshot.appName)
        snapshot.appName = snapshot.appName->left(200);
    return snapshot;
}

NotchMedia::NotchMedia(platform::MediaSessions *sessions, QObject *parent)
    : QObject(parent)
    , m_sessions(sessions)
    , m_artworkTint(defaultTint())
{
    // Reads go through this replaceable function. It looks up sessions() at each call.
    m_execute = [this](const platform::MediaRequest &request, platform::MediaSessions::Done done) {
        this->sessions().run(request, std::move(done));
    };
    m_source = sourceFrom(Defaults::shared().stringOr(kSourceKey, QString()));
    connect(&m_poll, &ClockTimer::timeout, this, &NotchMedia::pollTick);
    // A settle wait armed before a stop or a switch-off finds a newer generation and does nothing.
    connect(&m_settle, &ClockTimer::timeout, this, [this] {
        if (m_settleGeneration == m_generation)
            refresh();
    });
}

NotchMedia::~NotchMedia() = default;

NotchMedia &NotchMedia::shared()
{
    // Never deleted here, so it stays valid for code that runs while the program shuts down. The
    // null argument makes sessions() use the shared platform object.
    static NotchMedia *media = new NotchMedia(nullptr);
    return *media;
}

NotchMedia *NotchMedia::create(QQmlEngine *, QJSEngine *)
{
    NotchMedia *media = &shared();
    // Without this the QML engine could take ownership and delete an object that shared() still
    // hands out.
    QQmlEngine::setObjectOwnership(media, QQmlEngine::CppOwnership);
    return media;
}

platform::MediaSessions &NotchMedia::sessions() const
{
    return m_sessions ? *m_sessions : platform::MediaSessions::shared();
}

bool NotchMedia::isRunning(Source source) const
{
    // The automatic source is no single player, so it always counts as running.
    return source == Source::system || sessions().isRunning(rawValue(source));
}

QString NotchMedia::playerLabel() const
{
    if (m_track && m_track->appName && !m_track->appName->isEmpty())
        return *m_track->appName;
    return title(m_source);
}

bool NotchMedia::detectionEnabled() const
{
    const QString key = kSwitchPrefix + rawValue(m_source);
    // Automatic detection is on until switched off, while a named player stays off until the user
    // switches it on.
    if (m_source == Source::system)
        return Defaults::shared().boolValue(key).value_or(true);
    return Defaults::shared().boolOr(key, false);
}

bool NotchMedia::isPlayingMusic() const
{
    return m_track && m_track->playing && m_track->isMusic(m_source);
}

bool NotchMedia::seekAvailable() const
{
    // canSeek is optional: an empty value also differs from false, so a player that doesn't report
    // it counts as seekable. A duration of 0 rules seeking out.
    return m_track && m_track->duration > 0 && m_track->canSeek != false;
}

bool NotchMedia::watcherRunning() const
{
    return m_watcher && m_watcher->wanted();
}

// MARK: lifecycle

void NotchMedia::start()
{
    if (m_started)
        return;
    // Must come first: updatePolling() and updateWatcher() below both test m_started and would
    // leave everything off.
    setStarted(true);
    // The players' own notices: Spotify's changes, and players that came or went.
    platform::MediaSessions &players = sessions();
    // The connections are kept so stop() can cut them; otherwise a second start would answer each
    // notice twice.
    m_observers << connect(&players, &platform::MediaSessions::playerChanged, this, [this](const QString &player) {
        if (player == QLatin1String("spotify"))
            refresh();
    }) << connect(&players, &platform::MediaSessions::playersChanged, this, [this] { refresh(); });
    scheduleRefresh();
    updatePolling();
    updateWatcher();
}

void NotchMedia::stop()
{
    // Raised before anything is cleared, so a read still running can't bring the old track back.
    // m_busy stays set until that read's reply arrives.
    ++m_generation;
    setVisible(false);
    setStarted(false);
    m_poll.stop();
    m_pollReading = false;
    emit pollingChanged();
    if (m_watcher)
        m_watcher->stop();
    for (const QMetaObject::Connection &connection : std::as_const(m_observers))
        disconnect(connection);
    m_observers.clear();
    setTrack(std::nullopt);
    setConnected(false);
    clearArtwork();
}

void NotchMedia::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    emit visibleChanged();
}

void NotchMedia::setScreensAsleep(bool asleep)
{
    if (m_screensAsleep == asleep)
        return;
    m_screensAsleep = asleep;
    emit screensAsleepChanged();
    if (!m_started)
        return;
    // Sleep stops the watcher here, while the poll timer keeps ticking without reading. On waking,
    // one read catches up on what changed meanwhile.
    updateWatcher();
    if (!asleep)
        refresh();
}

void NotchMedia::updatePolling()
{
    const bool was = polling();
    m_poll.stop();
    // Also cancels a loop whose read is still out: its callback finds the flag false and does not
    // start another wait.
    m_pollReading = false;
    // Automatic detection polls even while hidden; a named player is polled only while visible.
    const bool wanted = m_started && detectionEnabled() && (m_visible || m_source == Source::system);
    if (wanted)
        m_poll.start(0);
    if (was != polling())
        emit pollingChanged();
}

void NotchMedia::pollTick()
{
    // The next wait starts only after a read has ended, so a slow read delays the loop instead of
    // piling up. The length is worked out afresh each time from the track just read.
    const auto pause = [this] {
        m_pollReading = false;
        if (!m_started)
            return;
        m_poll.start(int(pauseSeconds(m_visible, m_track, PowerManager::shared().level()) * 1000));
    };
    if (m_screensAsleep) {
        pause();
        return;
    }
    m_pollReading = true;
    // A loop cancelled while its read runs does not go on after it.
    const qint64 generation = m_generation;
    QPointer<NotchMedia> self(this);
    refresh([self, generation, pause] {
        if (self && self->m_pollReading && self->m_generation == generation)
            pause();
    });
}

double NotchMedia::pauseSeconds(bool visible, const std::optional<Snapshot> &track, PowerLevel level)
{
    if (visible)
        return 2;
    // Hidden, a playing track is read every 10 s, a paused or missing one every 45 s, stretched to
    // save power: playing at the economical level gives 15 s, paused at the minimal level 90 s.
    const double base = !track ? 45 : track->playing ? 10 : 45;
    const double factor = level == PowerLevel::minimal ? 2.0 : level == PowerLevel::economical ? 1.5 : 1.0;
    return base * factor;
}

void NotchMedia::updateWatcher()
{
    // The watcher serves automatic detection only and is made on first need. When a condition
    // fails it is stopped but kept for the next start.
    if (m_started && detectionEnabled() && m_source == Source::system && !m_screensAsleep) {
        if (!m_watcher) {
            QPointer<NotchMedia> self(this);
            m_watcher = std::make_unique<NowPlayingWatcher>(
                [self]() -> platform::MediaSessions & {
                    return self ? self->sessions() : platform::MediaSessions::shared();
                },
                [self] {
                    if (self)
                        self->requestRefresh();
                });
        }
        m_watcher->start();
    } else if (m_watcher) {
        m_watcher->stop();
    }
}

// MARK: detection switches

void NotchMedia::setSwitch(bool on)
{
    Defaults::shared().setValue(kSwitchPrefix + rawValue(m_source), on);
    emit authorizationRevisionChanged();
}

void NotchMedia::enableDetection()
{
    // The switch is stored first because the calls below read it back through detectionEnabled().
    // The error is cleared before the refresh, since refresh() skips a named player while one is
    // set.
    setSwitch(true);
    setError(QString());
    updatePolling();
    updateWatcher();
    scheduleRefresh();
}

void NotchMedia::disableDetection()
{
    ++m_generation;
    setSwitch(false);
    // Noted before the timer stops, so the signal goes out only if polling really ended.
    const bool was = polling();
    m_poll.stop();
    m_pollReading = false;
    if (was)
        emit pollingChanged();
    if (m_watcher)
        m_watcher->stop();
    setTrack(std::nullopt);
    setConnected(false);
    setError(QString());
    clearArtwork();
}

void NotchMedia::redetect()
{
    // For a named player this is what lets refresh() read again after a failure.
    setError(QString());
    scheduleRefresh();
}

// MARK: reading

void NotchMedia::scheduleRefresh()
{
    // Queued, so the caller finishes its own state changes before the read starts. The call is
    // dropped if this object is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { refresh(); }, Qt::QueuedConnection);
}

void NotchMedia::requestRefresh()
{
    // Requests during a read or a command collapse into one flag, so a burst of notices causes a
    // single further read.
    if (m_busy || m_sending)
        m_pendingRefresh = true;
    else
        scheduleRefresh();
}

void NotchMedia::refresh(std::function<void()> then)
{
    // Runs the callback on the paths that start no read; without it the poll loop would wait for
    // an answer that never comes.
    const auto finish = [&then] {
        if (then)
            then();
    };
    if (!detectionEnabled())
        return finish();
    if (!isRunning(m_source)) {
        setTrack(std::nullopt);
        setConnected(false);
        clearArtwork();
        return finish();
    }
    // A failed named player is left alone until its error is cleared, while the automatic source
    // keeps retrying.
    if (m_source != Source::system && !m_error.isEmpty())
        return finish();
    if (m_busy || m_sending)
        return finish();
    m_busy = true;
    const qint64 generation = m_generation;
    const qint64 epoch = m_commandEpoch;
    platform::MediaRequest request;
    request.kind = platform::MediaRequest::Kind::read;
    request.player = rawValue(m_source);
    QPointer<NotchMedia> self(this);
    m_execute(request, [self, generation, epoch, then](const platform::MediaReply &reply) {
        if (!self)
            return;
        self->applySnapshot(reply, generation, epoch);
        if (then)
            then();
    });
}

void NotchMedia::applySnapshot(const platform::MediaReply &reply, qint64 generation, qint64 epoch)
{
    // Cleared before any early return, or refresh() would never read again.
    m_busy = false;
    // A command went out while the read ran: its change stays.
    if (m_commandEpoch != epoch)
        return;
    // A refresh asked for meanwhile; none once the model was stopped.
    if (m_pendingRefresh) {
        m_pendingRefresh = false;
        if (m_started)
            scheduleRefresh();
    }
    // The reply belongs to a state that has since been reset, so it is dropped and, if detection
    // still runs, a fresh read takes its place.
    if (m_generation != generation) {
        if (m_started && detectionEnabled())
            scheduleRefresh();
        return;
    }
    if (reply.ok) {
        // Output that can't be decoded leaves no track and no connection, but raises no error. The
        // connection and artwork steps come after because they depend on the new track.
        setTrack(decodeSnapshot(reply.output));
        setConnected(m_track.has_value());
        setError(QString());
        updateArtwork();
        return;
    }
    setTrack(std::nullopt);
    setConnected(false);
    clearArtwork();
    if (m_source == Source::system)
        setError(Lang::pick("暂时无法读取系统播放信息，稍后会自动重试；新系统上一直读不到时，可以把音乐来源改成 Apple "
                            "Music 或 Spotify。",
                            "System playback information is unavailable. Retrying automatically; if it keeps failing "
                            "on a newer macOS, switch the source to Apple Music or Spotify."));
    else
        setError(Lang::pick("播放器暂不可用，请先在播放器中选择一首歌曲后重试。",
                            "Select a track in the player, then retry."));
}

// MARK: setters

void NotchMedia::setTrack(std::optional<Snapshot> track)
{
    // Signals on every call, even for an equal track, unlike the setters below, which stay silent
    // when nothing changed.
    m_track = std::move(track);
    emit trackChanged();
}

void NotchMedia::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

void NotchMedia::setSending(bool sending)
{
    if (m_sending == sending)
        return;
    m_sending = sending;
    emit sendingChanged();
}

void NotchMedia::setConnected(bool connected)
{
    if (m_connected == connected)
        return;
    m_connected = connected;
    emit connectedChanged();
}

void NotchMedia::setStarted(bool started)
{
    if (m_started == started)
        return;
    m_started = started;
    emit startedChanged();
}

#include "moc_NotchMedia.cpp"
