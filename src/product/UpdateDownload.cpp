/*
 * Fetches one update archive over https into a ".part" file, renames it to its final name and
 * checks length and SHA-256 there. start() issues the request, received() writes each batch of
 * body bytes, transferEnded() sorts the outcome and verify() hashes on a worker. The flags for
 * cancelled, oversized and file error are set before an abort, because transferEnded() reads them
 * to tell these endings from a network failure. Each ending goes through finish(), which lets one
 * report out.
 */
#include "product/UpdateDownload.h"

#include "platform/crypto/Crypto.h"

#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtConcurrent>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr int archiveTimeoutMs = 60 * 1000;
constexpr qint64 chunkSize = 1024 * 1024;

UpdateError verificationFailed()
{
    return UpdateError::message("更新包校验失败（可能下载不完整或被篡改），已停止安装",
                                "Update failed verification and was not installed");
}

UpdateError downloadFailed()
{
    return UpdateError::message("下载失败，请稍后再试", "Download failed, try again later");
}

} // namespace

namespace UpdateArchive {

// An empty file gives size 0 and the hash of no bytes; a read error part-way gives nothing, not
// the digest of the part read.
std::optional<Digest> digestFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    platform::crypto::Sha256 hash;
    std::vector<unsigned char> buffer(chunkSize);
    Digest digest;
    bool ok = hash.start();
    while (ok) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        // A signal broke into the read before data came; the same position is read again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // Zero is the end of the file, a negative count a failure.
            ok = got == 0;
            break;
        }
        ok = hash.feed(buffer.data(), size_t(got));
        digest.size += got;
    }
    ::close(fd);
    const std::optional<platform::crypto::Sha256::Digest> bytes = hash.finish();
    if (!ok || !bytes)
        return std::nullopt;
    digest.sha256 = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(bytes->data()), qsizetype(bytes->size())).toHex());
    return digest;
}

std::optional<QUrl> archiveURL(const QString &manifestURL, const QString &url)
{
    // An address without a scheme counts as relative and takes the manifest's: "b.zip" beside
    // "/x/a.json" becomes "/x/b.zip". A "//host/…" form is relative too but changes the host, so
    // the https and host tests run on the resolved address.
    const QUrl given(url, QUrl::StrictMode);
    if (!given.isValid())
        return std::nullopt;
    // QUrl lowers a scheme; an absolute address must spell it "https" itself.
    if (!given.isRelative() && !url.startsWith(QLatin1String("https:")))
        return std::nullopt;
    const QUrl resolved = QUrl(manifestURL).resolved(given);
    if (!resolved.isValid() || resolved.scheme() != QLatin1String("https") || resolved.host().isEmpty())
        return std::nullopt;
    return resolved;
}

std::optional<double> nextFraction(double shown, qint64 written, qint64 size)
{
    // With 0.50 shown, 505 of 1000 bytes give 0.505 and no step, while 520 give 0.52. The divisor
    // is at least 1, so a size of zero cannot divide by zero.
    const double fraction = std::min(0.99, double(written) / double(size > 1 ? size : 1));
    if (fraction - shown > 0.01)
        return fraction;
    return std::nullopt;
}

} // namespace UpdateArchive

// Touches neither disk nor network until start(). The partial file takes its name from m_archive,
// so that member must stay declared before it. Both lie in one folder, which keeps the final
// rename on one file system.
UpdateDownload::UpdateDownload(QNetworkAccessManager &network, UpdateManifest manifest, QString manifestURL,
                               QString userAgent, QString archive, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_manifest(std::move(manifest))
    , m_manifestURL(std::move(manifestURL))
    , m_userAgent(std::move(userAgent))
    , m_archive(std::move(archive))
    , m_partial(m_archive + QStringLiteral(".part"))
{
}

UpdateDownload::~UpdateDownload()
{
    if (m_reply)
        m_reply->abort();
    // After a successful rename nothing is left under the partial name, so this removal leaves the
    // finished archive alone.
    m_partial.close();
    QFile::remove(m_partial.fileName());
}

void UpdateDownload::start()
{
    // A bad address or an unopenable file is reported from inside start(), so finished() must be
    // connected before the call.
    const std::optional<QUrl> url = UpdateArchive::archiveURL(m_manifestURL, m_manifest.url);
    if (!url) {
        finish(UpdateError::message("更新地址无效", "Invalid update URL"));
        return;
    }
    // Whatever a failed earlier attempt left goes first.
    QFile::remove(m_partial.fileName());
    // Unbuffered: a full disk fails the write that meets it, with its reason,
    // not a flush at the end that nothing reads.
    if (!m_partial.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        finish(UpdateError::file(m_partial.errorString()));
        return;
    }
    QNetworkRequest request(*url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // A redirect from https down to http is refused and surfaces in transferEnded() as
    // InsecureRedirectError.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Limits the silence between bytes, not the whole transfer; a slow but steady download may
    // take longer than 60 seconds.
    request.setTransferTimeout(archiveTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateDownload::received);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateDownload::transferEnded);
}

void UpdateDownload::cancel()
{
    if (m_finished)
        return;
    // Set before the abort, which may run transferEnded() before it returns. During verification
    // the reply may already be gone: the cancellation is then reported at once, and finish() drops
    // the worker's later result. If the reply still exists, aborting it does nothing and the
    // watcher's handler sees this flag.
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
    else
        finish(UpdateError::cancelled());
}

void UpdateDownload::received()
{
    if (!m_reply || m_oversized || m_fileError)
        return;
    // Only the body of the final answer counts; a redirect's body is not the archive.
    if (m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        m_reply->readAll();
        return;
    }
    const QByteArray chunk = m_reply->readAll();
    // Tested before writing, so the partial file never outgrows the manifest's size: with 900 of
    // 1000 bytes written, a chunk of 100 passes and one of 101 aborts.
    if (m_written + chunk.size() > m_manifest.size) {
        m_oversized = true;
        m_reply->abort();
        return;
    }
    // A short write (the disk filled up part-way) sets no error; writing the
    // rest then fails with the system's reason.
    for (qint64 done = 0; done < chunk.size();) {
        const qint64 wrote = m_partial.write(chunk.constData() + done, chunk.size() - done);
        if (wrote <= 0) {
            m_fileError = UpdateError::file(m_partial.errorString());
            m_reply->abort();
            return;
        }
        done += wrote;
    }
    // Counted once the whole chunk is written, so progress() reports bytes handed to the file, not
    // bytes merely received.
    m_written += chunk.size();
    emit progress(m_written);
}

void UpdateDownload::transferEnded()
{
    QNetworkReply *reply = m_reply;
    reply->deleteLater();
    // Picks up bytes still buffered in the reply. This may itself set m_oversized or m_fileError,
    // so both are tested afterwards.
    if (!m_cancelled && !m_oversized && !m_fileError && reply->error() == QNetworkReply::NoError)
        received();
    m_partial.close();
    // Our own reasons come before the reply's error: an abort for an oversized body also leaves
    // OperationCanceledError, which would read as a time-out below.
    if (m_cancelled) {
        finish(UpdateError::cancelled());
        return;
    }
    if (m_oversized) {
        finish(UpdateError::message("下载的文件大小不对", "Downloaded size mismatch"));
        return;
    }
    if (m_fileError) {
        finish(m_fileError);
        return;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // The server answered, but not with the archive: a 404 lands here. A connection lost after a
    // 200 has an error code below ContentAccessDenied and falls through to the time-out or
    // transport text.
    if (error == QNetworkReply::InsecureRedirectError
        || (status.isValid() && (status.toInt() != 200 || error >= QNetworkReply::ContentAccessDenied))) {
        finish(downloadFailed());
        return;
    }
    // Not cancelled by us: the transfer stayed silent past its time-out.
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
        finish(UpdateError::timedOut());
        return;
    }
    if (error != QNetworkReply::NoError) {
        finish(UpdateError::transport(reply->errorString()));
        return;
    }
    // The reply's address is the one reached after redirects, so the last hop must be https as
    // well.
    if (!status.isValid() || reply->url().scheme() != QLatin1String("https")) {
        finish(downloadFailed());
        return;
    }
    // QFile::rename() refuses an existing target, so an older archive has to go first.
    QFile::remove(m_archive);
    // A separate QFile, because a successful rename changes the object's own file name; done on
    // m_partial, the destructor would then delete the archive.
    QFile partial(m_partial.fileName());
    if (!partial.rename(m_archive)) {
        finish(UpdateError::file(partial.errorString()));
        return;
    }
    verify();
}

void UpdateDownload::verify()
{
    // Up to 512 MiB are read: on a worker, never on the interface's thread.
    auto *watcher = new QFutureWatcher<std::optional<UpdateArchive::Digest>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        const std::optional<UpdateArchive::Digest> digest = watcher->result();
        if (m_cancelled) {
            finish(UpdateError::cancelled());
            return;
        }
        if (!digest) {
            // digestFile() gives no reason for its failure, so a general input/output error stands
            // in.
            finish(UpdateError::file(QString::fromLocal8Bit(std::strerror(EIO))));
            return;
        }
        // digestFile() writes lower-case digits while a manifest may use capitals. A body that
        // ended early, say 999 of 1000 bytes, fails on the size.
        if (digest->size != m_manifest.size || digest->sha256 != m_manifest.sha256.toLower()) {
            finish(verificationFailed());
            return;
        }
        finish(std::nullopt);
    });
    // Started after the handler is connected, so a quick result is not missed. The path is copied
    // because the worker may outlive this object.
    watcher->setFuture(QtConcurrent::run([path = m_archive] { return UpdateArchive::digestFile(path); }));
}

void UpdateDownload::finish(std::optional<UpdateError> error)
{
    if (m_finished)
        return;
    // Set before the signal, so a slot that calls cancel() from it gets no second report.
    m_finished = true;
    emit finished(std::move(error));
}

#include "moc_UpdateDownload.cpp"
