/*
 * Builds a free-up plan from several scans, shows it as rows and carries it out. `make` chains the
 * scans so that each result adds at most one step; the purge step comes last because whether it is
 * offered depends on the steps before it. `run` hands a shared RunState through `runStep`, which
 * does the ticked steps one after another, then through `runPurge`, `purgeNext` and `finishRun`.
 * Workers do the slow reading and evicting, while the plan's own members change only in the
 * continuations on the application's thread. Ticks can change until the run starts, and never
 * afterwards.
 */
#include "storage/FreeUpPlan.h"

#include "foundation/Clock.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/FileSnapshot.h"
#include "foundation/Format.h"
#include "foundation/IfAlive.h"
#include "foundation/JournalEntry.h"
#include "foundation/Lang.h"
#include "foundation/ScanFolder.h"
#include "foundation/Task.h"
#include "platform/system/HostPlaces.h"
#include "storage/ICloudOffloadModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtConcurrent>
#include <algorithm>

namespace {

constexpr qint64 installerAgeSeconds = 259'200; // 3 days

QString stepTitle(FreeUpPlan::Kind kind)
{
    switch (kind) {
    case FreeUpPlan::Kind::junk:
        return Lang::pick("缓存和临时文件", "Caches & temp files");
    case FreeUpPlan::Kind::icloud:
        return Lang::pick("iCloud 里很久没打开的文件", "Unopened files in iCloud Drive");
    case FreeUpPlan::Kind::installers:
        return Lang::pick("下载里用过的安装包", "Used installers in Downloads");
    case FreeUpPlan::Kind::purge:
        return Lang::pick("清空Pemmo放进废纸篓的文件", "Empty what Pemmo put in the Trash");
    }
    return {};
}

FreeUpPlan::Step makeStep(FreeUpPlan::Kind kind, const QString &symbol, bool selected)
{
    FreeUpPlan::Step step;
    step.kind = kind;
    step.title = stepTitle(kind);
    step.symbol = symbol;
    step.selected = selected;
    // Some methods recognise the purge step by this flag and others by its kind, so the flag is
    // derived from the kind to keep the two in agreement.
    step.permanent = kind == FreeUpPlan::Kind::purge;
    return step;
}

qint64 selectedSize(const QList<FileItem> &items)
{
    qint64 sum = 0;
    for (const FileItem &item : items)
        if (item.selected)
            sum += item.size;
    return sum;
}

QList<FileItem> selectedItems(const QList<FileItem> &items)
{
    QList<FileItem> chosen;
    for (const FileItem &item : items)
        if (item.selected)
            chosen << item;
    return chosen;
}

FreeUpPlan::Step junkStep(const std::shared_ptr<FreeUpHost::JunkPlan> &plan)
{
    FreeUpPlan::Step step = makeStep(FreeUpPlan::Kind::junk, QStringLiteral("sparkles"), true);
    step.items = plan->items();
    step.detail = Lang::isEnglish() ? (step.items.size() == 1 ? QStringLiteral("%1 item, moved to the Trash")
                                                              : QStringLiteral("%1 items, moved to the Trash"))
                                          .arg(step.items.size())
                                    : QStringLiteral("%1 项，移到废纸篓").arg(step.items.size());
    // The junk plan's own total stands until a file is ticked or unticked; `setFile` then replaces
    // it with the sum of the ticked items.
    step.bytes = plan->totalBytes();
    // The step shares ownership, which keeps the junk plan alive until the run narrows this same
    // plan to the files still ticked.
    step.junkPlan = plan;
    return step;
}

FreeUpPlan::Step installersStep(const QList<FileItem> &items)
{
    // The step starts unticked although its files arrive ticked, so one tick on the step takes
    // them all.
    FreeUpPlan::Step step = makeStep(FreeUpPlan::Kind::installers, QStringLiteral("shippingbox"), false);
    step.items = items;
    step.detail = Lang::isEnglish()
                      ? QStringLiteral("%1 .dmg / .pkg files older than 3 days. Not selected — tick once installed")
                            .arg(items.size())
                      : QStringLiteral("%1 个 .dmg / .pkg，3 天前下载的。默认不勾，确认装好了再勾").arg(items.size());
    // Adds every item without looking at its tick, which is right only because `usedInstallers`
    // returns them all ticked.
    for (const FileItem &item : items)
        step.bytes += item.size;
    return step;
}

} // namespace

// The run's bookkeeping, shared by its asynchronous steps.
struct FreeUpPlan::RunState
{
    Totals totals;
    QList<QUuid> newRecords; // clean records this run wrote
    // Records still to be emptied; `runPurge` fills the list and `purgeNext` takes from its front.
    QList<QUuid> toPurge;
    // Finished by `finishRun`. If the state is destroyed before that, the promise's destructor
    // cancels the future that `run` returned.
    QPromise<void> promise;
};

// The host is borrowed, not owned. It has to outlive the plan, and also the worker in `runPurge`,
// which calls it through a bare pointer.
FreeUpPlan::FreeUpPlan(std::optional<qint64> target, QList<Step> steps, FreeUpHost *host, QObject *parent)
    : QObject(parent)
    , m_target(target)
    , m_steps(std::move(steps))
    , m_host(host)
{
}

// The string doubles as the step's id: rows carry it, and `stepRow`, `setStepSelected` and
// `setFile` find their step by it. Changing one breaks callers that pass the old string.
QString FreeUpPlan::kindName(Kind kind)
{
    switch (kind) {
    case Kind::junk:
        return QStringLiteral("junk");
    case Kind::icloud:
        return QStringLiteral("icloud");
    case Kind::installers:
        return QStringLiteral("installers");
    case Kind::purge:
        return QStringLiteral("purge");
    }
    return {};
}

// Lowercases the question and drops its spaces before matching, so "free 1.5 GB" becomes
// "free1.5gb", matches "1.5gb" and gives 1,500,000,000. Only the first match counts.
std::optional<qint64> FreeUpPlan::parseTarget(const QString &question)
{
    QString text = question.toLower();
    text.remove(QLatin1Char(' '));
    static const QRegularExpression pattern(QStringLiteral("(\\d+(\\.\\d+)?)(个)?(g|gb|吉)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Walks over digits and dots to cut the number off before its unit: for "30个g" it stops at 个
    // and leaves "30".
    qsizetype end = match.capturedStart();
    while (end < text.size() && (text.at(end).isDigit() || text.at(end) == QLatin1Char('.')))
        ++end;
    bool ok = false;
    const double value = text.mid(match.capturedStart(), end - match.capturedStart()).toDouble(&ok);
    // Zero and anything from 100000 up count as no target. The upper bound also keeps the product
    // below about 1e14, far inside the range of qint64.
    if (!ok || !(value > 0 && value < 100000))
        return std::nullopt;
    return qint64(value * 1'000'000'000.0);
}

std::optional<FreeUpPlan::Step> FreeUpPlan::iCloudStep(const QList<CloudFile> &files)
{
    if (files.isEmpty())
        return std::nullopt;
    Step step = makeStep(Kind::icloud, QStringLiteral("icloud.and.arrow.up"), false);
    step.detail =
        Lang::isEnglish()
            ? (files.size() == 1 ? QStringLiteral("%1 file kept in iCloud only — open it to download it again")
                                 : QStringLiteral("%1 files kept in iCloud only — open one to download it again"))
                  .arg(files.size())
            : QStringLiteral("%1 个，移回云端：只删本机副本，文件还在 iCloud，双击会重新下载").arg(files.size());
    // Each file starts ticked, so `bytes` equals what `setFile` would compute, and ticking the
    // step alone takes all the files.
    for (const CloudFile &file : files) {
        FileItem item;
        item.url = file.url;
        item.snapshot = file.snapshot;
        item.size = file.size;
        item.kind = ItemKind::other;
        item.selected = true;
        step.items << item;
        step.bytes += file.size;
    }
    return step;
}

QList<FileItem> FreeUpPlan::usedInstallers(const QDateTime &now)
{
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    const QDir downloads(places.userFolder(platform::UserFolder::downloads));
    const QStringList hostExtensions = places.installerPackageExtensions();
    // The comparison below is strict: with `now` at noon on the 10th the cutoff is noon on the
    // 7th, and a file modified exactly then is left out.
    const QDateTime cutoff = now.addSecs(-installerAgeSeconds);
    QList<FileItem> found;
    // Hidden entries are left out; a folder that cannot be listed, or that is
    // reached through a link, lists nothing.
    const QStringList names = FS::scanFolderNames(downloads.path()).value_or(QStringList());
    for (const QString &name : names) {
        if (name.startsWith(QLatin1Char('.')))
            continue;
        // `suffix` gives only what follows the last dot, so "Tool.1.2.DMG" yields "dmg". The
        // host's extensions are compared with this lowercased form.
        const QString extension = QFileInfo(name).suffix().toLower();
        if (extension != QLatin1String("dmg") && extension != QLatin1String("pkg")
            && !hostExtensions.contains(extension))
            continue;
        const QString path = downloads.filePath(name);
        // A file whose date cannot be read is passed over, since its age cannot be shown to exceed
        // the limit.
        const std::optional<QDateTime> modified = FS::modificationDate(path);
        if (!modified || !(*modified < cutoff))
            continue;
        FileItem item;
        item.url = path;
        // Counts the space allocated on disk rather than the file's length, as that is what
        // removing it can give back.
        item.size = FS::allocatedSize(path).bytes;
        item.kind = ItemKind::other;
        item.selected = true;
        // Captured during the scan and carried with the item into the deletion request, so it
        // describes the file as it was when the plan was made.
        item.snapshot = FileSnapshot::capture(path);
        found << item;
    }
    return found;
}

std::optional<FreeUpPlan::Step> FreeUpPlan::purgeStep(qint64 estimate, const QList<QUuid> &records, bool planTrashes)
{
    // An empty Trash still gets a step when the plan itself would put files there; that step then
    // starts with 0 bytes.
    if (estimate < 1 && !planTrashes)
        return std::nullopt;
    Step step = makeStep(Kind::purge, QStringLiteral("trash"), false);
    step.bytes = std::max<qint64>(0, estimate);
    step.records = records;
    const QString permanent =
        Lang::pick("永久删除，不能撤回。不勾的话，上面的文件只是移进废纸篓，空间要等清空后才真正腾出来",
                   "Permanent — can't be undone. Without it, the items above only move to the "
                   "Trash and the space comes back once it's emptied");
    // Without earlier records there is no count to mention, so only the warning about permanence
    // is shown.
    if (records.isEmpty())
        step.detail = permanent;
    else
        step.detail = Lang::counted(records.size(), "之前 %1 次清理留在废纸篓的文件，加上这次移进去的。",
                                    "Items from %1 earlier cleanup, plus this run's. ",
                                    "Items from %1 earlier cleanups, plus this run's. ")
                      + permanent;
    return step;
}

// Each stage returns a future of its own, which `unwrap` flattens so that the next stage gets the
// plain result. `steps` is touched only in the continuations, never inside the worker lambdas, so
// it needs no lock. The host is captured by pointer and must live until the chain ends.
QFuture<FreeUpPlan *> FreeUpPlan::make(std::optional<qint64> target, FreeUpHost &host)
{
    auto steps = std::make_shared<QList<Step>>();
    // Using the application object as context brings each continuation back to its thread, where
    // the plan is finally created.
    QObject *context = QCoreApplication::instance();
    FreeUpHost *hostPointer = &host;
    return host.junkPlan()
        .then(context,
              [steps](const std::shared_ptr<FreeUpHost::JunkPlan> &junk) {
                  if (junk && junk->totalBytes() >= 1)
                      *steps << junkStep(junk);
                  return QtConcurrent::run([] { return ICloudOffloadModel::candidates(); });
              })
        .unwrap()
        .then(context,
              [steps](const QList<CloudFile> &files) {
                  if (std::optional<Step> step = iCloudStep(files))
                      *steps << *step;
                  // The time is read here and passed by value, so the worker judges all files
                  // against the same moment.
                  const QDateTime now = Clock::shared().now();
                  return QtConcurrent::run([now] { return usedInstallers(now); });
              })
        .unwrap()
        .then(context,
              [steps, hostPointer](const QList<FileItem> &installers) {
                  if (!installers.isEmpty())
                      *steps << installersStep(installers);
                  return QtConcurrent::run([hostPointer] {
                      QList<QUuid> ids = hostPointer->recordIDsInTrash().values();
                      // A set has no defined order; sorting makes the order of the step's records,
                      // and so the order of purging, repeatable.
                      std::sort(ids.begin(), ids.end());
                      return std::make_pair(hostPointer->pendingTrashBytes(), ids);
                  });
              })
        .unwrap()
        .then(context, [steps, hostPointer, target](const std::pair<qint64, QList<QUuid>> &trash) {
            // True when there is a junk or installers step, the two that move files to the Trash.
            // Their ticks are not considered, because the user can still change them after the
            // plan is built.
            const bool trashes = std::any_of(steps->cbegin(), steps->cend(), [](const Step &step) {
                return !step.permanent && step.kind != Kind::icloud;
            });
            if (std::optional<Step> step = purgeStep(trash.first, trash.second, trashes))
                *steps << *step;
            return new FreeUpPlan(target, *steps, hostPointer);
        });
}

// The caller's sizes are ignored: each file is measured again by `recheck`, and the totals use
// that newer figure. One file's failure counts as skipped and does not stop the rest.
FreeUpPlan::Eviction FreeUpPlan::evict(const QList<std::pair<QString, qint64>> &files)
{
    Eviction eviction;
    QSet<QString> seen;
    for (qsizetype i = 0; i < files.size(); ++i) {
        // The current file and all after it count as skipped: cancelled at index 2 of 5 files,
        // this adds 3.
        if (Task::isCancelled()) {
            eviction.skipped += files.size() - i;
            break;
        }
        // Cleaning the path first lets "/a//b" and "/a/b" count as one file. A repeat is dropped
        // without counting as skipped.
        const QString path = QDir::cleanPath(files.at(i).first);
        if (seen.contains(path))
            continue;
        seen.insert(path);
        const std::optional<CloudFile> file = ICloudOffloadModel::recheck(path);
        if (!file) {
            ++eviction.skipped;
            continue;
        }
        if (!platform::CloudItems::shared().evict(file->url).ok()) {
            ++eviction.skipped;
            continue;
        }
        eviction.evictedBytes += file->size;
        ++eviction.evicted;
        // Only a drop that can already be measured counts: 500 bytes before and 100 after give
        // 400. A file that has grown gives 0, and one that cannot be measured adds nothing here
        // but still counts as evicted.
        if (const std::optional<qint64> now = ICloudOffloadModel::allocatedSize(file->url))
            eviction.freed += std::max<qint64>(0, file->size - *now);
    }
    return eviction;
}

// The parts carry no closing stop of their own. The skipped part begins with one, because it can
// follow either opening, and the last line closes the whole text.
QString FreeUpPlan::sentence(const Totals &totals)
{
    const bool english = Lang::isEnglish();
    QStringList parts;
    if (totals.moved >= 1)
        parts
            << (english
                    ? QStringLiteral("%1 moved to the Trash (undo from What Pemmo Did)").arg(formatBytes(totals.moved))
                    : QStringLiteral("%1 移进了废纸篓（在「做过的事」里能撤回）").arg(formatBytes(totals.moved)));
    if (totals.deleted > 0)
        parts << (english ? QStringLiteral("%1 deleted for good, space is back").arg(formatBytes(totals.deleted))
                          : QStringLiteral("永久删除了 %1，空间已经腾出来了").arg(formatBytes(totals.deleted)));
    if (totals.evicted >= 1)
        parts << (english
                      ? (totals.evicted == 1
                             ? QStringLiteral("%1 iCloud eviction accepted; %2 observed local reduction, further "
                                              "release may be delayed")
                             : QStringLiteral("%1 iCloud evictions accepted; %2 observed local reduction, further "
                                              "release may be delayed"))
                            .arg(totals.evicted)
                            .arg(formatBytes(totals.freed))
                      : QStringLiteral("%1 个 iCloud 文件已提交移回云端，观察到本机占用减少 %2，系统可能稍后继续释放")
                            .arg(totals.evicted)
                            .arg(formatBytes(totals.freed)));
    QString text;
    if (totals.moved == 0 && totals.deleted == 0 && totals.evicted == 0)
        text = Lang::pick("这次没有删掉任何东西", "Nothing was removed this time");
    else
        text = Lang::pick("做完了：", "Done: ") + parts.join(Lang::pick("；", "; "));
    if (totals.skipped > 0)
        text += Lang::counted(totals.skipped, "。%1 项没处理成，多半是正在使用或没有权限",
                              ". %1 item was skipped — likely in use or not permitted",
                              ". %1 items were skipped — likely in use or not permitted");
    return text + Lang::pick("。", ".");
}

qint64 FreeUpPlan::selectedBytes() const
{
    qint64 sum = 0;
    for (const Step &step : m_steps)
        if (step.selected)
            sum += step.bytes;
    return sum;
}

// Files moved to the Trash still occupy the disk, so they count only when the purge is ticked too.
// With 5 GB of junk and 2 GB of iCloud files ticked this gives 2 GB; ticking a 3 GB purge as well
// gives 10 GB.
qint64 FreeUpPlan::estimatedRecovery() const
{
    const bool purging = std::any_of(m_steps.cbegin(), m_steps.cend(),
                                     [](const Step &step) { return step.selected && step.kind == Kind::purge; });
    if (purging)
        return selectedBytes();
    qint64 sum = 0;
    for (const Step &step : m_steps)
        if (step.selected && (step.permanent || step.kind == Kind::icloud))
            sum += step.bytes;
    return sum;
}

bool FreeUpPlan::purgeSelected() const
{
    return std::any_of(m_steps.cbegin(), m_steps.cend(),
                       [](const Step &step) { return step.permanent && step.selected; });
}

// Without a ticked purge step the text is still built, with zero records and zero bytes, so
// `purgeSelected` is what tells whether it applies.
QString FreeUpPlan::purgeWarning() const
{
    qint64 bytes = 0;
    qsizetype records = 0;
    for (const Step &step : m_steps)
        if (step.permanent && step.selected) {
            bytes = step.bytes;
            records = step.records.size();
            break;
        }
    // `arg` fills the lowest-numbered marker left in the text, so the count has to be in place of
    // %1 already for the size to land in %2.
    return Lang::counted(records,
                         "会永久删除之前 %1 次清理留在废纸篓的 "
                         "%2，以及这次移进废纸篓的文件。期间其他地方新放进废纸篓的不会动。删除后不能撤回。",
                         "Permanently deletes %2 left in the Trash by %1 earlier cleanup, plus what this run moves "
                         "there. Anything else added to the Trash meanwhile is left alone. This can't be undone.",
                         "Permanently deletes %2 left in the Trash by %1 earlier cleanups, plus what this run moves "
                         "there. Anything else added to the Trash meanwhile is left alone. This can't be undone.")
        .arg(formatBytes(bytes));
}

QVariantMap FreeUpPlan::rowOf(qsizetype index) const
{
    // The same condition guards `setStepSelected` and `setFile`, so a row never looks changeable
    // when a tick would be ignored.
    const bool locked = m_running || m_result.has_value();
    const Step &step = m_steps.at(index);
    QVariantList files;
    for (const FileItem &item : step.items)
        files << QVariantMap{
            {QStringLiteral("url"), item.url},
            {QStringLiteral("line"), item.url + QStringLiteral(" · ") + formatBytes(item.size)},
            {QStringLiteral("selected"), item.selected},
        };
    QStringList undoLines;
    // The host is asked again each time the row is built, so the lines follow its current history
    // rather than the state when the plan was made.
    if (step.kind == Kind::purge && m_host)
        for (const UndoPair &pair : m_host->trashedPairs(step.records))
            undoLines << pair.original + QStringLiteral(" → ") + pair.trashed;
    // `bytes` is passed as a double because QML numbers are doubles. `checkable` follows the rule
    // in `setStepSelected`: a step with 0 bytes cannot be switched unless it is the purge, whose
    // size then reads as "incl. this run".
    return QVariantMap{
        {QStringLiteral("kind"), step.id()},
        {QStringLiteral("title"), step.title},
        {QStringLiteral("detail"), step.detail},
        {QStringLiteral("symbol"), step.symbol},
        {QStringLiteral("bytes"), double(step.bytes)},
        {QStringLiteral("sizeText"),
         step.permanent && step.bytes == 0 ? Lang::pick("连同这次的", "incl. this run") : formatBytes(step.bytes)},
        {QStringLiteral("selected"), step.selected},
        {QStringLiteral("permanent"), step.permanent},
        {QStringLiteral("checkable"), !locked && (step.bytes != 0 || step.permanent)},
        {QStringLiteral("files"), files},
        {QStringLiteral("undoLines"), undoLines},
        {QStringLiteral("last"), index == m_steps.size() - 1},
    };
}

QVariantList FreeUpPlan::stepRows() const
{
    QVariantList rows;
    for (qsizetype i = 0; i < m_steps.size(); ++i)
        rows << rowOf(i);
    return rows;
}

QStringList FreeUpPlan::kinds() const
{
    QStringList out;
    for (const Step &step : m_steps)
        out << step.id();
    return out;
}

QVariantMap FreeUpPlan::stepRow(const QString &kind) const
{
    for (qsizetype i = 0; i < m_steps.size(); ++i)
        if (m_steps.at(i).id() == kind)
            return rowOf(i);
    return {};
}

void FreeUpPlan::setStepSelected(const QString &kind, bool selected)
{
    // `runStep` reads the ticks only when it reaches each step, so a change during the run would
    // alter what is still to be done.
    if (m_running || m_result)
        return;
    for (Step &step : m_steps) {
        if (step.id() != kind)
            continue;
        // A step with nothing ticked cannot be switched, unless it is the purge.
        if (step.selected == selected || (step.bytes == 0 && !step.permanent))
            return;
        step.selected = selected;
        emit stepsChanged();
        return;
    }
}

void FreeUpPlan::setFile(const QString &kind, const QString &url, bool selected)
{
    if (m_running || m_result)
        return;
    for (Step &step : m_steps) {
        if (step.id() != kind)
            continue;
        for (FileItem &item : step.items) {
            if (item.url != url)
                continue;
            item.selected = selected;
            // Unticking the 200-byte file of a pair of 300 and 200 leaves 300. With no file ticked
            // the step has 0 bytes but keeps its own tick; `runStep` then passes over it because
            // nothing is chosen.
            step.bytes = selectedSize(step.items);
            emit stepsChanged();
            return;
        }
        return;
    }
}

QFuture<void> FreeUpPlan::run()
{
    if (m_running || m_result)
        return QtFuture::makeReadyFuture();
    // Set before any step starts, because the run can reach `finishRun` within the `runStep` call
    // below.
    setRunning(true);
    auto state = std::make_shared<RunState>();
    state->promise.start();
    // Taken before the first step for the same reason: with nothing ticked the run ends at once
    // and the future returned is already finished.
    QFuture<void> done = state->promise.future();
    runStep(state, 0);
    return done;
}

// Starts one step and returns; its continuation calls `next`, so steps never overlap. A step with
// no chosen files calls `next` directly.
void FreeUpPlan::runStep(std::shared_ptr<RunState> state, int index)
{
    // The purge is passed over wherever it stands in the list. It has to wait until the other
    // steps have reported the records they wrote.
    while (index < m_steps.size() && (!m_steps.at(index).selected || m_steps.at(index).kind == Kind::purge))
        ++index;
    if (index >= m_steps.size())
        return runPurge(state);
    const Step &step = m_steps.at(index);
    setCurrent(step.title);
    // Captures a bare `this`, so call it only at once or inside an `ifAlive(this, ...)`
    // continuation, as the cases below do.
    const auto next = [this, state, index] { runStep(state, index + 1); };
    const QList<FileItem> chosen = selectedItems(step.items);

    switch (step.kind) {
    case Kind::junk: {
        if (!step.junkPlan || chosen.isEmpty())
            return next();
        QSet<QString> urls;
        for (const FileItem &item : chosen)
            urls.insert(item.url);
        // Counted now because, if the clean-up does not start, there is no result to count from.
        const qint64 count = urls.size();
        step.junkPlan->run(urls).then(qApp,
                                      ifAlive(this, [state, next, count](const std::optional<RemoveResult> &result) {
                                          if (!result) {
                                              // The clean-up did not start (another scan or clean-up was
                                              // under way): none of the junk was handled.
                                              state->totals.skipped += count;
                                          } else {
                                              // For a move to the Trash, `freed` goes under
                                              // `moved`: the space is not back until the Trash is
                                              // emptied.
                                              state->totals.moved += result->freed;
                                              state->totals.skipped += result->failed.size();
                                              // The record is what lets the purge step find these
                                              // files again; without it they stay in the Trash.
                                              if (result->recordID)
                                                  state->newRecords << *result->recordID;
                                          }
                                          next();
                                      }));
        return;
    }
    case Kind::installers: {
        if (chosen.isEmpty())
            return next();
        // Unlike junk, installers go straight to the deletion engine, but the result is booked the
        // same way, so a ticked purge covers them too.
        DeletionEngine::RunRequest request;
        request.items = chosen;
        request.mode = DeleteMode::trash;
        request.recordTitle = Lang::pick("下载里的旧安装包", "Old installers in Downloads");
        DeletionEngine::run(request).result().then(qApp, ifAlive(this, [state, next](const RemoveResult &result) {
                                                       state->totals.moved += result.freed;
                                                       state->totals.skipped += result.failed.size();
                                                       if (result.recordID)
                                                           state->newRecords << *result.recordID;
                                                       next();
                                                   }));
        return;
    }
    case Kind::icloud: {
        if (chosen.isEmpty())
            return next();
        QList<std::pair<QString, qint64>> pairs;
        for (const FileItem &item : chosen)
            pairs.append({item.url, item.size});
        // The worker gets its own copy of the list and does not touch the plan, which may be
        // destroyed while it runs.
        QtConcurrent::run([pairs] {
            return evict(pairs);
        }).then(qApp, ifAlive(this, [state, next](const Eviction &eviction) {
                    state->totals.freed += eviction.freed;
                    state->totals.evicted += eviction.evicted;
                    state->totals.skipped += eviction.skipped;
                    next();
                }));
        return;
    }
    case Kind::purge:
        return next();
    }
}

void FreeUpPlan::runPurge(std::shared_ptr<RunState> state)
{
    const auto purge =
        std::find_if(m_steps.cbegin(), m_steps.cend(), [](const Step &step) { return step.kind == Kind::purge; });
    // An unticked purge ends the run here and leaves what the earlier steps moved in the Trash.
    if (purge == m_steps.cend() || !purge->selected || !m_host)
        return finishRun(state);
    setCurrent(Lang::pick("清空废纸篓里Pemmo放的文件", "Emptying Pemmo's items from the Trash"));
    // Only the records this plan knew of and the ones this run wrote: a
    // clean-up that finished elsewhere meanwhile keeps its Trash items.
    QList<QUuid> fresh = state->newRecords;
    // Records are collected in the order their steps finished; sorting gives them a fixed order
    // after the plan's earlier ones.
    std::sort(fresh.begin(), fresh.end());
    QList<QUuid> wanted;
    // Earlier records A and B with new ones B and C give A, B, C, so no record is purged twice.
    for (const QUuid &id : purge->records + fresh)
        if (!wanted.contains(id))
            wanted << id;
    // Copied so that the worker does not reach through the plan to get at the host.
    FreeUpHost *host = m_host;
    QtConcurrent::run([host] {
        return host->recordIDsInTrash();
    }).then(qApp, ifAlive(this, [this, state, wanted](const QSet<QUuid> &inTrash) {
                // Looks in the Trash again because it may have changed since the plan was made;
                // records with nothing left there are dropped, and the order of `wanted` is kept.
                for (const QUuid &id : wanted)
                    if (inTrash.contains(id))
                        state->toPurge << id;
                purgeNext(state);
            }));
}

// Empties one record at a time. The id leaves the list before its purge starts, so each round
// shortens the list and the chain ends. A record that frees nothing adds 0 and the next one
// follows.
void FreeUpPlan::purgeNext(std::shared_ptr<RunState> state)
{
    if (state->toPurge.isEmpty())
        return finishRun(state);
    const QUuid id = state->toPurge.takeFirst();
    m_host->purgeTrashed(id).then(qApp, ifAlive(this, [this, state](qint64 bytes) {
                                      state->totals.deleted += bytes;
                                      purgeNext(state);
                                  }));
}

// Every path of a run that completes ends here, even when nothing was ticked, so the journal gets
// an entry in that case too.
void FreeUpPlan::finishRun(std::shared_ptr<RunState> state)
{
    if (m_host)
        m_host->refreshStatus();
    const QString text = sentence(state->totals);
    // The result is set before `running` is cleared. The plan is locked by either one, so there is
    // no moment between them in which a tick or a second run would be accepted.
    setResult(text);
    JournalEntry::record(Lang::pick("按方案腾空间", "Freed up space by plan"), QStringLiteral("list.bullet.clipboard"),
                         text, QStringLiteral("journal"), Clock::shared().now());
    setRunning(false);
    setCurrent(std::nullopt);
    emit stepsChanged(); // the rows are locked now
    // Finished last, so whoever waits on the future finds the result set and the plan no longer
    // running.
    state->promise.finish();
}

void FreeUpPlan::setRunning(bool on)
{
    if (m_running == on)
        return;
    m_running = on;
    emit runningChanged();
    // Rows depend on the running state through `checkable`, so they have to be read again as well.
    emit stepsChanged();
}

void FreeUpPlan::setCurrent(const std::optional<QString> &current)
{
    if (m_current == current)
        return;
    m_current = current;
    emit currentChanged();
}

// This signal serves both `result` and `finished`. It does not refresh the rows, which is left to
// the caller.
void FreeUpPlan::setResult(const std::optional<QString> &result)
{
    if (m_result == result)
        return;
    m_result = result;
    emit resultChanged();
}

#include "moc_FreeUpPlan.cpp"
