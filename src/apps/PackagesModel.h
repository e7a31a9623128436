#pragma once

#include "apps/PackageScanner.h"
#include "foundation/Feedback.h"
#include "foundation/OwnRemovals.h"
#include "foundation/RemoveResult.h"
#include "foundation/Toast.h"

#include <QFuture>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// The state behind the installer leftovers page: the last receipt scan and
// the removal of one product's leftovers, launch jobs and receipts with one
// administrator authorisation. Lives on the GUI thread; scans and file reads
// run on a pool of their own.
class PackagesModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by AppsPages")
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(QStringList working READ workingList NOTIFY workingChanged)
    // Why the receipts could not be listed in the last scan; "" when they were.
    Q_PROPERTY(QString failureText READ failureText NOTIFY groupsChanged)
    // True on a host whose packages its own package manager installs and
    // removes (a Linux home): its packages are listed as installed, and
    // hostNote explains that the package manager removes them.
    Q_PROPERTY(bool hostManaged READ hostManaged CONSTANT)
    Q_PROPERTY(QString hostNote READ hostNote NOTIFY groupsChanged)
    // The page's four subsets of `groups`, in the model's order, as rows
    // (see row()).
    Q_PROPERTY(QVariantList leftoverGroups READ leftoverRows NOTIFY groupsChanged)
    Q_PROPERTY(QVariantList driverGroups READ driverRows NOTIFY groupsChanged)
    Q_PROPERTY(QVariantList recordOnlyGroups READ recordOnlyRows NOTIFY groupsChanged)
    Q_PROPERTY(QVariantList installedGroups READ installedRows NOTIFY groupsChanged)
public:
    using Scan = std::function<PackageScanner::Result()>;

    explicit PackagesModel(QObject *parent = nullptr);
    ~PackagesModel() override;

    const QList<PackageGroup> &groups() const { return m_groups; }
    bool loading() const { return m_loading; }
    bool loaded() const { return m_loaded; }
    const QSet<QString> &working() const { return m_working; }
    QStringList workingList() const;
    QString failureText() const { return m_failure.value_or(QString()); }
    bool hostManaged() const;
    QString hostNote() const;

    // Replaces the receipt scan (tests).
    void setScan(Scan scan) { m_scan = std::move(scan); }

    // Starts a scan and returns at once; its result replaces `groups`.
    Q_INVOKABLE void load();
    // Removes one group: leftovers through the deletion engine, then its
    // launch jobs stopped and its receipts forgotten in one administrator
    // line. The future ends once the reload has been started.
    QFuture<void> remove(const PackageGroup &group);
    Q_INVOKABLE void remove(const QString &id);
    Q_INVOKABLE void finishWork(const QString &id);
    // Whether removed files are deleted for good rather than moved to the
    // Trash, read now (the confirmation's wording follows it).
    Q_INVOKABLE bool deletesPermanently() const;

    // The administrator line that stops `jobs` (label, system domain) and
    // forgets `pkgIDs`, with `pkgutil` the resolved tool path.
    static QString adminLine(const QList<std::pair<QString, bool>> &jobs, const QStringList &pkgIDs, uint uid,
                             const QString &pkgutil);
    // The launch jobs among leftover paths: the "Label" of each readable
    // LaunchDaemons or LaunchAgents property list, with the system flag.
    static QList<std::pair<QString, bool>> launchJobs(const QList<PackageGroup::Leftover> &leftovers);
    // The symbol of a leftover line.
    static QString symbolFor(const QString &path);

    // One group for the page: "id", "name", "status", "count", "size",
    // "installedEn"/"installedZh" ("" without dates), "receipts" (count),
    // "packagesText" (identifiers with versions), "ids" (identifiers),
    // "leftovers" (each "path", "size", "symbol", "url").
    static QVariantMap row(const PackageGroup &group);
    QVariantList leftoverRows() const;
    QVariantList driverRows() const;
    QVariantList recordOnlyRows() const;
    QVariantList installedRows() const;

    // Applies a scan result (the end of load()).
    void apply(const PackageScanner::Result &result);

signals:
    void loadingChanged();
    void loadedChanged();
    void workingChanged();
    void groupsChanged();
    // What the window shows for this page: clean-up reports, messages, page requests.
    void feedback(const Feedback &feedback);

private:
    QVariantList rowsWhere(const std::function<bool(const PackageGroup &)> &keep) const;

    Scan m_scan;
    // The page's rows of m_groups, made once per result: the view reads each
    // list several times, and a system's package manager lists well over a
    // thousand packages, each with its dates to write.
    QVariantList m_leftoverRows;
    QVariantList m_driverRows;
    QVariantList m_recordOnlyRows;
    QVariantList m_installedRows;
    QThreadPool m_pool;
    QList<PackageGroup> m_groups;
    std::optional<QString> m_failure;
    bool m_loading = false;
    bool m_loaded = false;
    QSet<QString> m_working;
    int m_generation = 0;
    // An undo of one of this page's removals, from wherever it was asked (the
    // toast, the journal), puts leftovers back that the list had dropped: the
    // receipts are read again so the page lists them as they are now.
    OwnRemovals m_records{this, [this] {
                              if (m_loaded)
                                  load();
                          }};
};
