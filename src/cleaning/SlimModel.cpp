/*
 * Keeps the rebuildable caches found for each application and removes the ones that are selected.
 * An analysis takes the applications one at a time on a worker and stores each find, by the
 * application's url, back on the application's thread. thin() later quits that application,
 * deletes its selected items and drops what was really removed from the same table; a batch clean
 * is a chain of thin() calls. Changes are made on a copy of the results and published through
 * setResults(), whose signal also raises viewChanged. Backups are kept apart, as paths plus the
 * identities that a later restore or removal is held to.
 */
#include "cleaning/SlimModel.h"

#include "cleaning/OwnerChecks.h"
#include "cleaning/SlimBackups.h"
#include "foundation/AppQuit.h"
#include "foundation/DeleteMode.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/Format.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"
#include "foundation/RunningAppsMonitor.h"

#include <QFileInfo>
#include <QPointer>
#include <QPromise>
#include <QUrl>
#include <QtConcurrent>
#include <algorithm>
#include <memory>

SlimModel::SlimModel(QObject *parent)
    : QObject(parent)
    , m_analyzer(
          [](const AppInfo &app, const QList<AppInfo> &installed) { return SafeSlimmer::analyze(app, installed); })
{
    // cardsVariant() and actionInfo() compute their values on each read, so changes to what they
    // read are passed on as viewChanged. The backup list has its own backupsChanged and is not
    // among these.
    for (auto signal : {&SlimModel::resultsChanged, &SlimModel::expandedChanged, &SlimModel::workingChanged,
                        &SlimModel::batchRunningChanged})
        connect(this, signal, this, &SlimModel::viewChanged);
    setBackups(loadBackups());
    // A card tells whether its application runs.
    connect(&RunningAppsMonitor::shared(), &RunningAppsMonitor::changed, this, &SlimModel::viewChanged);
}

qint64 SlimModel::selectedBytes() const
{
    // Summed afresh on each call over all applications. Items of 300 and 200 bytes with only the
    // first selected give 300.
    qint64 sum = 0;
    for (const SafeSlimmer::Result &result : m_results)
        for (const FileItem &item : result.items)
            if (item.selected)
                sum += item.size;
    return sum;
}

QList<AppInfo> SlimModel::listedApps() const
{
    QList<AppInfo> apps;
    // The hash has no order of its own, so the order comes wholly from the sort below. Each key
    // must also be in m_apps, or value() would put an empty AppInfo into the list.
    for (auto it = m_results.cbegin(); it != m_results.cend(); ++it)
        apps << m_apps.value(it.key());
    // Equal totals keep the order of names, so the list does not shuffle.
    std::sort(apps.begin(), apps.end(), [this](const AppInfo &a, const AppInfo &b) {
        const qint64 ta = m_results.value(a.url).total();
        const qint64 tb = m_results.value(b.url).total();
        // Totals of 500 for B, 900 for C and 500 for A give the order C, A, B.
        if (ta != tb)
            return ta > tb;
        return a.name.localeAwareCompare(b.name) < 0;
    });
    return apps;
}

// --- Analysis ------------------------------------------------------------------

void SlimModel::requestAnalysis()
{
    // Only asks: the list of applications has to come in through analyze(), which does the work.
    if (!m_analyzing)
        emit analysisRequested();
}

void SlimModel::analyze(const QList<AppInfo> &apps)
{
    // A call during a run is ignored, so a single chain fills the results and m_lastAnalysis stays
    // the future of that run.
    if (m_analyzing)
        return;
    setAnalyzing(true);
    setProgress(0);
    setTotal(int(apps.size()));
    // The old results go at once, so an application whose caches have vanished since the last run
    // can't keep its card.
    setResults({});
    m_apps.clear();
    // The run outlives this call, so its promise is kept in m_analysisDone until analyzeNext()
    // meets an empty queue and finishes it. An empty list finishes it within this call.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    m_lastAnalysis = promise->future();
    m_analysisDone = promise;
    // The list goes in twice: the first copy is used up from the front, the second stays whole,
    // because the analyzer needs the installed applications to name the owners of a vendor's
    // shared folders.
    analyzeNext(apps, apps, ++m_generation);
}

void SlimModel::analyzeNext(QList<AppInfo> queue, QList<AppInfo> all, quint64 generation)
{
    // The system's own applications are not examined.
    while (!queue.isEmpty() && queue.first().bundleID.startsWith(QLatin1String("com.apple.")))
        queue.removeFirst();
    // Tested after the skip above, so a list that ends in system applications also finishes. Of
    // com.apple.Safari, com.applepie.Tool and com.apple.Mail only the second is examined, since
    // the prefix ends in a dot.
    if (queue.isEmpty()) {
        // The flags change before the promise finishes, so whoever waits on m_lastAnalysis finds
        // them already set.
        setAnalyzing(false);
        setAnalyzedOnce(true);
        if (m_analysisDone) {
            m_analysisDone->finish();
            m_analysisDone.reset();
        }
        return;
    }
    const AppInfo app = queue.takeFirst();
    QPointer<SlimModel> self(this);
    // One worker call at a time: the next application starts from the continuation, which runs on
    // qApp's thread, so the members are not touched from the worker.
    QtConcurrent::run(m_analyzer, app, all)
        .then(qApp, ifAlive(this, [self, app, queue, all, generation](const SafeSlimmer::Result &result) {
                  // A result that carries another run's number is dropped, and its chain ends
                  // here, because the next step is started further down.
                  if (!self || generation != self->m_generation)
                      return;
                  // An application with nothing to free gets no entry and so no card, but still
                  // counts as progress.
                  if (result.total() >= 1) {
                      QHash<QString, SafeSlimmer::Result> results = self->m_results;
                      results.insert(app.url, result);
                      // Stored before the results are published: listeners on this thread run
                      // inside setResults(), and listedApps() looks each key up in m_apps.
                      self->m_apps.insert(app.url, app);
                      self->setResults(results);
                  }
                  self->setProgress(self->m_progress + 1);
                  self->analyzeNext(queue, all, generation);
              }));
}

// --- Cleaning ------------------------------------------------------------------

QString SlimModel::slimTitle(const QString &name)
{
    return Lang::pick(QStringLiteral("瘦身 ") + name, QStringLiteral("Slim ") + name);
}

QString SlimModel::slimmedWording(const QString &name)
{
    return Lang::pick(QStringLiteral("「") + name + QStringLiteral("」已瘦身"),
                      QStringLiteral("Slimmed “") + name + QStringLiteral("”"));
}

QFuture<void> SlimModel::thin(const AppInfo &app)
{
    // Without results there is nothing to remove, so the application is not asked to quit either.
    if (!m_results.contains(app.url))
        return QtFuture::makeReadyFuture();
    setWorking(app.url);
    QPointer<SlimModel> self(this);
    const QString url = app.url;
    const QString name = app.name;
    return AppQuit::quit([app] { return RunningApps::instancesOf(app); }, AppQuit::Pace{.checks = quitChecks}, this)
        .then(qApp,
              ifAlive(this,
                      [self, url, name](bool quit) -> QFuture<void> {
                          if (!self)
                              return QtFuture::makeReadyFuture();
                          // The caches of an application that stays open are left alone. Its
                          // results and selection stay as they are, so the user can quit it and
                          // try again. The future still completes normally, which lets a batch go
                          // on.
                          if (!quit) {
                              self->setWorking(std::nullopt);
                              Toast toast;
                              toast.compose([name]() -> std::pair<QString, QString> {
                                  return {Lang::pick(QStringLiteral("「") + name + QStringLiteral("」没有退出，已跳过"),
                                                     QStringLiteral("“") + name
                                                         + QStringLiteral("” didn't quit — skipped")),
                                          Lang::pick("请先手动退出它再瘦身", "Quit it first, then try again")};
                              });
                              toast.symbol = QStringLiteral("exclamationmark.circle.fill");
                              emit self->feedback(Feedback::toastMessage(toast));
                              return QtFuture::makeReadyFuture();
                          }
                          DeletionEngine::RunRequest request;
                          // Read now and not before the quit, so a box ticked or cleared while the
                          // application was closing still counts. If the entry has gone meanwhile,
                          // value() gives an empty result and the request holds no items.
                          for (const FileItem &item : self->m_results.value(url).items)
                              if (item.selected)
                                  request.items << item;
                          request.mode = DeleteMode::current();
                          request.recordTitle = slimTitle(name);
                          request.retryAsAdministrator = false;
                          request.returnPermissionFailures = false;
                          return DeletionEngine::run(request).result().then(
                              self.data(), [self, url, name](const RemoveResult &result) {
                                  if (!self)
                                      return;
                                  // Cleared before the feedback goes out, so its listeners no
                                  // longer see this application as being worked on.
                                  self->setWorking(std::nullopt);
                                  emit self->feedback(Feedback::cleanup(result, slimmedWording(name)));
                                  QSet<QString> removed;
                                  // Both sides of the comparison below are normalized, so two
                                  // spellings of one path still match.
                                  for (const QString &path : result.removed)
                                      removed << FS::normalizePath(path);
                                  QHash<QString, SafeSlimmer::Result> results = self->m_results;
                                  const auto entry = results.find(url);
                                  // The table may have been replaced while the removal ran, for
                                  // instance by a new analysis. Then there is no entry to correct.
                                  if (entry == results.end())
                                      return;
                                  // Goes by what was removed, not by what was selected: with three
                                  // items selected and one failing, the card keeps the failed one
                                  // besides the unselected ones.
                                  entry->items.removeIf([&removed](const FileItem &item) {
                                      return removed.contains(FS::normalizePath(item.url));
                                  });
                                  // An entry without items would remain as an empty card and be
                                  // counted by actionInfo().
                                  if (entry->items.isEmpty())
                                      results.erase(entry);
                                  self->setResults(results);
                              });
                      }))
        .unwrap();
}

QFuture<void> SlimModel::cleanSelected(const QList<AppInfo> &apps)
{
    // Stays on for the whole chain, while thin() marks the single application at work. With an
    // empty list it goes on and off again within this call.
    setBatchRunning(true);
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> done = promise->future();
    // One application after the other, each looked up when its turn comes.
    auto step = std::make_shared<std::function<void(qsizetype)>>();
    // Each turn has to wait for an asynchronous thin(), so instead of a loop the function below
    // calls itself through `step` from the continuation.
    QPointer<SlimModel> self(this);
    *step = [self, apps, promise, step](qsizetype index) {
        if (!self) {
            promise->finish();
            return;
        }
        // Applications without results are passed over without a turn. With the list A, B, C and
        // results for A and C, index 1 moves on to 2.
        while (index < apps.size() && !self->m_results.contains(apps.at(index).url))
            ++index;
        if (index >= apps.size()) {
            self->setBatchRunning(false);
            // Must come before the step is cleared: clearing destroys the function that is
            // running, together with the promise it captured.
            promise->finish();
            *step = nullptr; // breaks the cycle of the step holding itself
            return;
        }
        // An application that did not quit also completes thin(), so one refusal doesn't end the
        // batch.
        self->thin(apps.at(index)).then(qApp, ifAlive(self.data(), [step, index] {
                                            if (*step)
                                                (*step)(index + 1);
                                        }));
    };
    (*step)(0);
    return done;
}

void SlimModel::startThin(const QString &appUrl)
{
    // Uses the AppInfo kept by the analysis; an url without results is ignored.
    if (m_results.contains(appUrl))
        thin(m_apps.value(appUrl));
}

void SlimModel::startCleanListed()
{
    // listedApps() is a snapshot, so the order is settled here by the totals at the start and does
    // not shift as cards shrink during the batch.
    cleanSelected(listedApps());
}

// --- Page writes ---------------------------------------------------------------

void SlimModel::toggleExpanded(const QString &appUrl)
{
    // remove() tells whether the url was there, so a failed removal means the card was closed and
    // has to be opened. A new analysis leaves this set alone, so a card that returns keeps its
    // state.
    if (!m_expanded.remove(appUrl))
        m_expanded.insert(appUrl);
    emit expandedChanged();
}

void SlimModel::setItemSelected(const QString &appUrl, const QString &itemId, bool selected)
{
    // find() on the non-const copy detaches it, so m_results stays untouched until setResults()
    // publishes the change.
    QHash<QString, SafeSlimmer::Result> results = m_results;
    const auto entry = results.find(appUrl);
    if (entry == results.end())
        return;
    const QUuid id = QUuid::fromString(itemId);
    // Stops at the first item that changes. Setting the state an item already has, or naming an
    // unknown id, sends no signal.
    for (FileItem &item : entry->items)
        if (item.id == id && item.selected != selected) {
            item.selected = selected;
            setResults(results);
            return;
        }
}

// Reads the delete mode when asked. thin() reads it again once the application has quit, so the
// text describes the mode at the time of the question.
QString SlimModel::confirmMessage() const
{
    // Items deleted for good cannot come back, so the undo sentence is left
    // out then.
    if (DeleteMode::current() == DeleteMode::permanent)
        return Lang::pick(
            "只删除可自动重建的缓存，App 本体不会被修改。正在运行的 App 会先退出。",
            "Only rebuildable caches are removed; apps are not modified. Running apps will be quit first.");
    return Lang::pick("只删除可自动重建的缓存，App 本体不会被修改。正在运行的 App 会先退出。清理后可在提示中一键撤销。",
                      "Only rebuildable caches are removed; apps are not modified. Running apps will be quit first. "
                      "You can undo afterwards.");
}

// --- Backups -------------------------------------------------------------------

QList<SlimBackups::Backup> SlimModel::loadBackups()
{
    return SlimBackups::list();
}

QFuture<void> SlimModel::restoreBackup(const QString &backup)
{
    QPointer<SlimModel> self(this);
    // A path that is not in the current listing goes on without an identity.
    // SlimBackups::restore() refuses it then, so the user gets a failure toast and nothing moves.
    const auto listed = m_backupIdentities.constFind(backup);
    const std::optional<FileSnapshot> identity =
        listed != m_backupIdentities.constEnd() ? std::optional<FileSnapshot>(*listed) : std::nullopt;
    return SlimBackups::restore(backup, identity, this).then(qApp, ifAlive(this, [self](const Toast &toast) {
                                                                 if (!self)
                                                                     return;
                                                                 emit self->feedback(Feedback::toastMessage(toast));
                                                                 // Listed again after a failure too, since the folder
                                                                 // may have changed since the last listing.
                                                                 self->setBackups(loadBackups());
                                                             }));
}

QFuture<void> SlimModel::deleteBackup(const QString &backup)
{
    // Only a listed backup has an identity to hold the move to, so any other path is left alone,
    // without a message.
    const auto listed = m_backupIdentities.constFind(backup);
    if (listed == m_backupIdentities.constEnd())
        return QtFuture::makeReadyFuture();
    QPointer<SlimModel> self(this);
    return SlimBackups::moveToTrash(backup, *listed).then(qApp, ifAlive(this, [self] {
                                                              // The move reports no failure, so the new listing is
                                                              // what shows whether the backup has gone.
                                                              if (self)
                                                                  self->setBackups(loadBackups());
                                                          }));
}

// --- For the page --------------------------------------------------------------

QVariantList SlimModel::cardsVariant() const
{
    QVariantList cards;
    RunningAppsMonitor &running = RunningAppsMonitor::shared();
    for (const AppInfo &app : listedApps()) {
        const QList<FileItem> &items = m_results.value(app.url).items;
        // The card's size text covers the selected items only: with items of 40 MB and 60 MB and
        // just the first selected, it shows 40 MB.
        qint64 selected = 0;
        QVariantList rows;
        for (const FileItem &item : items) {
            if (item.selected)
                selected += item.size;
            // The id goes out without braces and comes back through setItemSelected(), where
            // QUuid::fromString() accepts that form. The size becomes a double, JavaScript's
            // number type, which is exact up to 2^53 bytes.
            rows << QVariantMap{{QStringLiteral("id"), item.id.toString(QUuid::WithoutBraces)},
                                // The rows take a file URL.
                                {QStringLiteral("url"), QUrl::fromLocalFile(item.url)},
                                {QStringLiteral("size"), double(item.size)},
                                {QStringLiteral("note"), item.note.value_or(QString())},
                                {QStringLiteral("selected"), item.selected}};
        }
        // The monitor is asked by bundle identifier, so an application without one is shown as not
        // running. thin() looks for its instances all the same.
        const bool isRunning = !app.bundleID.isEmpty() && running.isRunning(app.bundleID);
        cards << QVariantMap{
            {QStringLiteral("url"), app.url},
            {QStringLiteral("name"), app.name},
            {QStringLiteral("running"), isRunning},
            {QStringLiteral("countText"),
             isRunning ? Lang::counted(items.size(), "%1 项缓存 · 运行中，清理时会先退出",
                                       "%1 cache · running, will quit first", "%1 caches · running, will quit first")
                       : Lang::counted(items.size(), "%1 项缓存", "%1 cache", "%1 caches")},
            {QStringLiteral("sizeText"), formatBytes(selected)},
            {QStringLiteral("expanded"), m_expanded.contains(app.url)},
            {QStringLiteral("items"), rows},
        };
    }
    return cards;
}

QVariantList SlimModel::backupsVariant() const
{
    QVariantList list;
    // completeBaseName() cuts only the last suffix, so "Tool 1.2.app" is named "Tool 1.2".
    for (const QString &backup : m_backups)
        list << QVariantMap{{QStringLiteral("path"), backup},
                            {QStringLiteral("name"), QFileInfo(backup).completeBaseName()},
                            {QStringLiteral("fileName"), QFileInfo(backup).fileName()}};
    return list;
}

QString SlimModel::actionInfo() const
{
    // Lang::counted() fills %1, which leaves %2 as the lowest marker for arg() to replace with the
    // size.
    return Lang::counted(m_results.size(), "%1 个 App · 可安全释放 %2", "%1 app · %2 reclaimable",
                         "%1 apps · %2 reclaimable")
        .arg(formatBytes(selectedBytes()));
}

// --- Setters -------------------------------------------------------------------

void SlimModel::setAnalyzing(bool on)
{
    // As in the setters below up to setAnalyzedOnce(), an unchanged value sends no signal, so
    // bindings are not evaluated again for nothing.
    if (m_analyzing == on)
        return;
    m_analyzing = on;
    emit analyzingChanged();
}

void SlimModel::setProgress(int value)
{
    if (m_progress == value)
        return;
    m_progress = value;
    emit progressChanged();
}

void SlimModel::setTotal(int value)
{
    if (m_total == value)
        return;
    m_total = value;
    emit totalChanged();
}

void SlimModel::setWorking(const std::optional<QString> &url)
{
    // nullopt stands for no application at work; the comparison covers that state as well.
    if (m_working == url)
        return;
    m_working = url;
    emit workingChanged();
}

void SlimModel::setBatchRunning(bool on)
{
    if (m_batchRunning == on)
        return;
    m_batchRunning = on;
    emit batchRunningChanged();
}

void SlimModel::setAnalyzedOnce(bool on)
{
    if (m_analyzedOnce == on)
        return;
    m_analyzedOnce = on;
    emit analyzedOnceChanged();
}

void SlimModel::setBackups(const QList<SlimBackups::Backup> &backups)
{
    QStringList paths;
    // Identities are renewed even when the paths turn out the same: a backup replaced under its
    // old name has a new identity, and a restore held to the old one would be refused.
    m_backupIdentities.clear();
    for (const SlimBackups::Backup &backup : backups) {
        paths << backup.path;
        m_backupIdentities.insert(backup.path, backup.identity);
    }
    // Only paths are compared, as backupsVariant() derives all it shows from them.
    if (m_backups == paths)
        return;
    m_backups = paths;
    emit backupsChanged();
}

void SlimModel::setResults(const QHash<QString, SafeSlimmer::Result> &results)
{
    // Every write announces itself, as the page binds rows into the results.
    m_results = results;
    emit resultsChanged();
}

#include "moc_SlimModel.cpp"
