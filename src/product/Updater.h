#pragma once

#include "product/UpdateError.h"
#include "product/UpdateManifest.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <variant>

class ClockTimer;
class UpdateDownload;
class QNetworkAccessManager;

// The application's self-update: it checks the update server's manifest at
// launch and every six hours, or when the user asks, remembers the newest
// manifest, starts the preparation of a newer build in the background and
// decides when the update sheet is shown. The about window, the update sheet
// and the sidebar button draw from its phase.
class Updater : public QObject
{
    Q_OBJECT
public:
    enum class Phase { idle, checking, upToDate, available, downloading, preparing, ready, installing, failed };

    using ManifestResult = std::variant<UpdateManifest, UpdateError>;
    using ManifestLoader = std::function<void(std::function<void(ManifestResult)>)>;
    // The prepared application's path, or why there is none.
    using PreparedResult = std::variant<QString, UpdateError>;
    using PackagePreparer =
        std::function<void(const UpdateManifest &, const QString &stage, std::function<void(PreparedResult)>)>;

    // Nothing when the prepared application may be installed.
    using BundleValidator = std::function<std::optional<UpdateError>(const QString &app, const UpdateManifest &)>;

    struct Options
    {
        // Replaces the manifest request; tests run the state machine without a network.
        ManifestLoader manifestLoader;
        // Replaces download, verification, unpacking and validation.
        PackagePreparer packagePreparer;
        // Replaces the check of a prepared application's contents and signer.
        BundleValidator bundleValidator;
        // Folder of all update downloads; the user's cache folder when empty.
        QString downloadRoot;
        // The application bundle we run from, whose signer an update must
        // share; the one the program runs from when empty, and none (not
        // run from a bundle) lets nothing install.
        QString runningBundle;
        // The relaunch: starts a program that outlives us, asks the
        // application to end, and ends the process. The real ones when empty.
        std::function<bool(const QString &program, const QStringList &arguments)> startDetached;
        std::function<void()> terminate;
        std::function<void()> exitProcess;
        // The running build's information dictionary: its build, its short
        // version and "VeskUpdateURL"; runningInfo() of the bundle when empty.
        QVariantMap bundleInfo;
    };

    explicit Updater(Options options, QObject *parent = nullptr);
    ~Updater() override;
    // The program's updater, or the one a test installed.
    static Updater &shared();
    // Takes no ownership; nullptr returns to the program's own updater.
    static void install(Updater *updater);

    Phase phase() const { return m_phase; }
    // While downloading: 0.0 to 1.0.
    double progress() const { return m_progress; }
    // While failed: the text the user reads.
    const QString &failureText() const { return m_failure; }
    // The manifest of the last successful check.
    const std::optional<UpdateManifest> &latest() const { return m_latest; }
    const std::optional<QDateTime> &lastChecked() const { return m_lastChecked; }
    // A newer build than the running one, that this system can run, is known
    // (skipped or not).
    bool availableUpdate() const;
    // A prepared update waits for the restart.
    bool isReady() const { return m_phase == Phase::ready; }
    // True while the update sheet should be shown.
    void setPrompt(bool value);
    bool prompt() const { return m_prompt; }

    const QString &preparedApp() const { return m_preparedApp; }
    const QString &preparedStage() const { return m_preparedStage; }
    const std::optional<UpdateManifest> &preparedManifest() const { return m_preparedManifest; }
    const QString &downloadRoot() const { return m_downloadRoot; }
    // The running build's information dictionary.
    const QVariantMap &bundleInfo() const { return m_options.bundleInfo; }
    // The build the user chose to skip.
    std::optional<QString> skippedBuild() const;

    // The sidebar menu's switches, read from and written to the user
    // defaults at every call: automatic checks, and preparing a newer build
    // in the background instead of announcing it at once.
    static bool autoCheckEnabled();
    static void setAutoCheckEnabled(bool on);
    static bool autoDownloadEnabled();
    static void setAutoDownloadEnabled(bool on);

    // Once, at launch: restores a prepared update, then checks 20 seconds
    // later, and every six hours from then on, by the automatic-check rule.
    void start();
    // Checks when automatic checks are on, the network features are allowed
    // and the last successful check is 20 hours old or there was none.
    void scheduleAutoCheck();
    // Asks the update server. Does nothing while a check, a download, a
    // preparation or an installation runs.
    void check(bool userInitiated);

    // This build's information dictionary, with the keys of the bundle's own
    // Info.plist over it: the packaging may set "VeskUpdateURL" there.
    static QVariantMap runningInfo(const QString &bundle);
    // "VeskUpdateURL" of the information dictionary when it is a non-empty
    // string, else the manifest on the product web host.
    static QString manifestURL(const QVariantMap &bundleInfo);
    // The manifest request: no cache, 15 seconds, our user agent, status
    // exactly 200 and a secure final address after redirects.
    void fetchManifest(std::function<void(ManifestResult)> done);

    // The update sheet's primary button: prepares an available update, or
    // installs a ready one and relaunches into it.
    void installOrPrepare();
    // The update sheet's skip button: remembers the offered build as skipped,
    // drops the prepared update and goes back to idle.
    void skipVersion();
    // Waits for this process to end in a detached shell that then starts the
    // bundle's executable, and ends the application.
    void relaunch(const QString &application);
    // True while other work of the application runs that an install must not cut short.
    void setBusyGuard(std::function<bool()> busy) { m_busy = std::move(busy); }
    ClockTimer &relaunchTimer() const { return *m_relaunchTimer; }

    // Turns the receipt of an earlier launch back into the ready phase, or
    // discards what it names; never shows an error.
    void restorePrepared();
    // Forgets the prepared update and removes its stage, when the stage lies
    // in the download root, and the receipt.
    void discardPrepared();
    // Cancels a running preparation: the phase goes back to idle.
    void cancelPreparation();
    QString receiptPath() const;

    // Sets the outcome directly, as a restored update or a test does.
    void setResult(Phase phase, std::optional<UpdateManifest> latest);
    // Sets the phase with its download fraction or failure text; the view
    // tests show each phase this way.
    void setPhase(Phase phase, double progress = 0, const QString &failure = {});

    ClockTimer &startupTimer() const { return *m_startupWait; }
    ClockTimer &checkTimer() const { return *m_checkTimer; }

signals:
    void changed();

private:
    void finishCheck(bool userInitiated, ManifestResult result);
    void prepare(const UpdateManifest &manifest);
    void finishPreparation(const UpdateManifest &manifest, const QString &stage, PreparedResult result);
    bool makeDownloadRoot();
    void preparePackage(const UpdateManifest &manifest, const QString &stage, std::function<void(PreparedResult)> done);
    std::optional<UpdateError> validateBundle(const QString &app, const UpdateManifest &manifest) const;
    QNetworkAccessManager &network();

    Options m_options;
    QString m_downloadRoot;
    Phase m_phase = Phase::idle;
    double m_progress = 0;
    QString m_failure;
    bool m_prompt = false;
    std::optional<UpdateManifest> m_latest;
    std::optional<QDateTime> m_lastChecked;
    QString m_preparedApp;
    QString m_preparedStage;
    QString m_preparingStage;
    std::optional<UpdateManifest> m_preparedManifest;
    ClockTimer *m_startupWait = nullptr;
    ClockTimer *m_checkTimer = nullptr;
    ClockTimer *m_relaunchTimer = nullptr;
    bool m_terminateAsked = false;
    std::function<bool()> m_busy;
    bool m_started = false;
    // Counts preparations, so that the answer of a cancelled one is ignored.
    quint64 m_preparation = 0;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<UpdateDownload> m_download;
};
