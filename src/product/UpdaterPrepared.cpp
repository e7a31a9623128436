// The preparation of a newer build in its stage folder, the receipt that
// outlives a relaunch, its restoration and the discarding of a prepared update.
#include "product/Updater.h"

#include "foundation/AtomicFile.h"
#include "foundation/Bundle.h"
#include "platform/apps/CodeSignature.h"
#include "product/UpdateDownload.h"
#include "product/UpdatePackage.h"
#include "product/UpdaterSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUuid>
#include <QtConcurrent>
#include <sys/stat.h>

QString Updater::receiptPath() const
{
    return QDir(m_downloadRoot).filePath(QStringLiteral("prepared.json"));
}

// Every folder it creates on the way gets 0700: the downloads are the user's alone.
bool Updater::makeDownloadRoot()
{
    // Absolute and cleaned, so that the climb below goes up by whole path components.
    const QString root = QDir::cleanPath(QDir(m_downloadRoot).absolutePath());
    QStringList missing;
    // Climbs to the nearest folder that exists. Prepending puts parents first: with only /a there,
    // /a/b/c gives [/a/b, /a/b/c], and each mkdir finds its parent in place.
    for (QString at = root; !QFileInfo::exists(at); at = QFileInfo(at).path()) {
        missing.prepend(at);
        // The file-system root is its own parent; without this test the climb would not end there.
        if (at == QFileInfo(at).path())
            break;
    }
    for (const QString &folder : missing)
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    // EEXIST also comes back when a plain file holds the name, so the root must still prove to be
    // a folder.
    return QFileInfo(root).isDir();
}

// Starts only from the available phase. Both the built-in path and a packagePreparer report
// through the same `done`, which leads to finishPreparation.
void Updater::prepare(const UpdateManifest &manifest)
{
    if (m_phase != Phase::available || !manifest.isPlausible() || !manifest.supportsThisSystem())
        return;
    // finishPreparation overwrites the prepared fields, so an older stage has to go now, while its
    // path is still known.
    discardPrepared();
    if (!makeDownloadRoot()) {
        setPhase(Phase::failed, 0,
                 UpdateErrors::failureText(UpdateError::file(QString::fromLocal8Bit(strerror(errno)))));
        return;
    }
    // Without braces the UUID has 36 characters, the length restorePrepared demands of a stage
    // name.
    const QString stage = QDir(m_downloadRoot).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    if (!QDir().mkpath(stage)) {
        setPhase(Phase::failed, 0,
                 UpdateErrors::failureText(UpdateError::file(QString::fromLocal8Bit(strerror(errno)))));
        return;
    }
    // Lets cancelPreparation find the folder before there is a result.
    m_preparingStage = stage;
    setPhase(Phase::downloading, 0.0);
    // A result counts only while its number is the current one. If preparation 3 is cancelled the
    // counter becomes 4, and a late result carrying 3 is dropped.
    const quint64 preparation = ++m_preparation;
    // Holds its own copies of the manifest and stage, since it runs after this call has returned;
    // the QPointer covers an updater destroyed meanwhile.
    auto done = [self = QPointer<Updater>(this), preparation, manifest, stage](PreparedResult result) {
        if (self && self->m_preparation == preparation)
            self->finishPreparation(manifest, stage, std::move(result));
    };
    if (m_options.packagePreparer)
        m_options.packagePreparer(manifest, stage, std::move(done));
    else
        preparePackage(manifest, stage, std::move(done));
}

// Downloads into the stage, unpacks on a worker, then validates back on this object's thread. Each
// way out hands `done` either the application's path or an error.
void Updater::preparePackage(const UpdateManifest &manifest, const QString &stage,
                             std::function<void(PreparedResult)> done)
{
    const QString archive = QDir(stage).filePath(QStringLiteral("update.zip"));
    auto *download =
        new UpdateDownload(network(), manifest, manifestURL(m_options.bundleInfo),
                           QStringLiteral("Pemmo/") + Bundle::shortVersion(m_options.bundleInfo), archive, this);
    m_download = download;
    connect(download, &UpdateDownload::progress, this, [this, size = manifest.size](qint64 written) {
        // Progress that arrives after the phase has moved on, to idle by a cancel for example,
        // must not bring the downloading phase back.
        if (m_phase != Phase::downloading)
            return;
        if (const std::optional<double> fraction = UpdateArchive::nextFraction(m_progress, written, size))
            setPhase(Phase::downloading, *fraction);
    });
    connect(download, &UpdateDownload::finished, this,
            [this, download, manifest, archive, stage, done](std::optional<UpdateError> error) {
                download->deleteLater();
                if (error) {
                    done(*error);
                    return;
                }
                // The progress handler sets a fraction only when nextFraction gives one, so full
                // is set here explicitly.
                setPhase(Phase::downloading, 1.0);
                setPhase(Phase::preparing);
                auto *watcher = new QFutureWatcher<std::variant<QString, UpdateError>>(this);
                connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, manifest, done] {
                    watcher->deleteLater();
                    const std::variant<QString, UpdateError> unpacked = watcher->result();
                    if (const auto *failure = std::get_if<UpdateError>(&unpacked)) {
                        done(*failure);
                        return;
                    }
                    const QString app = std::get<QString>(unpacked);
                    if (std::optional<UpdateError> invalid = validateBundle(app, manifest))
                        done(*invalid);
                    else
                        done(app);
                });
                // Set after the connection above, so a quick finish is not missed. The worker gets
                // copies of both paths and touches no member.
                watcher->setFuture(
                    QtConcurrent::run([archive, stage] { return UpdatePackage::unpack(archive, stage); }));
            });
    download->start();
}

// Returns nothing when the bundle is acceptable. It is called after unpacking, on restoring and
// right before installing, so the bundle is judged as it is on disk at that moment.
std::optional<UpdateError> Updater::validateBundle(const QString &app, const UpdateManifest &manifest) const
{
    if (m_options.bundleValidator)
        return m_options.bundleValidator(app, manifest);
    if (std::optional<UpdateError> wrong = UpdatePackage::checkContents(app, manifest, m_options.bundleInfo))
        return wrong;
    // A build not run from a signed bundle has no requirement: nothing installs.
    const std::optional<QString> requirement =
        m_options.runningBundle.isEmpty() ? std::nullopt : platform::designatedRequirement(m_options.runningBundle);
    if (!requirement)
        return UpdateError::message("读取当前 App 的签名失败", "Couldn't read this app's signature");
    // The measure is the running app's own designated requirement, not anything the manifest says.
    if (!platform::satisfiesRequirement(app, *requirement))
        return UpdateError::message("新版本的签名和当前 App 不一致，已停止安装",
                                    "The update isn't signed by the same developer");
    return std::nullopt;
}

void Updater::finishPreparation(const UpdateManifest &manifest, const QString &stage, PreparedResult result)
{
    m_preparingStage.clear();
    if (const auto *error = std::get_if<UpdateError>(&result)) {
        QDir(stage).removeRecursively();
        // A cancelled preparation is no failure: it returns to idle without a message.
        if (error->kind == UpdateError::Kind::cancelled)
            setPhase(Phase::idle);
        else
            setPhase(Phase::failed, 0, UpdateErrors::failureText(*error));
        return;
    }
    m_preparedApp = std::get<QString>(result);
    m_preparedStage = stage;
    m_preparedManifest = manifest;
    // Only the folder's name is stored; restorePrepared joins it to the download root it has then.
    const QJsonObject receipt{{"manifest", manifest.toJson()}, {"stage", QFileInfo(stage).fileName()}};
    if (!AtomicFile::write(receiptPath(), QJsonDocument(receipt).toJson(QJsonDocument::Compact))) {
        // The fields stay; a later check finds the application gone and offers the build again.
        QDir(stage).removeRecursively();
        setPhase(Phase::failed, 0, UpdateErrors::failureText(UpdateError::file(QStringLiteral("prepared.json"))));
        return;
    }
    // Restoring and installing need only the unpacked application, so the archive can go once the
    // receipt is written.
    QFile::remove(QDir(stage).filePath(QStringLiteral("update.zip")));
    setPhase(Phase::ready);
    emit changed();
}

// Does nothing outside the two working phases; an update that is ready is removed by
// discardPrepared instead.
void Updater::cancelPreparation()
{
    if (m_phase != Phase::downloading && m_phase != Phase::preparing)
        return;
    // Raised before cancel(), so an error reported from within that call is already out of date
    // and finishPreparation does not run.
    ++m_preparation;
    if (m_download)
        m_download->cancel();
    // finishPreparation is bypassed now, so its removal of the stage has to happen here.
    if (!m_preparingStage.isEmpty())
        QDir(m_preparingStage).removeRecursively();
    m_preparingStage.clear();
    setPhase(Phase::idle);
}

// Works with nothing prepared too. installOrPrepare empties m_preparedStage first when the folder
// must stay; the other fields and the receipt still go.
void Updater::discardPrepared()
{
    if (!m_preparedStage.isEmpty()) {
        // Only a direct child of the download root is removed: with the root /d, /d/X goes but
        // /d/y/X stays.
        const QString parent = QDir::cleanPath(QFileInfo(m_preparedStage).absolutePath());
        if (parent == QDir::cleanPath(QDir(m_downloadRoot).absolutePath()))
            QDir(m_preparedStage).removeRecursively();
    }
    m_preparedStage.clear();
    m_preparedApp.clear();
    m_preparedManifest.reset();
    QFile::remove(receiptPath());
}

// Rebuilds the ready phase from the receipt. A receipt that cannot be understood is left alone;
// one that names a stage but fails a later check is discarded with its folder.
void Updater::restorePrepared()
{
    const AtomicFile::ReadResult read = AtomicFile::read(receiptPath());
    if (read.state != AtomicFile::ReadState::Read)
        return;
    const QJsonObject receipt = QJsonDocument::fromJson(read.bytes).object();
    const QJsonValue stageName = receipt.value(QStringLiteral("stage"));
    const std::optional<UpdateManifest> manifest =
        UpdateManifest::fromJson(receipt.value(QStringLiteral("manifest")).toObject());
    if (!manifest || !stageName.isString() || !receipt.value(QStringLiteral("manifest")).isObject())
        return;
    // Only a UUID names a stage: no other path reaches the removal below.
    if (QUuid::fromString(stageName.toString()).isNull() || stageName.toString().size() != 36)
        return;
    // Set before the checks below, because discardPrepared finds the folder through this field.
    m_preparedStage = QDir(m_downloadRoot).filePath(stageName.toString());
    // The receipt may have outlived its use: the running build may have caught up, or the user may
    // have skipped this one.
    if (!manifest->isPlausible() || !manifest->supportsThisSystem()
        || !manifest->isNewer(Bundle::buildNumber(m_options.bundleInfo)) || skippedBuild() == manifest->build) {
        discardPrepared();
        return;
    }
    bool listed = false;
    const QStringList apps =
        UpdatePackage::applicationsIn(QDir(m_preparedStage).filePath(QStringLiteral("unpacked")), &listed);
    // With no application, or with two, there is no telling which one to install.
    if (!listed || apps.size() != 1) {
        discardPrepared();
        return;
    }
    // A value here is an error, so it means rejection.
    if (validateBundle(apps.first(), *manifest)) {
        discardPrepared();
        return;
    }
    m_preparedApp = apps.first();
    m_preparedManifest = manifest;
    // skipVersion takes the build from m_latest, so a restored update needs it as well.
    m_latest = manifest;
    m_phase = Phase::ready;
    emit changed();
}
