#pragma once

#include "foundation/AppInfo.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// How the uninstaller asks whether an application runs and asks it to quit.
struct UninstallAppControl
{
    std::function<bool(const QString &appPath)> isRunning;
    std::function<bool(const QString &appPath)> quit;
};

// The state behind the uninstaller page. So far: where the page is, the
// installed applications, the target of a review and the error line; the
// leftover search, the confirmation and the removal come with the
// application-management work.
class Uninstaller : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(Mode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(bool appMissing READ appMissing NOTIFY targetChanged)
public:
    enum class Phase { idle, scanning, review, removing, done };
    Q_ENUM(Phase)
    enum class Mode { uninstall, reset };
    Q_ENUM(Mode)

    explicit Uninstaller(UninstallAppControl control, QObject *parent = nullptr);

    Phase phase() const { return m_phase; }
    void setPhase(Phase value);
    Mode mode() const { return m_mode; }
    const std::optional<QString> &error() const { return m_error; }
    void setError(const std::optional<QString> &value);
    QString errorText() const { return m_error.value_or(QString()); }
    const std::optional<AppInfo> &target() const { return m_target; }
    bool appMissing() const { return m_appMissing; }
    int generation() const { return m_generation; }
    const QList<AppInfo> &apps() const { return m_apps; }

    const UninstallAppControl &appControl() const { return m_appControl; }

    // The installed applications, fetched first when the list is empty,
    // without waiting for sizes. Concurrent requests share one listing.
    QFuture<QList<AppInfo>> loadedApps();
    // Source of the application list (runs on a worker thread).
    void setScanApps(std::function<QList<AppInfo>()> scan) { m_scanApps = std::move(scan); }

    // Starts reviewing one application (`appMissing`: only its leftovers).
    void beginReview(const AppInfo &app, bool appMissing, Mode mode);

    // Opens the application bundle at `path` for review, or explains in the
    // error line why it cannot be: not a readable bundle, a built-in
    // application, or this application itself. Nothing happens while removing.
    void openInUninstaller(const QString &path, Mode mode);
    // This application's own bundle identifier; none when it cannot be read.
    void setOwnBundleIdentifier(std::function<std::optional<QString>()> read) { m_ownBundleIdentifier = std::move(read); }

signals:
    void phaseChanged();
    void modeChanged();
    void errorChanged();
    void targetChanged();
    void appsChanged();

private:
    void setMode(Mode value);

    UninstallAppControl m_appControl;
    Phase m_phase = Phase::idle;
    Mode m_mode = Mode::uninstall;
    QList<AppInfo> m_apps;
    std::optional<AppInfo> m_target;
    bool m_appMissing = false;
    std::optional<QString> m_error;
    int m_generation = 0;
    std::optional<QFuture<QList<AppInfo>>> m_listTask;
    std::function<QList<AppInfo>()> m_scanApps;
    std::function<std::optional<QString>()> m_ownBundleIdentifier;
};
