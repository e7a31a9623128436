#pragma once

#include "foundation/Feedback.h"
#include "foundation/RemoveResult.h"
#include "storage/SystemDataResult.h"

#include <QFuture>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

// The System Data page's state: the last measurement, whether one runs,
// whether a deletion runs, the outcome line of the last deletion and the two
// pending confirmations. Measuring and every tool run happen off the GUI
// thread; a phone backup goes through the deletion engine, local snapshots
// through tmutil with one administrator retry. Lives on the main thread.
class SystemDataModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by StoragePages")
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(bool measured READ measured NOTIFY measuredChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // Empty: no outcome line.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool confirmSnapshots READ confirmSnapshots WRITE setConfirmSnapshots NOTIFY confirmSnapshotsChanged)
    // The backup awaiting confirmation as a map (url, name, bytes, sizeText), or null.
    Q_PROPERTY(QVariant backupToDelete READ backupToDeleteMap NOTIFY backupToDeleteChanged)
    // The card: total and safe bytes with their texts.
    Q_PROPERTY(QVariantMap summary READ summary NOTIFY resultChanged)
    // The three tiers in order: key, title, bytes, sizeText.
    Q_PROPERTY(QVariantList tiers READ tiers NOTIFY resultChanged)
    // The shown sections: key, title, backups, snapshotCount, parts.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY resultChanged)
    Q_PROPERTY(bool anyUnreadable READ anyUnreadable NOTIFY resultChanged)
    // Whether this host keeps local snapshots at all: a Linux home's host has
    // neither them nor a purgeable-space figure, and the page says so.
    Q_PROPERTY(bool hostHasSnapshots READ hostHasSnapshots NOTIFY resultChanged)
public:
    using Measure = std::function<SystemDataResult()>;

    explicit SystemDataModel(QObject *parent = nullptr);

    bool running() const { return m_running; }
    bool hostHasSnapshots() const;
    bool measured() const { return m_measured; }
    bool busy() const { return m_busy; }
    QString message() const { return m_message.value_or(QString()); }
    bool confirmSnapshots() const { return m_confirmSnapshots; }
    void setConfirmSnapshots(bool shown);
    const std::optional<PhoneBackup> &backupToDelete() const { return m_backupToDelete; }
    QVariant backupToDeleteMap() const;
    const SystemDataResult &result() const { return m_result; }

    QVariantMap summary() const;
    QVariantList tiers() const;
    QVariantList sections() const;
    bool anyUnreadable() const;

    // The parts a tier's section lists: unreadable or above 0 bytes, the
    // readable phone part left out (its backups are listed instead); largest
    // first, unknown sizes last, ties in measurement order.
    QList<SystemDataPart> visibleParts(SystemDataTier tier) const;
    // Whether a tier's section is shown at all.
    bool showsSection(SystemDataTier tier) const;

    // Tests measure their own way; the program measures the disk.
    void setMeasure(Measure measure) { m_measure = std::move(measure); }

    // Measures and publishes; nothing while a measurement runs.
    Q_INVOKABLE void analyze();
    // The page appears: measures once when asked to start by itself.
    Q_INVOKABLE void autoStart(bool enabled);
    // Deletes every listed local snapshot: as the user one by one, the
    // failures retried together in one administrator line, then listed again.
    Q_INVOKABLE void deleteLocalSnapshots();
    // The backup dialog: asks about the listed backup at `url`; clears.
    Q_INVOKABLE void askToDeleteBackup(const QString &url);
    Q_INVOKABLE void clearBackupToDelete();
    // Removes the listed backup at `url` through the deletion engine in the
    // current mode and tells the outcome.
    Q_INVOKABLE void removeBackup(const QString &url);
    // A part's button: opens its page, its address, or shows its folder.
    Q_INVOKABLE void act(const QString &partID);

    // Checks and removes one backup: refused outside the backup folder,
    // otherwise the engine's run in the current mode. The future's result
    // arrives on the main thread.
    static QFuture<RemoveResult> removePhoneBackup(const PhoneBackup &backup);
    // Publishes a removal's outcome: the backup leaves the list and the phone
    // part, and the outcome line says where the space went or why not.
    void applyBackupRemoval(const RemoveResult &result, const PhoneBackup &backup);
    void shrinkPhonePart(qint64 bytes);
    // Publishes a snapshot deletion: the listing afterwards, and how many of
    // `before` went and how many of them are still there.
    void applySnapshotDeletion(const QList<LocalSnapshot> &before, const QList<LocalSnapshot> &after);

    // The width of a tier's bar segment: its share of `width`, less the 3
    // points of spacing, never below 6 points.
    Q_INVOKABLE static double barWidth(double tierBytes, double sum, double width);
    Q_INVOKABLE static bool deletesPermanently();

signals:
    void runningChanged();
    void measuredChanged();
    void busyChanged();
    void messageChanged();
    void confirmSnapshotsChanged();
    void backupToDeleteChanged();
    void resultChanged();
    // What the window shows for this page: clean-up reports, messages, page requests.
    void feedback(const Feedback &feedback);

private:
    friend class SystemDataModelTestAccess;
    void setRunning(bool running);
    void setMeasured(bool measured);
    void setBusy(bool busy);
    void setMessage(const std::optional<QString> &message);
    void setBackupToDelete(const std::optional<PhoneBackup> &backup);
    void setResult(const SystemDataResult &result);
    std::optional<PhoneBackup> backupAt(const QString &url) const;
    QVariantMap partMap(const SystemDataPart &part, const QHash<QString, SystemDataPart> &texts) const;

    Measure m_measure;
    SystemDataResult m_result;
    bool m_running = false;
    bool m_measured = false;
    bool m_busy = false;
    std::optional<QString> m_message;
    bool m_confirmSnapshots = false;
    std::optional<PhoneBackup> m_backupToDelete;
};
