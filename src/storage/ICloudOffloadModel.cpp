/*
 * Finds large, long-unused iCloud Drive files that have a local copy, keeps the user's choice
 * among them, and hands the chosen ones back to the cloud. scan() runs the walk on a worker pool;
 * its continuation on the application's thread replaces the file list and deselects everything.
 * offload() evicts the selection, scans again and only then publishes its outcome, because scan()
 * clears the previous one. The choice is stored as the set of deselected paths, so a listed file
 * counts as selected when it is missing from that set.
 */
#include "storage/ICloudOffloadModel.h"

#include "foundation/CoreSettings.h"

#include "foundation/Clock.h"
#include "foundation/FS.h"
#include "foundation/Format.h"
#include "foundation/IfAlive.h"
#include "foundation/JournalEntry.h"
#include "foundation/Lang.h"
#include "foundation/ScanFolder.h"
#include "foundation/StorageWalk.h"
#include "foundation/Task.h"
#include "platform/apps/PackageTypes.h"
#include "storage/CloudFileList.h"
#include "storage/FreeUpPlan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>
#include <algorithm>
#include <dirent.h>
#include <unistd.h>

namespace {

const QString cloudDocs = QStringLiteral("com~apple~CloudDocs");

// The path with links resolved, for the parts that exist.
QString resolved(const QString &path)
{
    // canonicalFilePath() is empty when the path does not exist; the path then comes back
    // unchanged, with none of its links resolved.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

} // namespace

ICloudOffloadModel::ICloudOffloadModel(QObject *parent)
    : QObject(parent)
    , m_list(new CloudFileList(*this, this))
    , m_walk(&ICloudOffloadModel::candidates)
{
    // Only the counts are stored and the sentence is built on each read, so a language change
    // needs nothing more than the signal.
    CoreSettings::language.onChanged(this, [this] {
        if (m_result)
            emit resultChanged();
    });
}

QString ICloudOffloadModel::resultText() const
{
    return m_result ? resultText(m_result->freed, m_result->moved, m_result->failed) : QString();
}

ICloudOffloadModel &ICloudOffloadModel::shared()
{
    static ICloudOffloadModel *instance = new ICloudOffloadModel;
    return *instance;
}

ICloudOffloadModel *ICloudOffloadModel::create(QQmlEngine *, QJSEngine *)
{
    ICloudOffloadModel *model = &shared();
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}

QString ICloudOffloadModel::root()
{
    return FS::userLibrary(QStringLiteral("Mobile Documents"));
}

bool ICloudOffloadModel::hasICloudDrive()
{
    return QFileInfo::exists(root());
}

std::optional<CloudFile> ICloudOffloadModel::judge(const QString &path, const platform::CloudItemValues &values,
                                                   const QDateTime &now)
{
    // Each flag must positively hold the wanted value: an optional without a value equals neither
    // true nor false, so an unknown state rejects the file.
    if (values.isRegularFile != true || values.isSymbolicLink != false || values.isUploading != false
        || values.hasUnresolvedConflicts != false)
        return std::nullopt;
    // With neither size reported this is 0, which fails the minimum below.
    const qint64 size = values.totalFileAllocatedSize.value_or(values.fileAllocatedSize.value_or(0));
    std::optional<QDateTime> lastUsed;
    // The later valid date counts as the last use: accessed 40 days ago but modified 10 days ago
    // means used 10 days ago, so the file is rejected. Without a valid date it is rejected too.
    for (const std::optional<QDateTime> &date : {values.contentAccessDate, values.contentModificationDate})
        if (date && date->isValid() && (!lastUsed || *date > *lastUsed))
            lastUsed = date;
    const bool downloaded = values.downloadingStatus == platform::CloudDownloadStatus::current
                            || values.downloadingStatus == platform::CloudDownloadStatus::downloaded;
    // The size limit is inclusive and the age limit is not: exactly 20,000,000 bytes passes, while
    // a last use exactly 30 days ago does not.
    if (values.isUploaded != true || values.isUbiquitousItem != true || !downloaded || size < minimumSize || !lastUsed
        || !(*lastUsed < now.addSecs(-unusedSeconds)))
        return std::nullopt;
    return CloudFile{path, size, lastUsed, FileSnapshot::capture(path)};
}

std::optional<CloudFile> ICloudOffloadModel::check(const QString &path, const QString &root, const QDateTime &now,
                                                   const QString &resolvedRoot)
{
    const QString clean = QDir::cleanPath(path);
    const QString base = QDir::cleanPath(root);
    // The slash keeps out the root itself and siblings whose names merely begin like it, such as
    // "/a/rootOther" for the root "/a/root".
    const QString prefix = base + QLatin1Char('/');
    if (!clean.startsWith(prefix))
        return std::nullopt;
    // No link anywhere below the root: the resolved path must be the resolved
    // root followed by the very same components.
    const QString resolvedBase = resolvedRoot.isEmpty() ? resolved(base) : resolvedRoot;
    // The root may itself lie behind a link, so both sides are compared in resolved form. With the
    // root "/r" and "/r/a" linking to "/r/c", the path "/r/a/f" resolves to "/r/c/f" and is
    // refused, although it stays inside the root.
    if (resolved(clean) != resolvedBase + QLatin1Char('/') + clean.mid(prefix.size()))
        return std::nullopt;
    const std::optional<platform::CloudItemValues> values = platform::CloudItems::shared().values(clean);
    if (!values)
        return std::nullopt;
    return judge(clean, *values, now);
}

QList<CloudFile> ICloudOffloadModel::candidates()
{
    const QString base = QDir::cleanPath(root());
    const QString resolvedBase = resolved(base);
    // One moment for the whole walk, so that every file is judged against the same limit.
    const QDateTime now = Clock::shared().now();
    QList<CloudFile> found;
    // Depth first in listing order; hidden entries and the insides of
    // packages and linked folders are never entered.
    QStringList stack{base};
    // A break leaves only the inner loop. The flag ends the outer one as well, while the open
    // folder is still closed and the files found so far are still sorted and returned.
    bool stopped = false;
    while (!stack.isEmpty() && !stopped) {
        const QString folder = stack.takeLast();
        // Never through a link at the folder's place or above it in the home.
        const int fd = FS::openScanFolder(folder);
        DIR *dir = fd < 0 ? nullptr : ::fdopendir(fd);
        if (!dir) {
            // A successful fdopendir() takes over the descriptor and closedir() releases it; after
            // a failure it is still ours to close.
            if (fd >= 0)
                ::close(fd);
            continue;
        }
        QStringList subfolders;
        while (const dirent *entry = ::readdir(dir)) {
            if (Task::isCancelled()) {
                stopped = true;
                break;
            }
            // This also drops "." and "..", which would otherwise send the walk round in circles.
            if (entry->d_name[0] == '.')
                continue;
            const QString path = folder + QLatin1Char('/') + QFile::decodeName(entry->d_name);
            unsigned char type = entry->d_type;
            // Some file systems do not report a type in the listing. The link test comes first
            // because isDir() follows links and would call a linked folder a folder.
            if (type == DT_UNKNOWN) {
                const QFileInfo info(path);
                type = info.isSymLink() ? DT_LNK : info.isDir() ? DT_DIR : DT_REG;
            }
            // A link is not DT_DIR, so it is never entered but goes to check(), which refuses it.
            // A package is dropped whole, neither entered nor checked.
            if (type == DT_DIR) {
                if (!platform::isPackageName(entry->d_name))
                    subfolders << path;
                continue;
            }
            if (std::optional<CloudFile> file = check(path, base, now, resolvedBase))
                found << *file;
        }
        ::closedir(dir);
        // Pushed in reverse so that folders are entered in listing order.
        for (auto it = subfolders.crbegin(); it != subfolders.crend(); ++it)
            stack << *it;
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const CloudFile &a, const CloudFile &b) { return a.size > b.size; });
    return found;
}

std::optional<CloudFile> ICloudOffloadModel::recheck(const QString &path)
{
    // No resolved root is passed, so check() resolves the root's links afresh instead of relying
    // on an earlier walk.
    return check(path, root(), Clock::shared().now());
}

std::optional<qint64> ICloudOffloadModel::allocatedSize(const QString &path)
{
    const std::optional<platform::CloudItemValues> values =
        platform::CloudItems::shared().values(QDir::cleanPath(path));
    if (!values)
        return std::nullopt;
    // The same preference as in judge(), but a missing size stays empty here instead of becoming
    // 0, so callers can tell "unknown" from "nothing allocated".
    if (values->totalFileAllocatedSize)
        return values->totalFileAllocatedSize;
    return values->fileAllocatedSize;
}

QString ICloudOffloadModel::resultText(qint64 freed, qint64 moved, qint64 failed)
{
    // Built from up to three parts: what was moved, what failed, and the full stop, which comes
    // last so that the failure clause can go before it. With nothing moved, `freed` is not
    // mentioned: (0, 0, 2) gives "No files were moved; 2 failed, …".
    QString text;
    if (moved < 1)
        text = Lang::pick("没有移回任何文件", "No files were moved");
    else
        text =
            Lang::isEnglish()
                ? (moved == 1 ? QStringLiteral("1 file moved back to iCloud, %1 observed local reduction (more may "
                                               "be released later). It's still there — open it to download it again")
                                    .arg(formatBytes(freed))
                              : QStringLiteral("%1 files moved back to iCloud, %2 observed local reduction (more may "
                                               "be released later). They're still there — open one to download it "
                                               "again")
                                    .arg(moved)
                                    .arg(formatBytes(freed)))
                : QStringLiteral("%1 个文件移回了 iCloud，已观察到本机占用减少 "
                                 "%2（系统可能稍后继续释放）。文件还在，双击会重新下载")
                      .arg(moved)
                      .arg(formatBytes(freed));
    if (failed > 0)
        text += Lang::isEnglish() ? QStringLiteral("; %1 failed, state changed, in use or not permitted").arg(failed)
                                  : QStringLiteral("；%1 个没成功，状态已变化、正在使用或没有权限").arg(failed);
    return text + Lang::pick("。", ".");
}

QString ICloudOffloadModel::displayPath(const QString &path)
{
    QString shown = path;
    // "<root>/com~apple~CloudDocs/Work/a.mov" becomes "Work/a.mov". A file in another folder of
    // the root keeps that folder's name. The last removal covers the CloudDocs folder itself,
    // which has no slash after it.
    shown.remove(QDir::cleanPath(root()) + QLatin1Char('/'));
    shown.remove(cloudDocs + QLatin1Char('/'));
    shown.remove(cloudDocs);
    return shown;
}

bool ICloudOffloadModel::matches(const QString &path, const QString &query)
{
    return query.isEmpty() || displayPath(path).contains(query, Qt::CaseInsensitive);
}

QList<CloudFile> ICloudOffloadModel::selected() const
{
    // Keeps the order of m_files. Paths in m_deselected that are no longer listed have no effect.
    QList<CloudFile> chosen;
    for (const CloudFile &file : m_files)
        if (!m_deselected.contains(file.url))
            chosen << file;
    return chosen;
}

qint64 ICloudOffloadModel::selectedBytes() const
{
    qint64 sum = 0;
    for (const CloudFile &file : selected())
        sum += file.size;
    return sum;
}

qint64 ICloudOffloadModel::totalBytes() const
{
    qint64 sum = 0;
    for (const CloudFile &file : m_files)
        sum += file.size;
    return sum;
}

QFuture<void> ICloudOffloadModel::scan()
{
    // A second caller shares the running scan's future and so waits for the same result.
    if (m_scanning)
        return m_scan;
    setScanning(true);
    setResult(std::nullopt);
    m_scan = QtConcurrent::run(&StorageWalk::pool(), Task::inherit(Task::current(), m_walk))
                 .then(qApp, ifAlive(this, [this](const QList<CloudFile> &files) {
                           m_files = files;
                           QSet<QString> all;
                           for (const CloudFile &file : files)
                               all.insert(file.url);
                           // The files and the deselected set are both replaced before either
                           // signal goes out; otherwise a listener to filesChanged would see the
                           // new files as selected.
                           m_deselected = all;
                           emit filesChanged();
                           emit selectionChanged();
                           setScanning(false);
                           if (!m_scannedOnce) {
                               m_scannedOnce = true;
                               emit scannedOnceChanged();
                           }
                       }));
    return m_scan;
}

QFuture<void> ICloudOffloadModel::offload()
{
    // The selection is copied before any work starts, so later clicks do not change what is
    // evicted.
    const QList<CloudFile> chosen = selected();
    if (chosen.isEmpty() || m_working)
        return QtFuture::makeReadyFuture();
    // Stays set through the eviction and the scan that follows, which keeps a second offload from
    // starting in between.
    setWorking(true);
    QList<std::pair<QString, qint64>> pairs;
    for (const CloudFile &file : chosen)
        pairs.append({file.url, file.size});
    // The worker gets its own copy of the pairs and does not touch the model. unwrap() flattens
    // the nested future, so the caller's future finishes only after the second scan.
    return QtConcurrent::run([pairs] { return FreeUpPlan::evict(pairs); })
        .then(qApp, ifAlive(this,
                            [this](const FreeUpPlan::Eviction &eviction) {
                                // The journal keeps this text in the language of the moment,
                                // unlike the card's sentence, which is rebuilt from the counts.
                                const QString text = resultText(eviction.freed, eviction.evicted, eviction.skipped);
                                if (eviction.evicted >= 1)
                                    JournalEntry::record(
                                        Lang::pick("把 iCloud 文件移回云端", "Moved iCloud files back to the cloud"),
                                        QStringLiteral("icloud.and.arrow.up"), text, QStringLiteral("diskMap"),
                                        Clock::shared().now());
                                const Outcome outcome{eviction.freed, eviction.evicted, eviction.skipped};
                                // The outcome must wait for the scan, since scan() begins by
                                // clearing the result. It is set before working turns false, so
                                // the sentence is ready when the offload shows as ended.
                                return scan().then(qApp, ifAlive(this, [this, outcome] {
                                                       setResult(outcome);
                                                       setWorking(false);
                                                       emit offloaded();
                                                   }));
                            }))
        .unwrap();
}

void ICloudOffloadModel::setSelected(const QString &url, bool on)
{
    // True when the file is already in the wanted state; no signal is sent then.
    if (on == !m_deselected.contains(url))
        return;
    if (on)
        m_deselected.remove(url);
    else
        m_deselected.insert(url);
    emit selectionChanged();
}

void ICloudOffloadModel::selectResults(const QString &query)
{
    bool changed = false;
    // remove() stands before the `||` on purpose: the other way round, the first change would
    // short-circuit the removal for the remaining matches. Files outside the search keep their
    // state.
    for (const CloudFile &file : m_files)
        if (matches(file.url, query))
            changed = m_deselected.remove(file.url) || changed;
    if (changed)
        emit selectionChanged();
}

void ICloudOffloadModel::deselectAll()
{
    QSet<QString> all;
    for (const CloudFile &file : m_files)
        all.insert(file.url);
    // Compared as whole sets, so a repeated call sends no signal.
    if (all == m_deselected)
        return;
    m_deselected = all;
    emit selectionChanged();
}

void ICloudOffloadModel::setScanning(bool on)
{
    if (m_scanning == on)
        return;
    m_scanning = on;
    emit scanningChanged();
}

void ICloudOffloadModel::setWorking(bool on)
{
    if (m_working == on)
        return;
    m_working = on;
    emit workingChanged();
}

void ICloudOffloadModel::setResult(const std::optional<Outcome> &result)
{
    // Compares the counts, so clearing an already empty result stays silent.
    if (m_result == result)
        return;
    m_result = result;
    emit resultChanged();
}

#include "moc_ICloudOffloadModel.cpp"
