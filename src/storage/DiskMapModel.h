#pragma once

#include "foundation/Feedback.h"
#include "foundation/RemoveResult.h"
#include "foundation/ScanCoverage.h"
#include "foundation/Task.h"
#include "storage/DiskMapScanner.h"
#include "storage/DiskNode.h"

#include <QFuture>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariantList>
#include <algorithm>
#include <optional>

// The space map's state: the stack of folders drilled into, the measured
// children of the folder on top, whether a measurement runs and what it
// could not read. Measuring is the shared folder scanner's work (off the main
// thread); removing is the deletion engine's. Lives on the main thread; only
// the newest scan's result is ever applied.
class DiskMapModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by StoragePages")
    Q_PROPERTY(QStringList path READ path NOTIFY pathChanged)
    Q_PROPERTY(QString currentURL READ currentURL NOTIFY pathChanged)
    // The children as maps: url, name, size, sizeText, isDirectory, partial.
    Q_PROPERTY(QVariantList nodes READ nodeMaps NOTIFY nodesChanged)
    Q_PROPERTY(double levelTotal READ levelTotalBytes NOTIFY nodesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool missing READ missing NOTIFY missingChanged)
    // The coverage as the page lists it: unchecked paths with "~" for the
    // home, their reasons, whether it was cut short, and its one-line summary.
    Q_PROPERTY(bool incomplete READ incomplete NOTIFY coverageChanged)
    Q_PROPERTY(QString coverageSummary READ coverageSummary NOTIFY coverageChanged)
    Q_PROPERTY(QVariantList coverageEntries READ coverageEntries NOTIFY coverageChanged)
public:
    // The program uses the shared scanner; tests hand in their own.
    explicit DiskMapModel(DiskMapScanner &scanner, QObject *parent = nullptr);
    explicit DiskMapModel(QObject *parent = nullptr);
    ~DiskMapModel() override;

    const QStringList &path() const { return m_path; }
    QString currentURL() const;
    const QList<DiskNode> &nodes() const { return m_nodes; }
    bool loading() const { return m_loading; }
    const ScanCoverage &coverage() const { return m_coverage; }
    bool missing() const { return m_missing; }
    QUuid generation() const { return m_generation; }

    QVariantList nodeMaps() const;
    qint64 levelTotal() const;
    double levelTotalBytes() const { return double(levelTotal()); }
    bool incomplete() const { return !m_coverage.unchecked.isEmpty() || m_coverage.cancelled; }
    QString coverageSummary() const { return m_coverage.summary(); }
    QVariantList coverageEntries() const;

    // Measures the folder shown; `refresh` bypasses the scanner's cache. The
    // tiles stay until the result lands.
    Q_INVOKABLE void scan(bool refresh);
    // A folder drills in; a file is only revealed.
    void open(const DiskNode &node);
    // The same by a node's URL (QML); unknown URLs do nothing.
    Q_INVOKABLE void openURL(const QString &url);
    // Back to the folder at `level` of the stack (0: the root); beyond the
    // stack nothing happens, the last level re-measures from the cache.
    Q_INVOKABLE void goUp(int level);
    // The back button's level: one up, never below the root.
    Q_INVOKABLE void goBack() { goUp(std::max<int>(int(m_path.size()) - 2, 0)); }
    // A new map rooted at `folder`.
    Q_INVOKABLE void openRoot(const QString &folder);
    // Removes one child through the deletion engine (the current mode,
    // administrator retry on), reports the result, drops every cached level
    // up to "/" and re-measures the folder shown. The future ends after the
    // rescan was started.
    QFuture<void> remove(const DiskNode &node);
    Q_INVOKABLE void deleteURL(const QString &url);

    // Selects the item in the file manager.
    Q_INVOKABLE static void reveal(const QString &url);
    // Whether the deletion engine's protection (with the user's exclusions)
    // keeps `url`.
    Q_INVOKABLE static bool isProtected(const QString &url);
    // Whether removals now delete outright rather than move to the Trash.
    Q_INVOKABLE static bool deletesPermanently();
    // The run's title for removing `url`: "Delete <name>".
    static QString deleteTitle(const QString &url);

    // The location menu's places: the home folder, its Library, and the
    // system folders by their logical path ("/Applications").
    Q_INVOKABLE static QString homeFolder();
    Q_INVOKABLE static QString libraryFolder();
    // Whether a folder is there to be shown: a Linux home has no Library, a
    // Linux system no /Applications.
    Q_INVOKABLE static bool isFolder(const QString &path);
    Q_INVOKABLE static QString systemFolder(const QString &logicalPath);

    // A path as a file URL, for previews and the folder chooser.
    Q_INVOKABLE static QUrl fileURL(const QString &path) { return QUrl::fromLocalFile(path); }

    // Texts the page shows for a folder: the crumb and the scanning line.
    Q_INVOKABLE static QString crumbName(const QString &url);
    Q_INVOKABLE static QString displayName(const QString &url);

signals:
    void pathChanged();
    void nodesChanged();
    void loadingChanged();
    void coverageChanged();
    void missingChanged();
    // What the window shows for this page: clean-up reports, messages, page requests.
    void feedback(const Feedback &feedback);

private:
    void apply(const DiskMapScanner::Result &result);
    // A removal or an undo anywhere in the application (another page's
    // clean-up): the figures of every folder it touched are dropped, and a
    // shown folder it touched is measured again.
    void forgetRemoved(const QStringList &removed, const QStringList &trashed);
    void setNodes(const QList<DiskNode> &nodes);
    void setLoading(bool loading);
    void setCoverage(const ScanCoverage &coverage);
    void setMissing(bool missing);
    void setPath(const QStringList &path);
    std::optional<DiskNode> nodeFor(const QString &url) const;

    DiskMapScanner &m_scanner;
    QStringList m_path;
    QList<DiskNode> m_nodes;
    bool m_loading = false;
    ScanCoverage m_coverage;
    bool m_missing = false;
    std::optional<Task::Token> m_scanTask;
    QUuid m_generation = QUuid::createUuid();
};
