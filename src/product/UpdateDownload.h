#pragma once

#include "product/UpdateError.h"
#include "product/UpdateManifest.h"

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace UpdateArchive {

struct Digest
{
    qint64 size = 0;
    // 64 lower-case hexadecimal digits
    QString sha256;
};

// The file's length and SHA-256, read in 1 MiB chunks; nothing when it
// cannot be read.
std::optional<Digest> digestFile(const QString &path);

// The archive's address: the manifest's `url` resolved against the
// manifest's own address; nothing unless the result is a secure URL.
std::optional<QUrl> archiveURL(const QString &manifestURL, const QString &url);

// The fraction to show for `written` bytes of `size` while `shown` is shown:
// it moves in steps of more than 1 % and stays below 0.99 until verified.
std::optional<double> nextFraction(double shown, qint64 written, qint64 size);

} // namespace UpdateArchive

// One download of an update archive into `archive`: cut off the moment more
// bytes than the manifest's size arrive, then verified by size and SHA-256
// on a worker thread. finished() reports once; no error means verified.
class UpdateDownload : public QObject
{
    Q_OBJECT
public:
    UpdateDownload(QNetworkAccessManager &network, UpdateManifest manifest, QString manifestURL, QString userAgent,
                   QString archive, QObject *parent = nullptr);
    ~UpdateDownload() override;

    void start();
    // Stops the transfer; finished() reports a cancellation.
    void cancel();

signals:
    void progress(qint64 written);
    void finished(std::optional<UpdateError> error);

private:
    void received();
    void transferEnded();
    void verify();
    void finish(std::optional<UpdateError> error);

    QNetworkAccessManager &m_network;
    UpdateManifest m_manifest;
    QString m_manifestURL;
    QString m_userAgent;
    QString m_archive;
    QFile m_partial;
    QPointer<QNetworkReply> m_reply;
    qint64 m_written = 0;
    bool m_oversized = false;
    bool m_cancelled = false;
    bool m_finished = false;
    std::optional<UpdateError> m_fileError;
};
