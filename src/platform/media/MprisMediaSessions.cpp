/*
 * Tracks the MPRIS players on a D-Bus session bus and answers requests to read, control or raise
 * one of them. Signals keep two caches current: m_owners maps a sender's unique name to its
 * player, and m_recent orders players by latest change. A request enters at run, which reads the
 * players' properties afresh, picks one in choose, and then builds a snapshot, loads artwork or
 * sends a method call. Replies arrive over the event loop through watchers parented to m_calls, so
 * deleting that object cancels what is pending.
 */
#include "platform/media/MprisMediaSessions.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUuid>
#include <cmath>

namespace platform {

namespace {

MediaSessions *g_installed = nullptr;

const QString kPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kBus = QStringLiteral("org.freedesktop.DBus");

// An empty name stands for the shared session bus. Another name must have been opened with
// connectToBus before, since this constructor only looks up an existing connection.
QDBusConnection busNamed(const QString &name)
{
    return name.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(name);
}

// A property value with the bus's wrappers taken off: nested dictionaries
// as maps, string arrays as lists, object paths as their text.
QVariant plain(const QVariant &value)
{
    if (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        return plain(value.value<QDBusVariant>().variant());
    if (value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    // Containers arrive as a QDBusArgument, which has to be extracted with the operator for its
    // type. Kinds other than map and array are returned as they came.
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        if (argument.currentType() == QDBusArgument::MapType) {
            QVariantMap map;
            argument >> map;
            // Values inside the map can be wrapped again: an mpris:trackid sent as an object path
            // becomes text here, which the seek command later reads with toString.
            for (auto it = map.begin(); it != map.end(); ++it)
                it.value() = plain(it.value());
            return map;
        }
        if (argument.currentType() == QDBusArgument::ArrayType) {
            QStringList list;
            argument >> list;
            return list;
        }
    }
    return value;
}

QVariantMap plainMap(const QVariantMap &map)
{
    QVariantMap out;
    for (auto it = map.begin(); it != map.end(); ++it)
        out.insert(it.key(), plain(it.value()));
    return out;
}

QVariantMap metadata(const MprisMediaSessions::Player &player)
{
    return player.player.value(QStringLiteral("Metadata")).toMap();
}

// µs as seconds; what is not a number counts as 0.
double seconds(const QVariant &micro)
{
    bool ok = false;
    // 2500000 gives 2.5. A missing property is an invalid QVariant, for which ok turns false.
    const double value = micro.toDouble(&ok);
    return ok ? value / 1e6 : 0;
}

QByteArray sent()
{
    return QByteArrayLiteral("{\"sent\":true}");
}

MediaReply failed(const QString &error)
{
    return {false, {}, error};
}

} // namespace

MediaSessions &MediaSessions::shared()
{
    if (g_installed)
        return *g_installed;
    static MprisMediaSessions host;
    return host;
}

void MediaSessions::install(MediaSessions *sessions)
{
    // The pointer is not owned, so the object must outlive its use; null makes shared return its
    // own host again.
    g_installed = sessions;
}

// Subscribes to the signals first and lists the existing names second, so a player that starts in
// between is not lost. It may then turn up twice, and learnOwner ignores the repeat.
MprisMediaSessions::MprisMediaSessions(const QString &address, QObject *parent)
    : MediaSessions(parent)
    , m_calls(std::make_unique<QObject>())
{
    if (!address.isEmpty()) {
        m_connection = QStringLiteral("vesk-mpris-") + QUuid::createUuid().toString(QUuid::Id128);
        QDBusConnection::connectToBus(address, m_connection);
    }
    QDBusConnection bus = busNamed(m_connection);
    if (!bus.isConnected())
        return;
    // The empty service name accepts the signal from any sender on that path; propertiesChanged
    // drops those that are not in m_owners.
    bus.connect(QString(), kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                SLOT(propertiesChanged(QDBusMessage)));
    bus.connect(kBus, QStringLiteral("/org/freedesktop/DBus"), kBus, QStringLiteral("NameOwnerChanged"), this,
                SLOT(nameOwnerChanged(QString, QString, QString)));
    // The players already there.
    auto *watcher = new QDBusPendingCallWatcher(
        bus.asyncCall(QDBusMessage::createMethodCall(kBus, QStringLiteral("/org/freedesktop/DBus"), kBus,
                                                     QStringLiteral("ListNames"))),
        m_calls.get());
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QStringList> reply = *w;
        if (reply.isError())
            return;
        for (const QString &name : reply.value()) {
            if (name.startsWith(kPrefix))
                learnOwner(name);
        }
    });
}

// Signals carry the sender's unique name, such as :1.42, not the well-known one. This mapping lets
// propertiesChanged tell which player spoke.
void MprisMediaSessions::learnOwner(const QString &name)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kBus, QStringLiteral("/org/freedesktop/DBus"), kBus,
                                                          QStringLiteral("GetNameOwner"));
    message.setArguments({name});
    auto *watcher = new QDBusPendingCallWatcher(busNamed(m_connection).asyncCall(message), m_calls.get());
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, name](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QString> reply = *w;
        // The name may have vanished before the answer came, or nameOwnerChanged may have recorded
        // the owner meanwhile; neither needs another playersChanged.
        if (reply.isError() || m_owners.contains(reply.value()))
            return;
        m_owners.insert(reply.value(), name.mid(kPrefix.size()));
        emit playersChanged();
    });
}

MprisMediaSessions::~MprisMediaSessions()
{
    // Goes first: it destroys the watchers and drops queued calls that use m_calls as context, so
    // no callback reaches a half-destroyed object. Requests in flight get no answer.
    m_calls.reset();
    if (!m_connection.isEmpty())
        QDBusConnection::disconnectFromBus(m_connection);
}

// Answers from the m_owners cache without asking the bus, so a player counts as running only once
// its owner has been learned.
bool MprisMediaSessions::isRunning(const QString &player) const
{
    if (player == QLatin1String("system"))
        return true;
    if (player == QLatin1String("music"))
        return false;
    for (const QString &name : m_owners) {
        if (name == player)
            return true;
    }
    return false;
}

void MprisMediaSessions::propertiesChanged(const QDBusMessage &message)
{
    const QString name = m_owners.value(message.service());
    if (name.isEmpty())
        return;
    // Removing before prepending keeps each name in the list once: with [a, b], a change in b
    // gives [b, a].
    m_recent.removeAll(name);
    m_recent.prepend(name);
    emit playerChanged(name);
}

// An empty oldOwner is a player appearing, an empty newOwner one leaving. With both set the name
// changes hands, and the old entry goes before the new one is added.
void MprisMediaSessions::nameOwnerChanged(const QString &name, const QString &oldOwner, const QString &newOwner)
{
    if (!name.startsWith(kPrefix))
        return;
    const QString player = name.mid(kPrefix.size());
    if (!oldOwner.isEmpty()) {
        m_owners.remove(oldOwner);
        m_recent.removeAll(player);
    }
    if (!newOwner.isEmpty())
        m_owners.insert(newOwner, player);
    emit playersChanged();
}

// Sends two GetAll calls per player and joins them with a shared counter, so done runs once, after
// the last reply or error. Three players start the counter at 6.
void MprisMediaSessions::readPlayers(std::function<void(QList<Player>)> done)
{
    QStringList names = m_owners.values();
    names.sort();
    auto players = std::make_shared<QList<Player>>();
    auto waiting = std::make_shared<int>(int(names.size()) * 2);
    auto finish = [players, waiting, done] {
        if (--*waiting > 0)
            return;
        QList<Player> complete;
        for (const Player &player : std::as_const(*players)) {
            // A player whose Player interface gave no properties is left out. One that failed just
            // on the root interface stays, with root empty.
            if (!player.player.isEmpty())
                complete.append(player);
        }
        done(complete);
    };
    // With no calls to wait for, nothing would run finish, so done is queued and still runs after
    // this function returns.
    if (names.isEmpty()) {
        QMetaObject::invokeMethod(
            m_calls.get(), [done] { done({}); }, Qt::QueuedConnection);
        return;
    }
    QDBusConnection bus = busNamed(m_connection);
    for (const QString &name : std::as_const(names)) {
        players->append(Player{name, {}, {}});
        // The lambdas capture an index, not a reference, because appending later players can move
        // the list's storage.
        const qsizetype index = players->size() - 1;
        for (const QString &interface : {kPlayer, kRoot}) {
            QDBusMessage message =
                QDBusMessage::createMethodCall(kPrefix + name, kPath, kProperties, QStringLiteral("GetAll"));
            message.setArguments({interface});
            auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, timeoutMs), m_calls.get());
            connect(watcher, &QDBusPendingCallWatcher::finished, m_calls.get(),
                    [players, index, interface, finish](QDBusPendingCallWatcher *w) {
                        w->deleteLater();
                        const QDBusPendingReply<QVariantMap> reply = *w;
                        if (!reply.isError()) {
                            Player &player = (*players)[index];
                            (interface == kPlayer ? player.player : player.root) = plainMap(reply.value());
                        }
                        // Runs for errors too; skipping it on failure would leave done waiting
                        // forever.
                        finish();
                    });
        }
    }
}

std::optional<MprisMediaSessions::Player> MprisMediaSessions::choose(const QList<Player> &players,
                                                                     const QString &player) const
{
    if (player != QLatin1String("system")) {
        for (const Player &candidate : players) {
            if (candidate.name == player)
                return candidate;
        }
        return std::nullopt;
    }
    // The playing player, else a paused one; the one that changed last first.
    auto rank = [this](const Player &candidate) {
        // The position in m_recent is the rank, lower being more recent. A player with no change
        // seen ranks behind the listed ones: with [b, a], c gets 2.
        const qsizetype recent = m_recent.indexOf(candidate.name);
        return recent < 0 ? m_recent.size() : recent;
    };
    std::optional<Player> best;
    // Paused players are considered only when none is playing. Stopped ones match neither pass, so
    // they are not picked for system.
    for (const QString &status : {QStringLiteral("Playing"), QStringLiteral("Paused")}) {
        for (const Player &candidate : players) {
            if (candidate.player.value(QStringLiteral("PlaybackStatus")).toString() != status)
                continue;
            // The strict comparison keeps the earlier player in name order when ranks are equal.
            if (!best || rank(candidate) < rank(*best))
                best = candidate;
        }
        if (best)
            return best;
    }
    return std::nullopt;
}

QString MprisMediaSessions::playerId(const Player &player)
{
    const QString entry = player.root.value(QStringLiteral("DesktopEntry")).toString();
    return entry.isEmpty() ? player.name : entry;
}

QString MprisMediaSessions::title(const Player &player)
{
    return metadata(player).value(QStringLiteral("xesam:title")).toString();
}

QByteArray MprisMediaSessions::snapshot(const std::optional<Player> &player, bool system)
{
    if (!player)
        return QByteArrayLiteral("null");
    const QString status = player->player.value(QStringLiteral("PlaybackStatus")).toString();
    const QVariantMap meta = metadata(*player);
    const QString name = title(*player);
    // A stopped player reads as null in both forms. A missing title does so only in the system
    // form; a named player is still reported.
    if (status == QLatin1String("Stopped") || (system && name.isEmpty()))
        return QByteArrayLiteral("null");
    const double duration = seconds(meta.value(QStringLiteral("mpris:length")));
    QJsonObject object{
        {QStringLiteral("title"), name},
        {QStringLiteral("artist"),
         meta.value(QStringLiteral("xesam:artist")).toStringList().join(QStringLiteral(", "))},
        {QStringLiteral("playing"), status == QLatin1String("Playing")},
        {QStringLiteral("position"), seconds(player->player.value(QStringLiteral("Position")))},
        {QStringLiteral("duration"), duration},
        {QStringLiteral("volume"), system ? 0.0 : player->player.value(QStringLiteral("Volume")).toDouble() * 100},
    };
    if (system) {
        object.insert(QStringLiteral("bundleID"), playerId(*player));
        object.insert(QStringLiteral("appName"), player->root.value(QStringLiteral("Identity")).toString());
        // Seeking needs a known length; a player that leaves out CanSeek is taken as able to seek.
        object.insert(QStringLiteral("canSeek"),
                      duration > 0 && player->player.value(QStringLiteral("CanSeek"), true).toBool());
        object.insert(QStringLiteral("mediaType"), QString());
        object.insert(QStringLiteral("isMusicApp"), false);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray MprisMediaSessions::artwork(const QString &artUrl, qint64 limit)
{
    const QByteArray none = QByteArrayLiteral("{\"artwork\":null}");
    const QUrl url(artUrl);
    QByteArray bytes;
    if (url.isLocalFile()) {
        // A regular file only: the player names the path, and opening a pipe
        // would wait on the main thread for a writer that may never come.
        if (!QFileInfo(url.toLocalFile()).isFile())
            return none;
        QFile file(url.toLocalFile());
        if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
            return none;
        // One byte past the limit is requested so that a file that grew after the size check fails
        // the final check instead of being cut short.
        bytes = file.read(limit + 1);
    } else if (url.scheme() == QLatin1String("data")) {
        // For data:image/png;base64,AAAA the path is image/png;base64,AAAA, split at the first
        // comma into type and payload. Without the ;base64 marker the data is refused.
        const QString text = url.path();
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        if (comma < 0 || !text.left(comma).endsWith(QLatin1String(";base64")))
            return none;
        const auto decoded = QByteArray::fromBase64Encoding(text.mid(comma + 1).toLatin1());
        if (!decoded)
            return none;
        bytes = *decoded;
    }
    // Other URL schemes end here with no bytes. The limit applies to the decoded data, not to the
    // longer base64 text of the reply.
    if (bytes.isEmpty() || bytes.size() > limit)
        return none;
    return QByteArrayLiteral("{\"artwork\":\"") + bytes.toBase64() + QByteArrayLiteral("\"}");
}

void MprisMediaSessions::run(const MediaRequest &request, Done done)
{
    if (!busNamed(m_connection).isConnected()) {
        QMetaObject::invokeMethod(
            m_calls.get(), [done] { done(failed(QStringLiteral("no session bus"))); }, Qt::QueuedConnection);
        return;
    }
    // The callbacks that lead here are tied to m_calls, which this object owns, so the captured
    // this stays valid.
    readPlayers([this, request, done](const QList<Player> &players) {
        const std::optional<Player> player = choose(players, request.player);
        const bool system = request.player == QLatin1String("system");
        // The system player's artwork and commands only for the item the model read.
        const bool same =
            player && playerId(*player) == request.expectedPlayer && title(*player) == request.expectedTitle;
        switch (request.kind) {
        case MediaRequest::Kind::read:
            done({true, snapshot(player, system), {}});
            return;
        case MediaRequest::Kind::artwork:
            // Artwork is matched against the expected id and title for named players too; a
            // mismatch is a success with null artwork.
            done({true,
                  same ? artwork(metadata(*player).value(QStringLiteral("mpris:artUrl")).toString(), 1048576)
                       : QByteArrayLiteral("{\"artwork\":null}"),
                  {}});
            return;
        case MediaRequest::Kind::command:
            // A named player that is gone yields a successful null, but for system it is a changed
            // source. The id and title must match just for system, since the player it means can
            // change between read and command.
            if (!player)
                done(system ? failed(sourceChangedError()) : MediaReply{true, QByteArrayLiteral("null"), {}});
            else if (system && !same)
                done(failed(sourceChangedError()));
            else
                command(request, *player, done);
            return;
        case MediaRequest::Kind::raise:
            if (!player || !player->root.value(QStringLiteral("CanRaise")).toBool())
                done(failed(QStringLiteral("the player cannot be raised")));
            else
                call(player->name, kRoot, QStringLiteral("Raise"), {}, done);
            return;
        }
    });
}

void MprisMediaSessions::command(const MediaRequest &request, const Player &player, Done done)
{
    using Action = MediaRequest::Action;
    switch (request.action) {
    case Action::playPause:
        call(player.name, kPlayer, QStringLiteral("PlayPause"), {}, done);
        return;
    case Action::next:
        call(player.name, kPlayer, QStringLiteral("Next"), {}, done);
        return;
    case Action::previous:
        call(player.name, kPlayer, QStringLiteral("Previous"), {}, done);
        return;
    case Action::seek: {
        const QString track = metadata(player).value(QStringLiteral("mpris:trackid")).toString();
        // SetPosition needs the track id, and llround has no defined result for infinity or NaN,
        // so both cases are refused before the call.
        if (track.isEmpty() || !std::isfinite(request.value)) {
            done(failed(QStringLiteral("the track has no id to seek in")));
            return;
        }
        // Seconds become whole microseconds: 12.5 is sent as 12500000. The id text is wrapped
        // again because the method takes an object path.
        call(player.name, kPlayer, QStringLiteral("SetPosition"),
             {QVariant::fromValue(QDBusObjectPath(track)), qlonglong(std::llround(request.value * 1e6))}, done);
        return;
    }
    case Action::volume:
        // Volume is a property, so it goes through Properties.Set, whose last argument has to be a
        // D-Bus variant. A request for 40 is sent as 0.4.
        call(player.name, kProperties, QStringLiteral("Set"),
             {kPlayer, QStringLiteral("Volume"), QVariant::fromValue(QDBusVariant(request.value / 100))}, done);
        return;
    }
}

// Turns the outcome of one method call into a reply: an error, timeouts included, passes its
// message on, and a success gives the fixed sent text.
void MprisMediaSessions::call(const QString &name, const QString &interface, const QString &method,
                              const QVariantList &arguments, Done done)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kPrefix + name, kPath, interface, method);
    message.setArguments(arguments);
    auto *watcher = new QDBusPendingCallWatcher(busNamed(m_connection).asyncCall(message, timeoutMs), m_calls.get());
    connect(watcher, &QDBusPendingCallWatcher::finished, m_calls.get(), [done](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<> reply = *w;
        done(reply.isError() ? failed(reply.error().message()) : MediaReply{true, sent(), {}});
    });
}

} // namespace platform

#include "moc_MprisMediaSessions.cpp"
