#pragma once

#include "foundation/Feedback.h"
#include "foundation/Toast.h"
#include "platform/processes/RunningApplications.h"
#include "storage/DriveBlocker.h"
#include "storage/ExternalDrive.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QVariantList>
#include <functional>
#include <optional>

namespace platform {
class VolumeWatch;
struct VolumeFacts;
struct DeviceFacts;
} // namespace platform

// The attached external volumes, kept current as volumes come and go, with
// their eject and, when the system refuses to eject one, the processes that
// keep it busy. One process-wide instance on the main thread; listing,
// ejecting and looking up processes run on workers and never touch its state.
class ExternalDrives : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one shared instance, reached through StoragePages")
    // The drives as maps (ExternalDrive::toVariant), by name.
    Q_PROPERTY(QVariantList drives READ driveMaps NOTIFY drivesChanged)
    // Mount points whose eject, or whose blocker lookup, runs.
    Q_PROPERTY(QStringList ejecting READ ejectingList NOTIFY ejectingChanged)
    Q_PROPERTY(QStringList checking READ checkingList NOTIFY checkingChanged)
    // Mount point -> list of blockers as maps (DriveBlocker::toVariant).
    Q_PROPERTY(QVariantMap blockers READ blockerMaps NOTIFY blockersChanged)
public:
    explicit ExternalDrives(QObject *parent = nullptr);
    ~ExternalDrives() override;

    static ExternalDrives &shared();

    const QList<ExternalDrive> &drives() const { return m_drives; }
    const QSet<QString> &ejecting() const { return m_ejecting; }
    const QSet<QString> &checking() const { return m_checking; }
    const QHash<QString, QList<DriveBlocker>> &blockers() const { return m_blockers; }
    bool started() const { return m_watch != nullptr; }

    QVariantList driveMaps() const;
    QStringList ejectingList() const;
    QStringList checkingList() const;
    QVariantMap blockerMaps() const;

    // Follows mounts, unmounts and renames from now on and lists the drives
    // once. Later calls do nothing.
    void start();
    // Lists the drives again; `mounted`, when listed and not a disk image,
    // is announced as connected. The future ends once the list is stored.
    QFuture<void> refresh(const std::optional<QString> &mounted = std::nullopt);

    // Starts ejecting a drive; the future ends when this attempt (with its
    // blocker lookup when it failed) is done.
    QFuture<void> startEject(const ExternalDrive &drive);
    // Looks up and stores what keeps the drive busy.
    QFuture<QList<DriveBlocker>> findBlockers(const ExternalDrive &drive);
    // Asks a blocker to end, waits up to 5 s for it, notes it in the journal,
    // looks the blockers up again and ejects when none is left. Does nothing
    // for this program, Spotlight and shells.
    QFuture<void> end(const DriveBlocker &blocker, const ExternalDrive &drive);
    // Forgets the drive's blockers (the box goes).
    void dismissBlockers(const QString &url);

    // The views' forms of the intents, by mount point (and process number).
    Q_INVOKABLE void startEject(const QString &url);
    Q_INVOKABLE void end(const QString &url, int pid);
    Q_INVOKABLE void dismiss(const QString &url) { dismissBlockers(url); }
    // Shows the drive in the file manager.
    Q_INVOKABLE static void openInFinder(const QString &url);

    // The attached drives, classified and sorted by name. Blocks: run it on
    // a worker.
    static QList<ExternalDrive> volumes();
    // The kind of a local volume from its device's protocol and model
    // (`other` without a device); an internal PCI or Thunderbolt disk is
    // `other`, which `volumes` then leaves out as the computer's own.
    static ExternalDrive::Kind classify(const std::optional<platform::DeviceFacts> &device, bool internal);

    // What keeps the volume at `url` busy, from lsof (10 s at most). Blocks.
    static QList<DriveBlocker> listBlockers(const QString &url);
    // (process number, command name) from lsof's "-F pc" output: a "c" record
    // counts only after a valid, positive "p" record, each process once.
    static QList<QPair<qint32, QString>> parseProcesses(const QString &output);
    // The application a process belongs to: its process number and name.
    using OwnerLookup = std::function<std::optional<QPair<qint32, QString>>(qint32)>;
    static std::optional<QPair<qint32, QString>> owningApp(qint32 pid);
    // The same within a list of running applications taken once.
    static std::optional<QPair<qint32, QString>> owningAppAmong(qint32 pid,
                                                                const QList<platform::RunningApplication> &apps);
    // The blockers of those processes, one per process to act on, applications
    // first, then by name. `ownPid` is this program's process.
    static QList<DriveBlocker> classifyProcesses(const QList<QPair<qint32, QString>> &processes, qint32 ownPid,
                                                 const OwnerLookup &owner = owningApp);

    // Checks of a quit: how many and how far apart (25 waits of 0.2 s).
    static constexpr int quitChecks = 26;
    static constexpr int quitIntervalMs = 200;

signals:
    void drivesChanged();
    void ejectingChanged();
    void checkingChanged();
    void blockersChanged();
    // What the window shows for this page: clean-up reports, messages, page requests.
    void feedback(const Feedback &feedback);
    // One `end` is over (the box enables its buttons again).
    void blockerEnded(const QString &url, int pid);

private:
    friend class ExternalDrivesTestAccess;
    void setDrives(const QList<ExternalDrive> &drives);
    void setEjecting(const QSet<QString> &ejecting);
    void setChecking(const QSet<QString> &checking);
    void setBlockers(const QHash<QString, QList<DriveBlocker>> &blockers);
    std::optional<ExternalDrive> driveAt(const QString &url) const;
    void announce(Toast::Texts texts, const QString &symbol);

    QList<ExternalDrive> m_drives;
    QSet<QString> m_ejecting;
    QHash<QString, QList<DriveBlocker>> m_blockers;
    QSet<QString> m_checking;
    platform::VolumeWatch *m_watch = nullptr;
};
