/*
 * Probes base URLs with one HEAD request apiece and records whether a server answered and how
 * fast. Each check() starts a new round with emptied results; its requests run side by side and
 * fill in their own entries. The round is finished once nothing is pending.
 */
#include "care/AIReachability.h"

#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"

#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
constexpr int kTimeoutMs = 10'000;
} // namespace

AIReachability::AIReachability(QObject *parent)
    : QObject(parent)
{
}

bool AIReachability::acceptable(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    // Plain http passes only for this machine, by name or as a literal loopback address.
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

void AIReachability::check(const QStringList &bases)
{
    const int round = ++m_round;
    m_results.clear();
    m_pending = 0;
    const bool online = CoreSettings::networkFeatures.get();
    for (const QString &base : bases) {
        Result result;
        result.base = base;
        const QUrl url(base);
        if (!online || !acceptable(url)) {
            result.state = Result::State::skipped;
            m_results.append(result);
            continue;
        }
        m_results.append(result);
        const qsizetype index = m_results.size() - 1;
        QNetworkRequest request(url);
        request.setTransferTimeout(kTimeoutMs);
        // A redirect is not followed: its own status already counts as an answer.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        const qint64 started = Clock::shared().monotonicMs();
        QNetworkReply *reply = m_network.head(request);
        ++m_pending;
        connect(reply, &QNetworkReply::finished, this, [this, reply, round, index, started] {
            reply->deleteLater();
            // A late reply of an earlier round holds an index into a list that has since been
            // replaced.
            if (round != m_round)
                return;
            Result &result = m_results[index];
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // Any HTTP status means reachable, 404 and 500 included; there is none when the
            // connection failed.
            if (status.isValid()) {
                result.state = Result::State::reachable;
                result.latencyMs = Clock::shared().monotonicMs() - started;
            } else {
                result.state = Result::State::unreachable;
            }
            --m_pending;
            emit resultsChanged();
            if (m_pending == 0)
                emit finished();
        });
    }
    emit resultsChanged();
    // With every base skipped, or none given, no reply will come to end the round.
    if (m_pending == 0)
        emit finished();
}

#include "moc_AIReachability.cpp"
