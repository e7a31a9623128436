/*
 * Holds the last receipt scan as four ready-made row lists and carries out the removal of one
 * product. A scan runs on the model's own pool and returns to the GUI thread, where apply() swaps
 * in the groups and rebuilds the rows, unless a newer scan was started meanwhile. A removal goes
 * through three steps in a fixed order: read the launch job labels, delete the leftover files,
 * then run one administrator line that stops the jobs and forgets the receipts. Its exits share
 * one closure, which starts a new scan and takes the group out of the working set.
 */
#include "apps/PackagesModel.h"

#include "foundation/AdminShell.h"
#include "foundation/Clock.h"
#include "foundation/CommandRunner.h"
#include "foundation/DeleteMode.h"
#include "foundation/DeletionEngine.h"
#include "foundation/IfAlive.h"
#include "foundation/JournalEntry.h"
#include "foundation/Lang.h"
#include "foundation/PropertyList.h"
#include "platform/processes/ToolPaths.h"
#include "platform/system/SystemLocations.h"
#include "platform/volumes/MountedVolumes.h"

#include <QLocale>
#include <QPointer>
#include <QPromise>
#include <QTimeZone>
#include <QUrl>
#include <QtConcurrent>
#include <algorithm>

namespace {

const QString kPkgutil = QStringLiteral("/usr/sbin/pkgutil");

// The day is taken in local time: 20:00 UTC on March 5, 2024 shows as "Mar 6, 2024" and
// "2024年3月6日" at UTC+8. Both locales are fixed, so the system's own settings don't change the
// text.
QString dateText(const QDateTime &when, bool english)
{
    const QDate day = when.toLocalTime().date();
    return english ? QLocale(QLocale::English, QLocale::UnitedStates).toString(day, QStringLiteral("MMM d, yyyy"))
                   : QLocale(QLocale::Chinese, QLocale::China).toString(day, QStringLiteral("yyyy年M月d日"));
}

// A plain path is written as it is; anything else as one quoted shell word.
QString shellPath(const QString &path)
{
    // An empty path is tested apart because all_of is true for an empty range, and an unquoted
    // empty word would vanish from the line. The limit of 128 is needed because isLetterOrNumber()
    // accepts letters of other scripts too. "/usr/sbin/pkgutil" stays as it is; "/opt/my
    // tools/pkgutil" is quoted.
    const bool plain = !path.isEmpty() && std::all_of(path.begin(), path.end(), [](QChar c) {
        return (c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('/') || c == QLatin1Char('.')
               || c == QLatin1Char('_') || c == QLatin1Char('-');
    });
    return plain ? path : AdminShell::quote(path);
}

// The identifiers among `ids` that the package utility no longer knows.
QStringList forgotten(const QStringList &ids)
{
    // Starts one process per identifier and waits for it, so this belongs on a worker thread.
    QStringList gone;
    for (const QString &id : ids) {
        const ProcessOutput info = CommandRunner::run(kPkgutil, {QStringLiteral("--pkg-info-plist"), id},
                                                      PackageScanner::infoTimeout, PackageScanner::listLimit);
        if (!info.launched || info.timedOut)
            continue; // cannot tell: not claimed as gone
        // A known receipt is printed as a property list with a dictionary at the top. Output that
        // doesn't parse to one counts as gone; the exit status is not consulted.
        if (PropertyList::fromData(info.out.toUtf8()).typeId() != QMetaType::QVariantMap)
            gone.append(id);
    }
    return gone;
}

// What the worker hands to the GUI thread after the administrator line: how the line ended, and
// the receipts confirmed gone. The list is empty when the line did not succeed.
struct AdminOutcome
{
    AdminShell::Result result;
    QStringList gone;
};

} // namespace

PackagesModel::PackagesModel(QObject *parent)
    : QObject(parent)
    , m_scan(&PackageScanner::scan)
{
    // Two jobs can run side by side, so a scan need not hold up a removal that reads labels or
    // checks receipts. A third job waits its turn.
    m_pool.setMaxThreadCount(2);
}

PackagesModel::~PackagesModel()
{
    // Blocks until the pool's jobs have ended, so destroying the model during a scan can take as
    // long as the rest of that scan.
    m_pool.waitForDone();
}

QStringList PackagesModel::workingList() const
{
    // A QSet has no stable order; sorting gives the view the same list for the same set.
    QStringList ids(m_working.begin(), m_working.end());
    ids.sort();
    return ids;
}

void PackagesModel::load()
{
    if (!m_loading) {
        m_loading = true;
        emit loadingChanged();
    }
    // Only the newest scan may be applied. With two quick calls the scans get numbers 1 and 2;
    // when the first returns, m_generation is 2, so its result is dropped and the loading flag
    // stays up until the second arrives.
    const int generation = ++m_generation;
    QPointer<PackagesModel> self(this);
    // The worker gets a copy, since setScan() may replace m_scan on the GUI thread while the scan
    // runs.
    const Scan scan = m_scan;
    QtConcurrent::run(&m_pool, [scan] {
        return scan();
    }).then(qApp, ifAlive(this, [self, generation](const PackageScanner::Result &result) {
                if (self && generation == self->m_generation)
                    self->apply(result);
            }));
}

void PackagesModel::apply(const PackageScanner::Result &result)
{
    // The groups must be stored before the rows are made, as rowsWhere() reads m_groups. The one
    // signal for all lists comes after the last of them is filled, so a view never reads a mix of
    // two scans.
    m_groups = result.groups;
    m_failure = result.failure;
    // The four tests don't overlap. Leftover files decide between the first two lists and the
    // record-only one, while an installed group goes to the last list whether it has leftovers or
    // not.
    m_leftoverRows = rowsWhere(
        [](const PackageGroup &g) { return g.status == PackageGroup::Status::leftover && !g.leftovers.isEmpty(); });
    m_driverRows = rowsWhere(
        [](const PackageGroup &g) { return g.status == PackageGroup::Status::noApp && !g.leftovers.isEmpty(); });
    m_recordOnlyRows = rowsWhere(
        [](const PackageGroup &g) { return g.status != PackageGroup::Status::installed && g.leftovers.isEmpty(); });
    m_installedRows = rowsWhere([](const PackageGroup &g) { return g.status == PackageGroup::Status::installed; });
    emit groupsChanged();
    // Lowered after groupsChanged, so whoever reacts to the end of loading already finds the new
    // rows. A direct call without load() emits nothing here.
    if (m_loading) {
        m_loading = false;
        emit loadingChanged();
    }
    // Raised by the first result, even one that carries a failure, and not lowered again. The undo
    // handler of m_records rescans only once this is set.
    if (!m_loaded) {
        m_loaded = true;
        emit loadedChanged();
    }
}

void PackagesModel::finishWork(const QString &id)
{
    // QSet::remove() is false for an identifier that isn't there, so finishing the same group
    // twice signals once.
    if (m_working.remove(id))
        emit workingChanged();
}

QString PackagesModel::hostNote() const
{
    return hostManaged() ? PackageScanner::hostNote() : QString();
}

bool PackagesModel::hostManaged() const
{
    return PackageScanner::managedByPackageManager();
}

bool PackagesModel::deletesPermanently() const
{
    return DeleteMode::current() == DeleteMode::permanent;
}

void PackagesModel::remove(const QString &id)
{
    // An identifier that is unknown or already being worked on is ignored without a message. The
    // busy test is made here, not in the overload that takes a group.
    const auto it = std::find_if(m_groups.cbegin(), m_groups.cend(), [&](const PackageGroup &g) { return g.id == id; });
    if (it != m_groups.cend() && !m_working.contains(id))
        remove(*it);
}

QFuture<void> PackagesModel::remove(const PackageGroup &group)
{
    // The package manager's packages are its own to remove, with their files.
    if (hostManaged()) {
        Toast toast;
        toast.title = Lang::pick(QStringLiteral("「%1」要用软件包管理器卸载"),
                                 QStringLiteral("“%1” is removed by the package manager"))
                          .arg(group.name);
        toast.detail = PackageScanner::hostNote();
        toast.symbol = QStringLiteral("info.circle.fill");
        emit feedback(Feedback::toastMessage(toast));
        // Nothing was marked busy and no scan is needed, so the caller gets a future that has
        // already ended.
        return QtFuture::makeReadyFuture();
    }
    // Marked before any work is queued, so a second request by identifier is refused from this
    // moment on.
    m_working.insert(group.id);
    emit workingChanged();

    // QPromise can only be moved, while the closures below are copied from step to step, so they
    // share one. If they are all dropped before finish runs, destroying the promise cancels the
    // future and nobody waits on it forever.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> done = promise->future();
    QPointer<PackagesModel> self(this);

    // The end of every road: scan again, then the group is no longer busy.
    const auto finish = [self, promise, id = group.id] {
        if (self) {
            // load() raises the loading flag before the group leaves the working set, so the page
            // has no moment in which the old row looks idle with nothing going on. The promise is
            // finished even when the model is gone.
            self->load();
            self->finishWork(id);
        }
        promise->finish();
    };

    // Stops the jobs and forgets the receipts in one line, then asks the
    // package utility which receipts are really gone: the line succeeds
    // whenever it was authorised, whatever its commands did.
    const auto forget = [self, group, finish](const QList<std::pair<QString, bool>> &jobs) {
        // With the model gone before this point, no administrator prompt appears and the receipts
        // stay.
        if (!self)
            return finish();
        QStringList ids;
        for (const PackageReceipt &r : group.packages)
            ids.append(r.pkgID);
        const QString line = adminLine(jobs, ids, platform::currentUserId(), platform::toolPath(kPkgutil));
        const QString reason =
            Lang::pick("停掉后台服务并清掉安装记录", "To stop background services and clear install records");
        // The follow-up runs on the pool because forgotten() waits for a process per receipt,
        // which would freeze the window.
        AdminShell::run(line, 0, reason)
            .then(&self->m_pool,
                  [ids](const AdminShell::Result &result) {
                      AdminOutcome outcome{result, {}};
                      // Without a successful line there is nothing to verify: the list stays empty
                      // and no journal entry is written below.
                      if (result.ok())
                          outcome.gone = forgotten(ids);
                      return outcome;
                  })
            // To the application object: the record of what was cleared is kept
            // even when the page is gone; the page itself is checked inside.
            .then(qApp, [self, group, finish](const AdminOutcome &outcome) {
                // A group that had files was already reported by the deletion step, so only a
                // record-only group gets a message here.
                if (group.leftovers.isEmpty()) {
                    Toast toast;
                    const bool ok = outcome.result.ok();
                    // One confirmed receipt is enough for the success text. If one of three is
                    // gone, the message says cleared and the journal names just that one.
                    const bool cleared = !outcome.gone.isEmpty();
                    toast.compose(
                        [ok, cleared, name = group.name, result = outcome.result]() -> std::pair<QString, QString> {
                            // A declined prompt is the user's own choice and gets the title alone;
                            // other failures add their explanation.
                            if (!ok)
                                return {Lang::pick("已取消", "Cancelled"), result.status != AdminShell::Status::declined
                                                                               ? AdminShell::failureText(result)
                                                                               : QString()};
                            if (cleared)
                                return {Lang::pick("已清掉 " + name + " 的安装记录",
                                                   "Cleared " + name + "'s install record"),
                                        {}};
                            return {Lang::pick("没能清掉 " + name + " 的安装记录",
                                               "Couldn't clear " + name + "'s install record"),
                                    {}};
                        });
                    if (!ok)
                        toast.symbol = QStringLiteral("xmark.circle");
                    else if (cleared)
                        toast.symbol = QStringLiteral("checkmark.circle.fill");
                    else
                        toast.symbol = QStringLiteral("exclamationmark.triangle");
                    if (self)
                        emit self->feedback(Feedback::toastMessage(toast));
                }
                if (!outcome.gone.isEmpty())
                    JournalEntry::record(
                        Lang::pick("清除了 " + group.name + " 的安装记录", "Cleared install record of " + group.name),
                        QStringLiteral("shippingbox"), outcome.gone.join(QLatin1Char('\n')), QStringLiteral("packages"),
                        Clock::shared().now());
                finish();
            });
    };

    const QList<PackageGroup::Leftover> leftovers = group.leftovers;
    // The labels have to be read before anything is deleted: they are stored in property lists
    // that are themselves among the leftovers. The reading is file work, hence the pool.
    QtConcurrent::run(&m_pool, [leftovers] {
        return launchJobs(leftovers);
    }).then(qApp, ifAlive(this, [self, group, forget, finish](const QList<std::pair<QString, bool>> &jobs) {
                if (!self)
                    return finish();
                // A record-only group has no files to delete, and its job list is empty too, since
                // jobs are found through leftovers.
                if (group.leftovers.isEmpty())
                    return forget(jobs);
                DeletionEngine::RunRequest request;
                for (const PackageGroup::Leftover &leftover : group.leftovers) {
                    FileItem item;
                    item.url = platform::systemLocation(leftover.path);
                    item.snapshot = leftover.snapshot;
                    // Deleted for good, a leftover folder must hold nothing
                    // changed since the scan measured it.
                    item.scannedAt = leftover.scannedAt;
                    item.size = leftover.size;
                    item.kind = ItemKind::appSupport;
                    item.selected = true;
                    request.items.append(item);
                }
                // Read when the deletion starts, so a setting changed after the scan is honoured.
                request.mode = DeleteMode::current();
                request.recordTitle =
                    Lang::pick("清除 " + group.name + " 的安装残留", "Remove " + group.name + " leftovers");
                request.retryAsAdministrator = true;
                request.returnPermissionFailures = false;
                // The model is the context, so the result is handled on its thread, where its
                // records and signals may be used.
                DeletionEngine::run(request).result().then(
                    self.data(), [self, jobs, forget, finish](const RemoveResult &result) {
                        if (self) {
                            // Remembering the record lets a later undo of this removal trigger a
                            // fresh scan.
                            self->m_records.add(result.recordID);
                            emit self->feedback(Feedback::cleanup(result, Lang::pick("已清除", "Removed")));
                        }
                        // A leftover still there keeps its jobs and receipts, so the
                        // product stays listed and can be tried again.
                        if (!result.failed.isEmpty())
                            return finish();
                        forget(jobs);
                    });
            }));
    return done;
}

QString PackagesModel::adminLine(const QList<std::pair<QString, bool>> &jobs, const QStringList &pkgIDs, uint uid,
                                 const QString &pkgutil)
{
    // The commands are joined with semicolons, so each runs whatever the one before it returned,
    // and jobs are stopped before receipts are forgotten. With uid 501, a job that is not a system
    // one is addressed as gui/501/ followed by its quoted label; a system job as system/ and the
    // label.
    QStringList commands;
    for (const auto &[label, system] : jobs) {
        // Labels come from files on disk, so they are quoted: a space or semicolon inside one must
        // stay part of a single word. The same goes for the identifiers below.
        commands.append(system ? QStringLiteral("/bin/launchctl bootout system/") + AdminShell::quote(label)
                                     + QStringLiteral(" 2>/dev/null")
                               : QStringLiteral("/bin/launchctl bootout gui/") + QString::number(uid) + QLatin1Char('/')
                                     + AdminShell::quote(label) + QStringLiteral(" 2>/dev/null"));
    }
    for (const QString &id : pkgIDs)
        commands.append(shellPath(pkgutil) + QStringLiteral(" --forget ") + AdminShell::quote(id)
                        + QStringLiteral(" >/dev/null 2>&1"));
    // Gives the line exit status 0 even when the last command failed, for instance on a receipt
    // already forgotten. With both lists empty it is the whole line.
    commands.append(QStringLiteral("true"));
    return commands.join(QStringLiteral("; "));
}

QList<std::pair<QString, bool>> PackagesModel::launchJobs(const QList<PackageGroup::Leftover> &leftovers)
{
    QList<std::pair<QString, bool>> jobs;
    for (const PackageGroup::Leftover &leftover : leftovers) {
        const QString &path = leftover.path;
        // Both conditions must hold: a property list elsewhere is no launch job, and other files
        // in these folders have no label to read.
        if (!path.endsWith(QLatin1String(".plist"))
            || !(path.contains(QLatin1String("/LaunchDaemons/")) || path.contains(QLatin1String("/LaunchAgents/"))))
            continue;
        const QVariant label =
            PropertyList::readFile(platform::systemLocation(path)).toMap().value(QStringLiteral("Label"));
        // A file that can't be read or holds no dictionary gives an empty map and so no string
        // label. It is skipped here but is still deleted with the other leftovers.
        if (label.typeId() != QMetaType::QString)
            continue;
        // Only daemons under /Library/LaunchDaemons/ belong to the system domain. An agent in
        // /Library/LaunchAgents/ gets false, because agents run in a user's session and are
        // stopped there.
        jobs.append({label.toString(), path.startsWith(QLatin1String("/Library/LaunchDaemons/"))});
    }
    return jobs;
}

QString PackagesModel::symbolFor(const QString &path)
{
    // The first match wins, so folder tests decide before later endings: an .app inside
    // /Extensions/ gets "cpu", not "app".
    if (path.contains(QLatin1String("/LaunchDaemons/")) || path.contains(QLatin1String("/LaunchAgents/")))
        return QStringLiteral("bolt");
    if (path.contains(QLatin1String("/PrivilegedHelperTools/")))
        return QStringLiteral("lock");
    if (path.endsWith(QLatin1String(".kext")) || path.contains(QLatin1String("/Extensions/")))
        return QStringLiteral("cpu");
    if (path.contains(QLatin1String("/Audio/")))
        return QStringLiteral("speaker.wave.2");
    if (path.endsWith(QLatin1String(".app")))
        return QStringLiteral("app");
    return QStringLiteral("folder");
}

QVariantMap PackagesModel::row(const PackageGroup &group)
{
    std::optional<QDateTime> latest;
    QStringList packages;
    QStringList ids;
    for (const PackageReceipt &r : group.packages) {
        // Keeps the newest install date and passes over receipts without one. If no receipt has a
        // date, both date texts in the row are empty.
        if (r.installed && (!latest || *r.installed > *latest))
            latest = r.installed;
        packages.append(r.version.isEmpty() ? r.pkgID : r.pkgID + QLatin1Char(' ') + r.version);
        ids.append(r.pkgID);
    }
    QVariantList leftovers;
    for (const PackageGroup::Leftover &l : group.leftovers) {
        // The path is shown as the scan gave it, while the URL goes through systemLocation() like
        // the paths handed to deletion.
        leftovers.append(QVariantMap{
            {QStringLiteral("path"), l.path},
            {QStringLiteral("size"), l.size},
            {QStringLiteral("symbol"), symbolFor(l.path)},
            {QStringLiteral("url"), QUrl::fromLocalFile(platform::systemLocation(l.path))},
        });
    }
    // Indexed by the numeric value of PackageGroup::Status, so the order must match the enum. A
    // reordered enum would mislabel rows, and a value added to it would read past the end.
    static const char *const statuses[] = {"leftover", "noApp", "installed"};
    return {
        {QStringLiteral("id"), group.id},
        {QStringLiteral("name"), group.name},
        {QStringLiteral("status"), QString::fromLatin1(statuses[static_cast<int>(group.status)])},
        {QStringLiteral("count"), group.leftovers.size()},
        {QStringLiteral("size"), group.totalSize()},
        {QStringLiteral("installedEn"), latest ? dateText(*latest, true) : QString()},
        {QStringLiteral("installedZh"), latest ? dateText(*latest, false) : QString()},
        {QStringLiteral("receipts"), group.packages.size()},
        {QStringLiteral("packagesText"), packages.join(QStringLiteral(", "))},
        {QStringLiteral("ids"), ids.join(QStringLiteral(", "))},
        {QStringLiteral("leftovers"), leftovers},
    };
}

QVariantList PackagesModel::rowsWhere(const std::function<bool(const PackageGroup &)> &keep) const
{
    QVariantList rows;
    // Rows are made only for groups that pass the test, and they keep the order of m_groups.
    for (const PackageGroup &g : m_groups) {
        if (keep(g))
            rows.append(row(g));
    }
    return rows;
}

QVariantList PackagesModel::leftoverRows() const
{
    return m_leftoverRows;
}

QVariantList PackagesModel::driverRows() const
{
    return m_driverRows;
}

QVariantList PackagesModel::recordOnlyRows() const
{
    return m_recordOnlyRows;
}

QVariantList PackagesModel::installedRows() const
{
    return m_installedRows;
}

#include "moc_PackagesModel.cpp"
