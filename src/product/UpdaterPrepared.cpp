// The preparation of a newer build in its stage folder, the receipt that
// outlives a relaunch, its restoration and the discarding of a prepared update.
#include "product/Updater.h"

#include "foundation/AtomicFile.h"
#include "foundation/Bundle.h"
#include "product/UpdaterSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUuid>
#include <sys/stat.h>

namespace {

QStringList applicationsIn(const QString &folder, bool *listed)
{
    QDir dir(folder);
    *listed = dir.exists();
    QStringList apps;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : entries)
        if (QFileInfo(name).suffix() == QLatin1String("app"))
            apps << dir.filePath(name);
    return apps;
}

} // namespace

QString Updater::receiptPath() const
{
    return QDir(m_downloadRoot).filePath(QStringLiteral("prepared.json"));
}

// Every folder it creates on the way gets 0700: the downloads are the user's alone.
bool Updater::makeDownloadRoot()
{
    const QString root = QDir::cleanPath(QDir(m_downloadRoot).absolutePath());
    QStringList missing;
    for (QString at = root; !QFileInfo::exists(at); at = QFileInfo(at).path()) {
        missing.prepend(at);
        if (at == QFileInfo(at).path())
            break;
    }
    for (const QString &folder : missing)
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    return QFileInfo(root).isDir();
}

void Updater::prepare(const UpdateManifest &manifest)
{
    if (m_phase != Phase::available || !manifest.isPlausible() || !manifest.supportsThisSystem())
        return;
    // Only an injected preparer prepares for now: the download is built, but
    // unpacking and the signature check are not, so the update stays available.
    if (!m_options.packagePreparer)
        return;
    discardPrepared();
    if (!makeDownloadRoot()) {
        setPhase(Phase::failed, 0,
                 UpdateErrors::failureText(UpdateError::file(QString::fromLocal8Bit(strerror(errno)))));
        return;
    }
    const QString stage = QDir(m_downloadRoot).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    if (!QDir().mkpath(stage)) {
        setPhase(Phase::failed, 0,
                 UpdateErrors::failureText(UpdateError::file(QString::fromLocal8Bit(strerror(errno)))));
        return;
    }
    m_preparingStage = stage;
    setPhase(Phase::downloading, 0.0);
    const quint64 preparation = ++m_preparation;
    m_options.packagePreparer(manifest, stage,
                              [self = QPointer<Updater>(this), preparation, manifest, stage](PreparedResult result) {
                                  if (self && self->m_preparation == preparation)
                                      self->finishPreparation(manifest, stage, std::move(result));
                              });
}

void Updater::finishPreparation(const UpdateManifest &manifest, const QString &stage, PreparedResult result)
{
    m_preparingStage.clear();
    if (const auto *error = std::get_if<UpdateError>(&result)) {
        QDir(stage).removeRecursively();
        if (error->kind == UpdateError::Kind::cancelled)
            setPhase(Phase::idle);
        else
            setPhase(Phase::failed, 0, UpdateErrors::failureText(*error));
        return;
    }
    m_preparedApp = std::get<QString>(result);
    m_preparedStage = stage;
    m_preparedManifest = manifest;
    const QJsonObject receipt{{"manifest", manifest.toJson()}, {"stage", QFileInfo(stage).fileName()}};
    if (!AtomicFile::write(receiptPath(), QJsonDocument(receipt).toJson(QJsonDocument::Compact))) {
        // The fields stay; a later check finds the application gone and offers the build again.
        QDir(stage).removeRecursively();
        setPhase(Phase::failed, 0, UpdateErrors::failureText(UpdateError::file(QStringLiteral("prepared.json"))));
        return;
    }
    QFile::remove(QDir(stage).filePath(QStringLiteral("update.zip")));
    setPhase(Phase::ready);
    emit changed();
}

void Updater::cancelPreparation()
{
    if (m_phase != Phase::downloading && m_phase != Phase::preparing)
        return;
    ++m_preparation;
    if (!m_preparingStage.isEmpty())
        QDir(m_preparingStage).removeRecursively();
    m_preparingStage.clear();
    setPhase(Phase::idle);
}

void Updater::discardPrepared()
{
    if (!m_preparedStage.isEmpty()) {
        const QString parent = QDir::cleanPath(QFileInfo(m_preparedStage).absolutePath());
        if (parent == QDir::cleanPath(QDir(m_downloadRoot).absolutePath()))
            QDir(m_preparedStage).removeRecursively();
    }
    m_preparedStage.clear();
    m_preparedApp.clear();
    m_preparedManifest.reset();
    QFile::remove(receiptPath());
}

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
    m_preparedStage = QDir(m_downloadRoot).filePath(stageName.toString());
    if (!manifest->isPlausible() || !manifest->supportsThisSystem()
        || !manifest->isNewer(Bundle::buildNumber(m_options.bundleInfo)) || skippedBuild() == manifest->build) {
        discardPrepared();
        return;
    }
    bool listed = false;
    const QStringList apps = applicationsIn(QDir(m_preparedStage).filePath(QStringLiteral("unpacked")), &listed);
    if (!listed || apps.size() != 1) {
        discardPrepared();
        return;
    }
    if (!m_options.bundleValidator || m_options.bundleValidator(apps.first(), *manifest)) {
        discardPrepared();
        return;
    }
    m_preparedApp = apps.first();
    m_preparedManifest = manifest;
    m_latest = manifest;
    m_phase = Phase::ready;
    emit changed();
}
