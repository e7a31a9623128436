#pragma once

#include "platform/media/MediaSessions.h"

#include <QHash>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>

class QDBusMessage;

namespace platform {

// The media players of the session bus that publish themselves over MPRIS
// (org.mpris.MediaPlayer2.*). A read asks each player for its properties
// and answers for one: the named one, or for "system" the playing player,
// else the one that changed last. Metadata xesam:title, xesam:artist and
// mpris:artUrl; mpris:length and Position in µs; Volume 0–1; Identity as the
// player's name and DesktopEntry (else the bus name's last part) as its id.
// Commands are PlayPause, Next, Previous, SetPosition with the track id and
// the Volume property; Raise where CanRaise. Every call waits at most 8 s.
class MprisMediaSessions final : public MediaSessions
{
    Q_OBJECT
public:
    static constexpr int timeoutMs = 8000;

    // The session bus, or the bus at `address` (tests run a private one).
    explicit MprisMediaSessions(const QString &address = QString(), QObject *parent = nullptr);
    ~MprisMediaSessions() override;

    void run(const MediaRequest &request, Done done) override;
    bool isRunning(const QString &player) const override;

    // One player's properties, as the bus gave them.
    struct Player
    {
        QString name;       // the last part of the bus name
        QVariantMap player; // org.mpris.MediaPlayer2.Player
        QVariantMap root;   // org.mpris.MediaPlayer2
    };
    // The snapshot text of a read: the system form with the player's name,
    // id and seekability, or the short form of a named player.
    static QByteArray snapshot(const std::optional<Player> &player, bool system);
    // The id the model compares: DesktopEntry, else the bus name's last part.
    static QString playerId(const Player &player);
    static QString title(const Player &player);
    // The artwork reply for an mpris:artUrl: a regular local file or a data
    // URL, at most `limit` bytes; web addresses, pipes and devices are not read.
    static QByteArray artwork(const QString &artUrl, qint64 limit);

private slots:
    void propertiesChanged(const QDBusMessage &message);
    void nameOwnerChanged(const QString &name, const QString &oldOwner, const QString &newOwner);

private:
    // Asks who owns a player's bus name, for the signals it sends.
    void learnOwner(const QString &name);
    // Reads every player's properties; `done` gets them in bus-name order.
    void readPlayers(std::function<void(QList<Player>)> done);
    // The player a request is about, among those read.
    std::optional<Player> choose(const QList<Player> &players, const QString &player) const;
    void command(const MediaRequest &request, const Player &player, Done done);
    void call(const QString &name, const QString &interface, const QString &method, const QVariantList &arguments,
              Done done);

    QString m_connection;
    QHash<QString, QString> m_owners; // unique name -> the player's name
    QStringList m_recent;             // players' names, the one that changed last first
    std::unique_ptr<QObject> m_calls; // parent of the calls in flight
};

} // namespace platform
