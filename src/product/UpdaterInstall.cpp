// Installing a prepared update and relaunching into it.
#include "product/Updater.h"

#include "foundation/ClockTimer.h"
#include "foundation/Lang.h"
#include "product/UpdateInstall.h"
#include "product/UpdaterSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdlib>
#include <unistd.h>

void Updater::installOrPrepare()
{
    if (m_phase == Phase::available && m_latest) {
        prepare(*m_latest);
        return;
    }
    if (m_phase != Phase::ready || m_preparedStage.isEmpty() || m_preparedApp.isEmpty() || !m_preparedManifest)
        return;
    const QString current = m_options.runningBundle;
    // A build not run from a bundle, or one run from a translocated copy,
    // has nothing it could replace.
    if (current.isEmpty() || current.contains(QLatin1String("/AppTranslocation/"))) {
        setPhase(
            Phase::failed, 0,
            Lang::pick("请先把Pemmo放到桌面或应用程序文件夹再更新", "Move Pemmo to Desktop or Applications first"));
        return;
    }
    if (m_busy && m_busy()) {
        setPhase(
            Phase::failed, 0,
            Lang::pick("请等扫描或清理完成后再重启更新", "Wait for scanning or cleanup to finish before restarting"));
        return;
    }
    setPhase(Phase::installing);
    const UpdateManifest manifest = *m_preparedManifest;
    if (std::optional<UpdateError> invalid = validateBundle(m_preparedApp, manifest)) {
        discardPrepared();
        setPhase(Phase::failed, 0, UpdateErrors::failureText(*invalid));
        return;
    }
    UpdateInstall::install(current, m_preparedApp, m_preparedStage, manifest.build,
                           UpdateInstall::parentWritable(current))
        .then(this, [this, current](std::optional<UpdateError> error) {
            if (error) {
                // A stage that still holds the only old copy stays.
                if (error->kind == UpdateError::Kind::file
                    && QFile::exists(QDir(m_preparedStage).filePath(QStringLiteral("Pemmo-old.app")))) {
                    m_preparedStage.clear();
                }
                discardPrepared();
                setPhase(Phase::failed, 0, UpdateErrors::failureText(*error));
                return;
            }
            QFile::remove(receiptPath());
            relaunch(current);
        });
}

void Updater::skipVersion()
{
    if (m_latest)
        UpdaterSettings::updateSkippedBuild.set(m_latest->build);
    cancelPreparation();
    discardPrepared();
    setPhase(Phase::idle);
    setPrompt(false);
}

void Updater::relaunch(const QString &application)
{
    // "$0" is the bundle: the shell starts its own executable once we are gone.
    const QString script =
        QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 0.2; done; exec \"$0/Contents/MacOS/vesk\"")
            .arg(::getpid());
    const QStringList arguments{QStringLiteral("-c"), script, application};
    if (m_options.startDetached)
        m_options.startDetached(QStringLiteral("/bin/sh"), arguments);
    else
        QProcess::startDetached(QStringLiteral("/bin/sh"), arguments);
    setPrompt(false);
    // Half a second for the caller's own work, then the normal ending; a
    // refused or deferred ending still ends the process 4 seconds later.
    m_terminateAsked = false;
    disconnect(m_relaunchTimer, nullptr, this, nullptr);
    connect(m_relaunchTimer, &ClockTimer::timeout, this, [this] {
        if (!m_terminateAsked) {
            m_terminateAsked = true;
            m_relaunchTimer->start(4000);
            if (m_options.terminate)
                m_options.terminate();
            else
                QCoreApplication::quit();
            return;
        }
        if (m_options.exitProcess)
            m_options.exitProcess();
        else
            std::_Exit(0);
    });
    m_relaunchTimer->start(500);
}
