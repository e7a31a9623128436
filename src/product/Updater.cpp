#include "product/Updater.h"

#include "foundation/Bundle.h"
#include "foundation/Clock.h"
#include "foundation/ClockTimer.h"
#include "foundation/CoreSettings.h"
#include "foundation/FS.h"
#include "foundation/PropertyList.h"
#include "platform/desktop/SystemSettings.h"
#include "product/UpdaterSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <QUuid>

namespace {

constexpr int startupWaitMs = 20 * 1000;
constexpr int checkIntervalMs = 21600 * 1000;
constexpr qint64 autoCheckAgeSeconds = 72000;
constexpr int manifestTimeoutMs = 15 * 1000;
// The whole manifest request, however slowly its bytes trickle in; the
// time-out above only counts a silence.
constexpr int manifestDeadlineMs = 60 * 1000;
// A manifest is a few hundred bytes with its notes; a server that sends more
// than this sends no manifest, and its body is not kept in memory.
constexpr qint64 manifestLimit = 1024 * 1024;

bool isSecure(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https");
}

} // namespace

Updater::Updater(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_downloadRoot(m_options.downloadRoot.isEmpty()
                         ? FS::userLibrary(QStringLiteral("Caches/com.zemu.dravelin/Updates"))
                         : m_options.downloadRoot)
    , m_startupWait(new ClockTimer(this))
    , m_checkTimer(new ClockTimer(this))
    , m_relaunchTimer(new ClockTimer(this))
{
    if (m_options.runningBundle.isEmpty())
        m_options.runningBundle = platform::updatableBundle();
    if (m_options.bundleInfo.isEmpty())
        m_options.bundleInfo = runningInfo(m_options.runningBundle);
    if (const QDateTime stored = UpdaterSettings::updateLastChecked.get(); stored.isValid())
        m_lastChecked = stored;
    m_startupWait->setObjectName(QStringLiteral("updaterStartupWait"));
    m_checkTimer->setObjectName(QStringLiteral("updaterCheckTimer"));
    connect(m_startupWait, &ClockTimer::timeout, this, &Updater::scheduleAutoCheck);
    connect(m_checkTimer, &ClockTimer::timeout, this, [this] {
        m_checkTimer->start(checkIntervalMs);
        scheduleAutoCheck();
    });
}

Updater::~Updater() = default;

namespace {
Updater *installedUpdater = nullptr;
}

Updater &Updater::shared()
{
    if (installedUpdater)
        return *installedUpdater;
    // Lives as long as the process, past the application object.
    static Updater *instance = new Updater(Options{});
    return *instance;
}

void Updater::install(Updater *updater)
{
    installedUpdater = updater;
}

bool Updater::availableUpdate() const
{
    // A build this system cannot run is never offered: nothing could download it.
    return m_latest && m_latest->isNewer(Bundle::buildNumber(m_options.bundleInfo)) && m_latest->supportsThisSystem();
}

void Updater::setPrompt(bool value)
{
    if (m_prompt == value)
        return;
    m_prompt = value;
    emit changed();
}

std::optional<QString> Updater::skippedBuild() const
{
    return UpdaterSettings::updateSkippedBuild.stored();
}

bool Updater::autoCheckEnabled()
{
    return UpdaterSettings::autoUpdateCheck.get();
}

void Updater::setAutoCheckEnabled(bool on)
{
    UpdaterSettings::autoUpdateCheck.set(on);
}

bool Updater::autoDownloadEnabled()
{
    return UpdaterSettings::autoUpdateDownload.get();
}

void Updater::setAutoDownloadEnabled(bool on)
{
    UpdaterSettings::autoUpdateDownload.set(on);
}

void Updater::setPhase(Phase phase, double progress, const QString &failure)
{
    if (m_phase == phase && m_progress == progress && m_failure == failure)
        return;
    m_phase = phase;
    m_progress = progress;
    m_failure = failure;
    emit changed();
}

void Updater::setResult(Phase phase, std::optional<UpdateManifest> latest)
{
    m_latest = std::move(latest);
    m_phase = phase;
    emit changed();
}

void Updater::start()
{
    if (m_started)
        return;
    m_started = true;
    // A prepared update is restored before the first check; the wait runs on
    // the shared clock.
    restorePrepared();
    m_startupWait->start(startupWaitMs);
    m_checkTimer->start(checkIntervalMs);
}

void Updater::scheduleAutoCheck()
{
    if (!autoCheckEnabled() || !CoreSettings::networkFeatures.get())
        return;
    if (m_lastChecked && m_lastChecked->secsTo(Clock::shared().now()) < autoCheckAgeSeconds)
        return;
    check(false);
}

void Updater::check(bool userInitiated)
{
    switch (m_phase) {
    case Phase::checking:
    case Phase::downloading:
    case Phase::preparing:
    case Phase::installing:
        return;
    default:
        break;
    }
    setPhase(Phase::checking);
    fetchManifest([self = QPointer<Updater>(this), userInitiated](ManifestResult result) {
        if (self)
            self->finishCheck(userInitiated, std::move(result));
    });
}

void Updater::finishCheck(bool userInitiated, ManifestResult result)
{
    if (auto *manifest = std::get_if<UpdateManifest>(&result); manifest && !manifest->isPlausible())
        result = UpdateErrors::implausible();
    if (auto *error = std::get_if<UpdateError>(&result)) {
        // Only a check the user asked for shows its failure.
        if (userInitiated)
            setPhase(Phase::failed, 0, UpdateErrors::failureText(*error));
        else
            setPhase(Phase::idle);
        return;
    }
    const UpdateManifest manifest = std::get<UpdateManifest>(std::move(result));
    const QDateTime now = Clock::shared().now();
    m_lastChecked = now;
    UpdaterSettings::updateLastChecked.set(now);
    m_latest = manifest;

    if (!manifest.isNewer(Bundle::buildNumber(m_options.bundleInfo)) || !manifest.supportsThisSystem()) {
        setPhase(Phase::upToDate);
        emit changed();
        return;
    }
    const bool differsFromSkipped = skippedBuild() != manifest.build;
    const bool background = autoDownloadEnabled();
    if (m_preparedManifest == manifest && !m_preparedApp.isEmpty() && QFileInfo::exists(m_preparedApp)) {
        setPhase(Phase::ready);
    } else {
        setPhase(Phase::available);
        if (background && (userInitiated || differsFromSkipped))
            prepare(manifest);
    }
    if (userInitiated || (differsFromSkipped && !background))
        m_prompt = true;
    emit changed();
}

QVariantMap Updater::runningInfo(const QString &bundle)
{
    QVariantMap info = Bundle::info();
    if (bundle.isEmpty())
        return info;
    const QVariantMap plist = PropertyList::readFile(bundle + QStringLiteral("/Contents/Info.plist")).toMap();
    for (auto it = plist.cbegin(); it != plist.cend(); ++it)
        info.insert(it.key(), it.value());
    return info;
}

QString Updater::manifestURL(const QVariantMap &bundleInfo)
{
    const QVariant override = bundleInfo.value(QStringLiteral("VeskUpdateURL"));
    if (override.typeId() == QMetaType::QString && !override.toString().isEmpty())
        return override.toString();
    QUrl url(Bundle::websiteAddress());
    url.setScheme(QStringLiteral("https"));
    url.setPath(QStringLiteral("/downloads/latest.json"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url.toString();
}

QNetworkAccessManager &Updater::network()
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return *m_network;
}

void Updater::fetchManifest(std::function<void(ManifestResult)> done)
{
    if (m_options.manifestLoader) {
        m_options.manifestLoader(std::move(done));
        return;
    }
    QNetworkRequest request{QUrl(manifestURL(m_options.bundleInfo))};
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(manifestTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Pemmo/") + Bundle::shortVersion(m_options.bundleInfo));
    QNetworkReply *reply = network().get(request);
    auto *deadline = new ClockTimer(reply);
    deadline->setObjectName(QStringLiteral("updaterManifestDeadline"));
    connect(deadline, &ClockTimer::timeout, reply, [reply] {
        reply->setProperty("timedOut", true);
        reply->abort();
    });
    deadline->start(manifestDeadlineMs);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received) {
        if (received > manifestLimit && !reply->property("oversized").toBool()) {
            reply->setProperty("oversized", true);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
        reply->deleteLater();
        if (reply->property("oversized").toBool()) {
            done(UpdateError::decoding());
            return;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError error = reply->error();
        // Qt reports statuses of 400 and above as errors of its own; any
        // status but 200, a redirect to a less safe address or a final
        // address that is not secure means the server is unavailable,
        // whatever the body holds.
        const bool httpStatusError = error >= QNetworkReply::ContentAccessDenied;
        if (error == QNetworkReply::InsecureRedirectError
            || (status.isValid() && (status.toInt() != 200 || httpStatusError))) {
            done(UpdateErrors::serverUnavailable());
            return;
        }
        if (reply->property("timedOut").toBool() || error == QNetworkReply::OperationCanceledError
            || error == QNetworkReply::TimeoutError) {
            done(UpdateError::timedOut());
            return;
        }
        if (error != QNetworkReply::NoError) {
            done(UpdateError::transport(reply->errorString()));
            return;
        }
        if (!status.isValid() || !isSecure(reply->url())) {
            done(UpdateErrors::serverUnavailable());
            return;
        }
        if (std::optional<UpdateManifest> manifest = UpdateManifest::decode(reply->readAll()))
            done(std::move(*manifest));
        else
            done(UpdateError::decoding());
    });
}

#include "moc_Updater.cpp"
