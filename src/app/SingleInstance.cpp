#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

#include <unistd.h>

namespace {

// A hand-over is a few URLs; anything much larger is not one of ours.
constexpr qint64 kMaxMessage = 1 << 20;

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject *parent)
    : QObject(parent)
    , m_path(socketPath.isEmpty() ? defaultSocketPath() : std::move(socketPath))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultSocketPath()
{
    // The runtime folder is the user's own (0700); Qt makes one under the
    // temporary folder with those rights when the session names none.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QLatin1Char('/') + instanceKey(uint(geteuid()), QDir::homePath());
}

QString SingleInstance::instanceKey(uint userId, const QString &homePath)
{
    const QString canonical = QFileInfo(homePath).canonicalFilePath();
    const QString home = canonical.isEmpty() ? QDir::cleanPath(homePath) : canonical;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(userId));
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(home.toUtf8());
    // A short name: a socket's whole path must stay within about 100 bytes.
    return QStringLiteral("vesk-") + QString::fromLatin1(hash.result().toHex().left(16));
}

bool SingleInstance::handOver(const QStringList &arguments, int timeoutMs, bool *reached) const
{
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    if (reached)
        *reached = true;
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << arguments;
    QByteArray frame;
    QDataStream(&frame, QIODevice::WriteOnly) << quint32(payload.size());
    frame += payload;
    socket.write(frame);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running copy answers with one byte once it has taken the arguments.
    if (!socket.waitForReadyRead(timeoutMs))
        return false;
    return socket.read(1) == QByteArrayLiteral("\x01");
}

SingleInstance::Launch SingleInstance::claim(const QStringList &arguments, int waitMs)
{
    // A copy that listens takes the connection at once, but answers only once
    // its start-up has reached its event loop, which on a slow or busy
    // machine takes a while: this launch waits for that answer rather than
    // give up and start a second copy beside it.
    bool reached = false;
    if (handOver(arguments, waitMs, &reached))
        return Launch::handedOver;
    if (reached)
        return Launch::unanswered;
    if (listen())
        return Launch::listening;
    // Another launch became the running copy meanwhile.
    if (handOver(arguments, waitMs, &reached))
        return Launch::handedOver;
    return reached ? Launch::unanswered : Launch::alone;
}

bool SingleInstance::listen()
{
    if (m_server)
        return m_server->isListening();
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Launches that start together take turns here: Qt puts a new socket in
    // place over whatever file is there, so each must first see that no copy
    // answers on it, and no other launch may do the same meanwhile. The lock
    // goes with the process, whichever way it ends.
    const int lock = ::open(QFile::encodeName(m_path + QStringLiteral(".lock")).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock >= 0) {
        while (::flock(lock, LOCK_EX) != 0 && errno == EINTR) {}
    }
    const auto unlock = qScopeGuard([lock] {
        if (lock >= 0)
            ::close(lock);
    });
    {
        QLocalSocket probe;
        probe.connectToServer(m_path);
        if (probe.waitForConnected(500))
            return false; // a running copy: hand over to it
    }
    // Nothing there, or a socket file left by a copy that died.
    QLocalServer::removeServer(m_path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_path))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->property("done").toBool())
                return;
            if (socket->bytesAvailable() < 4)
                return;
            quint32 size = 0;
            QDataStream(socket->peek(4)) >> size;
            if (size > kMaxMessage) {
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < qint64(4 + size))
                return;
            socket->read(4);
            QStringList arguments;
            QDataStream in(socket->read(size));
            in >> arguments;
            socket->setProperty("done", true);
            socket->write("\x01", 1);
            socket->flush();
            if (in.status() == QDataStream::Ok)
                emit argumentsReceived(arguments);
        });
    }
}

#include "moc_SingleInstance.cpp"
