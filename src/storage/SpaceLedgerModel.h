#pragma once

#include "foundation/FS.h"
#include "storage/SpaceLedger.h"
#include "storage/SpaceSnapshot.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTimeZone>
#include <functional>
#include <optional>

namespace platform {
class DailyScheduler;
}

// The space ledger: a short history of how big the fifteen folders of the
// roots table are, one snapshot per calendar day for up to 120 days, kept in
// "Library/Application Support/Vesk/SpaceLedger.json". It only measures;
// nothing it measures is changed.
//
// Lives on the GUI thread. A capture measures on worker threads (two roots at
// a time), writes the file on a worker, and only then publishes the snapshot;
// `capturing` keeps a second capture from starting meanwhile. A file that
// cannot be read loads as an empty ledger and is kept aside (renamed to
// "SpaceLedger.json.unreadable", then ".2", ".3", ...) before the first write,
// so a damaged history is never silently overwritten.
class SpaceLedgerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by StoragePages")
    Q_PROPERTY(bool capturing READ capturing NOTIFY capturingChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(int snapshotCount READ snapshotCount NOTIFY snapshotsChanged)
    // "last", "week" or "month"; other strings are ignored.
    Q_PROPERTY(QString period READ periodRaw WRITE setPeriodRaw NOTIFY periodChanged)
    Q_PROPERTY(bool autoRecord READ isAutoRecordOn WRITE setAutoRecord NOTIFY autoRecordChanged)
public:
    static constexpr qint64 pageInterval = 21600;   // the page records when the newest is 6 h old
    static constexpr qint64 dailyInterval = 72000;  // the daily job when it is 20 h old
    static constexpr qint64 keptSeconds = 10368000; // 120 days
    static constexpr qint64 schedulerInterval = 86400;
    static constexpr qint64 schedulerTolerance = 21600;
    static const QString schedulerIdentifier; // "com.zemu.dravelin.spaceledger"

    explicit SpaceLedgerModel(QObject *parent = nullptr);
    ~SpaceLedgerModel() override;

    static SpaceLedgerModel &shared();
    // ~/Library/Application Support/Vesk/SpaceLedger.json
    static QString filePath();

    const QList<SpaceSnapshot> &snapshots() const { return m_snapshots; }
    int snapshotCount() const { return int(m_snapshots.size()); }
    bool capturing() const { return m_capturing; }
    bool loaded() const { return m_loaded; }
    SpaceLedger::Period period() const { return m_period; }
    void setPeriod(SpaceLedger::Period period);
    QString periodRaw() const { return SpaceLedger::rawValue(m_period); }
    void setPeriodRaw(const QString &raw);
    platform::DailyScheduler *scheduler() const { return m_scheduler; }

    // Reads the file once per process; later calls return at once.
    Q_INVOKABLE void load();
    // Takes a snapshot unless one is being taken or, without `force`, the
    // newest is younger than `minIntervalSeconds` (one dated in the future
    // counts as younger). The future ends when the capture is published (or
    // at once when none started).
    QFuture<void> capture(bool force, qint64 minIntervalSeconds);
    // The page's "Start" and "Record Now": a forced capture.
    Q_INVOKABLE void recordNow();
    // The page appearing: loads, then records when a snapshot exists and the
    // newest is at least six hours old.
    Q_INVOKABLE void recordOnAppearance();

    // Measuring, off the GUI thread.
    static SpaceSnapshot measureSnapshot(const QList<SpaceLedger::Root> &roots, const QDateTime &date);
    static QList<SpaceSnapshot::Folder> measureRoots(const QList<SpaceLedger::Root> &roots);
    static std::optional<SpaceSnapshot::Folder> measureFolder(const SpaceLedger::Root &root);
    // A root's entry from the measurements of its direct children, in listing
    // order: the total, the children of 20 MiB or more, and whether all of
    // them were read (a child that vanished meanwhile does not count against).
    static SpaceSnapshot::Folder folderFromChildren(const QString &path,
                                                    const QList<std::pair<QString, FS::Measurement>> &children,
                                                    bool cancelled = false);

    // Nothing older than 120 days (future ones stay), the latest of each
    // calendar day of `zone`, oldest first.
    static QList<SpaceSnapshot> prune(const QList<SpaceSnapshot> &snapshots, const QDateTime &now,
                                      const QTimeZone &zone = QTimeZone::systemTimeZone());
    // Writes the list atomically, creating the folder. False on failure.
    static bool save(const QList<SpaceSnapshot> &snapshots, const QString &path);
    // Renames an unreadable ledger file to the first free aside name; the
    // name used, or empty when nothing could be kept aside.
    static QString keepAside(const QString &path);

    // What the latest snapshot is compared with for a period.
    static std::optional<SpaceSnapshot> baseline(const QList<SpaceSnapshot> &snapshots, const SpaceSnapshot &latest,
                                                 SpaceLedger::Period period);

    // The daily job: replaces the scheduler with a new one.
    void scheduleDaily();
    // One run of the daily job: deferred at minimal power or without a live
    // scheduler, otherwise a capture when the newest is 20 hours old.
    void backgroundRun(std::function<void(bool finished)> completion);
    // Stops the daily job (the invalidated scheduler stays in place).
    void stopDaily();

    static bool isAutoRecordOn();
    void setAutoRecord(bool on);

signals:
    void snapshotsChanged();
    void capturingChanged();
    void loadedChanged();
    void periodChanged();
    void autoRecordChanged();

private:
    void setSnapshots(const QList<SpaceSnapshot> &snapshots);
    void setCapturing(bool capturing);

    QList<SpaceSnapshot> m_snapshots;
    bool m_capturing = false;
    bool m_loaded = false;
    // The file was there but could not be read: it goes aside before the
    // next write.
    bool m_unreadableOnDisk = false;
    SpaceLedger::Period m_period = SpaceLedger::Period::week;
    platform::DailyScheduler *m_scheduler = nullptr; // a child of this model
};
