#pragma once

#include "foundation/Task.h"
#include "storage/SpaceChange.h"
#include "storage/SpaceLedger.h"
#include "storage/SpaceLedgerModel.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QSet>
#include <QVariantList>
#include <optional>

// The state of one Space Growth page: which rows are open, the large files
// found for them, and the first day's list of recent files. Everything else
// is worked out from the ledger each time it changes (the comparison works
// on stored sizes only). It lives as long as the page view: leaving the page
// and coming back starts with nothing open and nothing searched.
//
// The searches and the application names of sandbox folders are looked up
// on worker threads; their results come back to the GUI thread.
class SpaceGrowthPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SpaceLedgerModel *ledger READ ledger WRITE setLedger NOTIFY ledgerChanged)
    // "start", "measuring", "firstDay" or "comparison".
    Q_PROPERTY(QString state READ state NOTIFY contentChanged)
    Q_PROPERTY(bool showRecordNow READ showRecordNow NOTIFY contentChanged)
    Q_PROPERTY(bool capturing READ capturing NOTIFY contentChanged)
    Q_PROPERTY(QVariantList periods READ periods NOTIFY contentChanged)
    // The summary card: symbol, headline, body, orange (a drop above 5 GiB).
    Q_PROPERTY(QVariantMap summary READ summary NOTIFY contentChanged)
    // Rows: path, title, symbol, personal, reliable, before, after, growth,
    // grew, expandable, expanded, children (name, shown, change, grew, path),
    // showsNewFiles, loadingFiles, newFiles (path, name, date, size).
    Q_PROPERTY(QVariantList growers READ growers NOTIFY contentChanged)
    Q_PROPERTY(QVariantList shrinkers READ shrinkers NOTIFY contentChanged)
    Q_PROPERTY(bool showsUnexplained READ showsUnexplained NOTIFY contentChanged)
    Q_PROPERTY(QString unexplainedText READ unexplainedText NOTIFY contentChanged)
    // The first day: its card's body, the recent files (loaded once) and the
    // folder sizes now (path, title, symbol, size, complete).
    Q_PROPERTY(QString firstDayBody READ firstDayBody NOTIFY contentChanged)
    Q_PROPERTY(bool recentLoaded READ recentLoaded NOTIFY contentChanged)
    Q_PROPERTY(QVariantList recent READ recent NOTIFY contentChanged)
    Q_PROPERTY(QVariantList folderSizes READ folderSizes NOTIFY contentChanged)
public:
    explicit SpaceGrowthPage(QObject *parent = nullptr);
    ~SpaceGrowthPage() override;

    SpaceLedgerModel *ledger() const { return m_ledger; }
    void setLedger(SpaceLedgerModel *ledger);

    QString state() const;
    bool showRecordNow() const;
    bool capturing() const;
    QVariantList periods() const;
    QVariantMap summary() const;
    QVariantList growers() const;
    QVariantList shrinkers() const;
    bool showsUnexplained() const;
    QString unexplainedText() const;
    QString firstDayBody() const;
    bool recentLoaded() const { return m_recent.has_value(); }
    QVariantList recent() const;
    QVariantList folderSizes() const;

    // The comparison as it stands (empty without a baseline).
    std::optional<SpaceSnapshot> latest() const;
    std::optional<SpaceSnapshot> baseline() const;
    QList<SpaceChange> changes() const;

    // Opens or closes a row; opening a personal row that grew starts its
    // new-files search once.
    Q_INVOKABLE void toggle(const QString &path);
    bool isSearching(const QString &path) const { return m_loadingFiles.contains(path); }
    // The first-day list: searched once, when the section is first shown.
    Q_INVOKABLE void loadRecent();
    // The page appeared: load the ledger and record when due.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void recordNow();
    Q_INVOKABLE static void reveal(const QString &path);

    // The name a child of a root is shown by: for sandbox folders, the
    // application that owns it when one is installed. Reads the application
    // folders: call it off the GUI thread.
    static QString childDisplayName(const QString &rootPath, const QString &name);
    // Dates as the page writes them.
    static QString dateTimeText(const QDateTime &date);
    static QString dateText(const QDateTime &date);
    static QString signedBytes(qint64 bytes);

signals:
    void ledgerChanged();
    void contentChanged();

private:
    QVariantMap rowMap(const SpaceChange &change) const;
    QVariantList fileMaps(const QList<SpaceLedger::NewFile> &files) const;
    void resolveNames(const QList<SpaceChange> &changes);

    QPointer<SpaceLedgerModel> m_ledger;
    QSet<QString> m_expanded;
    QHash<QString, QList<SpaceLedger::NewFile>> m_newFiles;
    QSet<QString> m_loadingFiles;
    std::optional<QList<SpaceLedger::NewFile>> m_recent;
    bool m_recentRequested = false;
    // Sandbox children by "root/name": the application's name once looked up.
    QHash<QString, QString> m_names;
    QSet<QString> m_namesAsked;
    Task::Token m_work; // cancelled when the page goes
};
