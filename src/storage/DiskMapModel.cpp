/*
 * Drives the space map: a stack of folder paths whose last entry is the folder shown, and the
 * measured children of that folder. Navigation changes the stack, clears the children and calls
 * scan(), which reads the folder from the stack and applies the scanner's answer on a later turn
 * of the event loop. Removals and undos reported by the shared records and history invalidate the
 * scanner's figures and repeat the scan when they touch the folder shown. Each setter emits its
 * signal only on a real change.
 */
#include "storage/DiskMapModel.h"

#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/DeleteMode.h"
#include "foundation/DeletionEngine.h"
#include "foundation/DeletionProtection.h"
#include "foundation/FS.h"
#include "foundation/FileItem.h"
#include "foundation/Format.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"
#include "platform/desktop/FileViewer.h"
#include "platform/system/SystemLocations.h"

#include <QFileInfo>
#include <QPromise>
#include <QSet>

namespace {

bool isPartial(const ScanCoverage &coverage)
{
    return !coverage.unchecked.isEmpty() || coverage.cancelled;
}

// The last component of `url` as a label: a line break in the name shows as
// "⏎", so the name stays on its line in tiles, rows, crumbs and titles.
QString lastComponent(const QString &url)
{
    const QString normal = FS::normalizePath(url);
    if (normal == QLatin1String("/"))
        return normal;
    // The root was handled above because the part after its last slash is empty and would give a
    // blank label.
    return oneLineName(normal.section(u'/', -1));
}

} // namespace

DiskMapModel::DiskMapModel(DiskMapScanner &scanner, QObject *parent)
    : QObject(parent)
    , m_scanner(scanner)
    , m_path{FS::home()}
{
    connect(&CleanRecords::shared(), &CleanRecords::recordWritten, this,
            [this](const CleanRecord &record, const QStringList &removed) {
                QStringList trashed;
                // A record without undo pairs gives an empty list, so only the removed paths count
                // then.
                for (const UndoPair &pair : record.undo.value_or(QList<UndoPair>()))
                    trashed << pair.trashed;
                forgetRemoved(removed, trashed);
            });
    // An undo, from wherever it was asked, grows the places the items went
    // back to and shrinks the Trash: both are measured again.
    connect(&CleanHistory::shared(), &CleanHistory::trashedItemsRestored, this,
            [this](const QUuid &, bool, const QList<UndoPair> &restored) {
                QStringList originals;
                QStringList trashed;
                for (const UndoPair &pair : restored) {
                    originals << pair.original;
                    trashed << pair.trashed;
                }
                forgetRemoved(originals, trashed);
            });
}

DiskMapModel::DiskMapModel(QObject *parent)
    : DiskMapModel(DiskMapScanner::shared(), parent)
{
}

DiskMapModel::~DiskMapModel()
{
    // Tells a measurement still running that its result is no longer wanted.
    if (m_scanTask)
        m_scanTask->cancel();
}

QString DiskMapModel::currentURL() const
{
    return m_path.isEmpty() ? FS::home() : m_path.last();
}

QVariantList DiskMapModel::nodeMaps() const
{
    QVariantList out;
    out.reserve(m_nodes.size());
    for (const DiskNode &node : m_nodes) {
        out << QVariantMap{
            {QStringLiteral("url"), node.url},
            {QStringLiteral("name"), lastComponent(node.url)},
            {QStringLiteral("size"), node.size},
            {QStringLiteral("sizeText"), formatBytes(node.size)},
            {QStringLiteral("isDirectory"), node.isDirectory},
            {QStringLiteral("partial"), isPartial(node.coverage)},
        };
    }
    return out;
}

qint64 DiskMapModel::levelTotal() const
{
    // A file with two names here (a hard link) takes its space once, as the
    // folder's own figure one level up counts it.
    QSet<std::pair<quint64, quint64>> files;
    qint64 total = 0;
    for (const DiskNode &node : m_nodes) {
        // Only files with a snapshot can be recognised as the same one by device and inode;
        // folders and files without one are added in full. Two names of one 4 GB file thus make
        // two entries of 4 GB but add 4 GB to the total.
        if (!node.isDirectory && node.snapshot && !node.snapshot->directory) {
            const std::pair<quint64, quint64> identity{node.snapshot->device, node.snapshot->inode};
            if (files.contains(identity))
                continue;
            files.insert(identity);
        }
        total += node.size;
    }
    return total;
}

QVariantList DiskMapModel::coverageEntries() const
{
    const QString systemHome = platform::systemHome();
    const QString home = FS::home();
    QVariantList out;
    for (const QString &path : m_coverage.unchecked) {
        // Only a leading home folder becomes "~" (a sibling sharing its
        // prefix, or the home's path inside another path, stays as it is).
        QString shown = FS::tildePath(path);
        // Second try for when the application's home differs from the system's: a path that
        // tildePath left unchanged is shortened against the system home instead. The slash in the
        // prefix test makes the match end at a whole folder name.
        if (shown == path && !systemHome.isEmpty() && systemHome != home
            && (path == systemHome || path.startsWith(systemHome + u'/')))
            shown = u'~' + path.mid(systemHome.size());
        const QString reason = ScanCoverage::shownReason(m_coverage.reasons.value(path));
        out << QVariantMap{
            {QStringLiteral("path"), shown},
            {QStringLiteral("reason"), reason.isEmpty() ? Lang::pick("读取未完成，请检查权限后重试。",
                                                                     "Read incomplete. Check permissions and retry.")
                                                        : reason},
        };
    }
    return out;
}

void DiskMapModel::scan(bool refresh)
{
    if (m_scanTask)
        m_scanTask->cancel();
    setLoading(true);
    setCoverage(ScanCoverage{});
    setMissing(false);

    const QString url = currentURL();
    const QUuid generation = QUuid::createUuid();
    // Marks this scan as the newest; a result carrying another generation is dropped on arrival.
    m_generation = generation;

    Task::Token token;
    m_scanTask = token;
    QFuture<DiskMapScanner::Result> future;
    {
        Task::Scope scope(token);
        future = m_scanner.scan(url, refresh);
    }
    // A result lands on a later turn of the event loop, also when the scanner
    // answered from its cache before the continuation was attached.
    future.then(qApp, ifAlive(this, [this, token, generation](const DiskMapScanner::Result &result) {
                    QMetaObject::invokeMethod(
                        this,
                        [this, token, generation, result] {
                            // Checked at delivery, not when the scanner answers, since another
                            // scan may start while this call waits in the queue. Without it the
                            // children of a folder already left could land under the new path.
                            if (token.isCancelled() || m_generation != generation)
                                return;
                            m_scanTask.reset();
                            apply(result);
                        },
                        Qt::QueuedConnection);
                }));
}

void DiskMapModel::apply(const DiskMapScanner::Result &result)
{
    // Loading ends last, so whoever reacts to loadingChanged already finds the new children,
    // coverage and missing flag in place.
    setNodes(result.nodes);
    setCoverage(result.coverage);
    setMissing(result.missing);
    setLoading(false);
}

void DiskMapModel::forgetRemoved(const QStringList &removed, const QStringList &trashed)
{
    const QString shown = DiskMapScanner::key(currentURL());
    bool touched = false;
    for (const QStringList *paths : {&removed, &trashed}) {
        for (const QString &path : *paths) {
            // Done for paths outside the shown folder too, as their cached figures would otherwise
            // turn up when the user goes there later.
            m_scanner.invalidate(path);
            // The shown folder holds the path, is the path, or lies inside it.
            const QString key = DiskMapScanner::key(path);
            // With "/a/b" shown, "/a/b/c" and "/a" both touch it, but "/a/bc" does not because of
            // the added slash. The root gets no extra slash, since no path would begin with "//".
            touched = touched || key == shown || key.startsWith(shown == QLatin1String("/") ? shown : shown + u'/')
                      || shown.startsWith(key + u'/');
        }
    }
    // A map not shown yet measures when it is; one measuring now starts again.
    if (touched && (!m_nodes.isEmpty() || m_loading))
        scan(false);
}

void DiskMapModel::open(const DiskNode &node)
{
    if (!node.isDirectory) {
        reveal(node.url);
        return;
    }
    // The path must change before the scan, which measures whatever folder is on top. The old
    // children are cleared so they don't appear under the new path in the meantime.
    setPath(m_path + QStringList{node.url});
    setNodes({});
    scan(false);
}

void DiskMapModel::openURL(const QString &url)
{
    if (const std::optional<DiskNode> node = nodeFor(url))
        open(*node);
}

void DiskMapModel::goUp(int level)
{
    if (level < 0 || level >= m_path.size())
        return;
    // Keeps the entries from 0 to `level`: in a stack of four, level 1 leaves two.
    setPath(m_path.mid(0, level + 1));
    setNodes({});
    scan(false);
}

void DiskMapModel::openRoot(const QString &folder)
{
    if (folder.isEmpty())
        return;
    setPath({folder});
    setNodes({});
    scan(false);
}

QFuture<void> DiskMapModel::remove(const DiskNode &node)
{
    FileItem item;
    item.url = node.url;
    // The snapshot and time come from the scan that listed the node, so the engine gets the item
    // as the user saw it, not as it is now.
    item.snapshot = node.snapshot;
    item.scannedAt = node.scannedAt;
    item.size = node.size;
    item.kind = ItemKind::other;
    item.selected = true;

    DeletionEngine::RunRequest request;
    request.items = {item};
    request.mode = DeleteMode::current();
    request.recordTitle = deleteTitle(node.url);
    request.retryAsAdministrator = true;

    // QPromise can't be copied, so it is shared with the continuation. If the last reference goes
    // before finish(), the future ends as cancelled and a waiter isn't left hanging.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> done = promise->future();
    const QString url = node.url;
    DeletionEngine::run(request).result().then(qApp, ifAlive(this, [this, url, promise](const RemoveResult &result) {
                                                   emit feedback(
                                                       Feedback::cleanup(result, Lang::pick("已删除", "Deleted")));
                                                   // These steps run whatever the result says, so a
                                                   // failed or partial removal is measured afresh as
                                                   // well.
                                                   m_scanner.invalidate(url);
                                                   scan(true);
                                                   promise->finish();
                                               }));
    return done;
}

void DiskMapModel::deleteURL(const QString &url)
{
    // Looked up among the children shown now; a URL from a level already left removes nothing.
    if (const std::optional<DiskNode> node = nodeFor(url))
        remove(*node);
}

void DiskMapModel::reveal(const QString &url)
{
    platform::revealInFileManager(url);
}

bool DiskMapModel::isProtected(const QString &url)
{
    return DeletionEngine::isProtected(url, DeletionEngine::userExclusions());
}

bool DiskMapModel::deletesPermanently()
{
    return DeleteMode::current() == DeleteMode::permanent;
}

QString DiskMapModel::deleteTitle(const QString &url)
{
    return Lang::pick("删除 ", "Delete ") + lastComponent(url);
}

QString DiskMapModel::homeFolder()
{
    return FS::home();
}

QString DiskMapModel::libraryFolder()
{
    return FS::home() + QStringLiteral("/Library");
}

bool DiskMapModel::isFolder(const QString &path)
{
    // A missing path gives false, and a symbolic link to a folder counts as a folder.
    return QFileInfo(path).isDir();
}

QString DiskMapModel::systemFolder(const QString &logicalPath)
{
    return platform::systemLocation(logicalPath);
}

QString DiskMapModel::crumbName(const QString &url)
{
    // Handled before displayName(), which has a different label for the root.
    if (FS::normalizePath(url) == QLatin1String("/"))
        return QStringLiteral("Macintosh HD");
    return displayName(url);
}

QString DiskMapModel::displayName(const QString &url)
{
    const QString normal = FS::normalizePath(url);
    // Both sides are normalized so that spelling differences don't hide the home folder. This test
    // comes before the root's, so a home at "/" is shown as the home folder.
    if (normal == FS::normalizePath(FS::home()))
        return Lang::pick("个人文件夹", "Home Folder");
    if (normal == QLatin1String("/"))
        return Lang::pick("启动磁盘", "Startup Disk");
    return lastComponent(normal);
}

void DiskMapModel::setNodes(const QList<DiskNode> &nodes)
{
    // Rescanning an unchanged folder gives equal nodes, so the page isn't told to rebuild its
    // tiles.
    if (m_nodes == nodes)
        return;
    m_nodes = nodes;
    emit nodesChanged();
}

void DiskMapModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void DiskMapModel::setCoverage(const ScanCoverage &coverage)
{
    if (m_coverage == coverage)
        return;
    m_coverage = coverage;
    emit coverageChanged();
}

void DiskMapModel::setMissing(bool missing)
{
    if (m_missing == missing)
        return;
    m_missing = missing;
    emit missingChanged();
}

void DiskMapModel::setPath(const QStringList &path)
{
    if (m_path == path)
        return;
    m_path = path;
    emit pathChanged();
}

std::optional<DiskNode> DiskMapModel::nodeFor(const QString &url) const
{
    // Compares the URL exactly as the scan spelled it and returns a copy. openURL() relies on the
    // copy: open() clears m_nodes, which would leave a reference into the list dangling.
    for (const DiskNode &node : m_nodes) {
        if (node.url == url)
            return node;
    }
    return std::nullopt;
}

#include "moc_DiskMapModel.cpp"
