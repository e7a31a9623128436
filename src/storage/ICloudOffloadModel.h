#pragma once

#include "platform/files/CloudItems.h"
#include "storage/CloudFile.h"
#include "storage/CloudFileList.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

// Large iCloud Drive files that are downloaded to this Mac and unused for 30
// days, the user's choice among them, and the offload that lets the chosen
// ones drop their local copies. One process-wide instance on the GUI thread;
// the walk and the evictions run on worker threads. QML sees the shared
// instance as `ICloudOffloadModel`.
class ICloudOffloadModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(bool scannedOnce READ scannedOnce NOTIFY scannedOnceChanged)
    Q_PROPERTY(bool working READ working NOTIFY workingChanged)
    // The last offload's sentence; empty when there is none.
    Q_PROPERTY(QString result READ resultText NOTIFY resultChanged)
    Q_PROPERTY(int fileCount READ fileCount NOTIFY filesChanged)
    Q_PROPERTY(double totalBytes READ totalBytesValue NOTIFY filesChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(double selectedBytes READ selectedBytesValue NOTIFY selectionChanged)
    Q_PROPERTY(CloudFileList *list READ list CONSTANT)
    // The candidate rule's figures, for the card's explanation.
    Q_PROPERTY(double minimumBytes READ minimumBytes CONSTANT)
    Q_PROPERTY(int unusedDays READ unusedDays CONSTANT)
public:
    // Constants of the candidate rule.
    static constexpr qint64 minimumSize = 20'000'000;
    static constexpr qint64 unusedSeconds = 2'592'000; // 30 days

    explicit ICloudOffloadModel(QObject *parent = nullptr);
    static double minimumBytes() { return double(minimumSize); }
    static int unusedDays() { return int(unusedSeconds / 86400); }
    static ICloudOffloadModel &shared();
    static ICloudOffloadModel *create(QQmlEngine *, QJSEngine *);

    // "Library/Mobile Documents" in the home folder.
    static QString root();
    // True when the iCloud Drive folder exists.
    static bool hasICloudDrive();
    Q_INVOKABLE bool driveExists() const { return hasICloudDrive(); }

    // The candidate rule for one item under `root`, judged at `now`: no links
    // on the way, a regular file that is a cloud item, uploaded and not
    // uploading, without conflicts, downloaded, at least 20,000,000 bytes
    // allocated, and last used strictly before now − 30 days.
    // `resolvedRoot`, when given, is the root with its links resolved (a walk
    // resolves it once rather than for every file).
    static std::optional<CloudFile> check(const QString &path, const QString &root, const QDateTime &now,
                                          const QString &resolvedRoot = {});
    // The part of the rule that reads only the cloud drive's values.
    static std::optional<CloudFile> judge(const QString &path, const platform::CloudItemValues &values,
                                          const QDateTime &now);
    // Walks the iCloud Drive folder (hidden items and package contents
    // skipped) and keeps the candidates, largest first, equal sizes in walk
    // order. Synchronous, for a worker thread; a cancelled task returns what
    // it found so far.
    static QList<CloudFile> candidates();
    // `check` against the iCloud Drive folder and the current time.
    static std::optional<CloudFile> recheck(const QString &path);
    // The allocated bytes now, read afresh; none when unreadable.
    static std::optional<qint64> allocatedSize(const QString &path);
    // The offload's sentence for `moved` files handed back, `failed` ones
    // not, and `freed` bytes observed.
    static QString resultText(qint64 freed, qint64 moved, qint64 failed);
    // The path shown in the list and searched: the iCloud Drive folder and
    // "com~apple~CloudDocs" left out.
    static QString displayPath(const QString &path);

    bool scanning() const { return m_scanning; }
    bool scannedOnce() const { return m_scannedOnce; }
    bool working() const { return m_working; }
    // The last offload's sentence in the language of the moment; empty
    // before one and after a new check.
    QString resultText() const;
    const QList<CloudFile> &files() const { return m_files; }
    const QSet<QString> &deselected() const { return m_deselected; }
    QList<CloudFile> selected() const;
    int fileCount() const { return int(m_files.size()); }
    int selectedCount() const { return int(selected().size()); }
    qint64 selectedBytes() const;
    qint64 totalBytes() const;
    double selectedBytesValue() const { return double(selectedBytes()); }
    double totalBytesValue() const { return double(totalBytes()); }
    CloudFileList *list() const { return m_list; }

    // Finds the candidates; returns at once while a scan runs. Afterwards
    // nothing is selected.
    QFuture<void> scan();
    Q_INVOKABLE void startScan() { scan(); }
    // Hands the selected files back to the cloud, notes it in the journal,
    // scans again and sets the sentence. Returns at once with nothing
    // selected or while an offload runs.
    QFuture<void> offload();
    Q_INVOKABLE void startOffload() { offload(); }

    // The user's choice.
    Q_INVOKABLE void setSelected(const QString &url, bool on);
    // Selects every file the search shows (all of them for an empty search).
    Q_INVOKABLE void selectResults(const QString &query);
    Q_INVOKABLE void deselectAll();
    // Whether a file's display path matches the search (case-insensitive;
    // every file for an empty search).
    static bool matches(const QString &path, const QString &query);

    // Tests replace the walk (it runs on a worker thread).
    using Walk = std::function<QList<CloudFile>()>;
    void setWalk(Walk walk) { m_walk = std::move(walk); }

signals:
    void scanningChanged();
    void scannedOnceChanged();
    void workingChanged();
    void resultChanged();
    void filesChanged();
    void selectionChanged();
    // An offload ended; the disk figures elsewhere should be read again.
    void offloaded();

private:
    // What the last offload did, kept as counts so that its sentence follows
    // a change of language.
    struct Outcome
    {
        qint64 freed = 0;
        qint64 moved = 0;
        qint64 failed = 0;
        bool operator==(const Outcome &) const = default;
    };

    void setScanning(bool on);
    void setWorking(bool on);
    void setResult(const std::optional<Outcome> &result);

    QList<CloudFile> m_files;
    QSet<QString> m_deselected;
    bool m_scanning = false;
    bool m_scannedOnce = false;
    bool m_working = false;
    std::optional<Outcome> m_result;
    QFuture<void> m_scan;
    CloudFileList *m_list = nullptr;
    Walk m_walk;
};

struct ICloudOffloadModelForeign
{
    Q_GADGET
    QML_FOREIGN(ICloudOffloadModel)
    QML_NAMED_ELEMENT(ICloudOffloadModel)
    QML_SINGLETON
public:
    static ICloudOffloadModel *create(QQmlEngine *engine, QJSEngine *js)
    {
        return ICloudOffloadModel::create(engine, js);
    }
};
