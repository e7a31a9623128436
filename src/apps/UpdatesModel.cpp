/*
 * Runs update checks over a list of applications and turns the answers into the report, rows and
 * texts the page reads. checkAll loads the list and passes it to check; check and retryFailed
 * raise m_task, call runChecks and hand the finished report to publish. runChecks starts the first
 * batch, and the answers handled in startNext start the rest until the last one completes the
 * promise. m_task must be raised before runChecks, which copies it to tell an older run from the
 * current one.
 */
#include "apps/UpdatesModel.h"

#include "apps/DesktopApps.h"
#include "foundation/CoreSettings.h"
#include "foundation/FinderOrder.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"
#include "platform/desktop/Workspace.h"
#include "platform/system/SystemLocations.h"

#include <QLocale>
#include <QPromise>
#include <QtConcurrent>
#include <algorithm>

using UpdateChecker::Outcome;
using UpdateChecker::Report;
using UpdateChecker::Update;

namespace {

// Answers arrive in the order the checks finish, so the list needs sorting before it is shown.
void sortUpdates(QList<Update> &updates)
{
    FinderOrder::sort(updates, [](const Update &update) { return update.app.name; });
}

void sortApps(QList<AppInfo> &apps)
{
    FinderOrder::sort(apps, [](const AppInfo &app) { return app.name; });
}

QList<AppInfo> withVersion(const QList<AppInfo> &apps)
{
    QList<AppInfo> kept;
    std::copy_if(apps.begin(), apps.end(), std::back_inserter(kept),
                 [](const AppInfo &app) { return !app.version.isEmpty(); });
    return kept;
}

// The mark for more is added only when names were cut off: with limit 8 and ellipsis on, ten names
// give eight and the mark, eight give just the eight.
QString joinedNames(const QList<AppInfo> &apps, int limit, bool ellipsis)
{
    QStringList names;
    for (const AppInfo &app : apps.mid(0, limit))
        names << app.name;
    QString text = names.join(QStringLiteral("、"));
    if (ellipsis && apps.size() > limit)
        text += QStringLiteral("…");
    return text;
}

} // namespace

// One running set of checks: the applications in order, the next one to
// start, how many finished, and the report being filled.
struct UpdatesModel::Run
{
    QList<AppInfo> apps;
    Checker checker;
    qsizetype next = 0;
    int finished = 0;
    // The value of m_task when the run began; progress is reported only while the two are equal.
    int task = 0;
    Report report;
    QPromise<Report> promise;
};

UpdatesModel::UpdatesModel(AppList appList, QObject *parent)
    : QObject(parent)
    , m_appList(std::move(appList))
    , m_checker(&UpdateChecker::check)
{
}

UpdatesModel::~UpdatesModel() = default;

void UpdatesModel::setChecking(bool value)
{
    if (m_checking == value)
        return;
    m_checking = value;
    emit checkingChanged();
}

void UpdatesModel::setProgress(int checked, int total)
{
    if (m_checked == checked && m_total == total)
        return;
    m_checked = checked;
    m_total = total;
    emit progressChanged();
}

void UpdatesModel::checkAll()
{
    if (m_checking)
        return;
    setChecking(true);
    setProgress(0, 0);
    // publish is public and ends the checking state, so a new check can begin while this list is
    // still loading; the number then no longer matches and the late answer is dropped.
    const int task = ++m_task;
    m_appList()
        .then(qApp, ifAlive(this,
                            [this, task](const QList<AppInfo> &apps) {
                                if (task != m_task)
                                    return;
                                // Handed straight to the check, which starts at once: no idle moment.
                                m_checking = false;
                                check(apps);
                            }))
        .onFailed(qApp, ifAlive(this, [this, task] {
                      if (task != m_task)
                          return;
                      // A list that can't be loaded counts as an empty one, so the page still gets
                      // a report. The flag is cleared directly because check would otherwise
                      // return at its guard.
                      m_checking = false;
                      check({});
                  }));
}

void UpdatesModel::check(const QList<AppInfo> &apps)
{
    if (m_checking)
        return;
    const QList<AppInfo> kept = withVersion(apps);
    setChecking(true);
    // The total counts the same applications runChecks keeps, so the counter can reach it.
    setProgress(0, int(kept.size()));
    const int task = ++m_task;
    runChecks(kept, m_checker).then(qApp, ifAlive(this, [this, task](const Report &report) {
                                        if (task == m_task)
                                            publish(report);
                                    }));
}

// Folds the new answers into a copy of the last report. If three failed and the retry finds one
// update, one current application and one failure, updates and upToDate each grow by one and
// failed shrinks to one.
void UpdatesModel::retryFailed()
{
    if (m_checking || !m_report || m_report->failed.isEmpty())
        return;
    const QList<AppInfo> failed = m_report->failed;
    setChecking(true);
    setProgress(0, int(failed.size()));
    const int task = ++m_task;
    runChecks(failed, m_checker).then(qApp, ifAlive(this, [this, task](const Report &fresh) {
                                          if (task != m_task || !m_report)
                                              return;
                                          Report merged = *m_report;
                                          merged.networkDisabled = fresh.networkDisabled;
                                          // With network features off nothing was checked, so the
                                          // old lists, counts and time stay and only the flag
                                          // changes.
                                          if (!fresh.networkDisabled) {
                                              merged.updates += fresh.updates;
                                              sortUpdates(merged.updates);
                                              merged.upToDate += fresh.upToDate;
                                              merged.unsupported += fresh.unsupported;
                                              // Replaced, not appended: the old failures are the
                                              // applications just retried, and those that failed
                                              // again would be listed twice.
                                              merged.failed = fresh.failed;
                                              merged.checkedAt = fresh.checkedAt;
                                          }
                                          publish(merged);
                                      }));
}

// The two early exits also answer through the promise, already finished, so callers treat them
// like a full run. The progress total is left to the caller.
QFuture<Report> UpdatesModel::runChecks(const QList<AppInfo> &apps, const Checker &checker)
{
    auto run = std::make_shared<Run>();
    run->checker = checker;
    run->task = m_task;
    run->report.checkedAt = QDateTime::currentDateTime();
    QFuture<Report> future = run->promise.future();
    run->promise.start();

    if (!CoreSettings::networkFeatures.get()) {
        // Switched off by the user: nothing leaves the machine.
        run->report.networkDisabled = true;
        run->promise.addResult(run->report);
        run->promise.finish();
        return future;
    }
    run->apps = withVersion(apps);
    if (run->apps.isEmpty()) {
        run->promise.addResult(run->report);
        run->promise.finish();
        return future;
    }
    // startNext moves next forward, so a short list ends the loop early: four applications start
    // four checks; eight start six and leave two for the answers to start.
    for (int i = 0; i < maxInFlight && run->next < run->apps.size(); ++i)
        startNext(run);
    return future;
}

// Answers are handled on the GUI thread, so the run's counters and lists need no lock. The
// continuation holds the shared pointer, which keeps the run alive after runChecks has returned.
void UpdatesModel::startNext(const std::shared_ptr<Run> &run)
{
    const AppInfo app = run->apps.at(run->next++);
    run->checker(app).then(qApp, ifAlive(this, [this, run, app](const Outcome &outcome) {
                               ++run->finished;
                               // An older run still fills its own report but must not move the
                               // counter of the current one.
                               if (run->task == m_task)
                                   setProgress(run->finished, m_total);
                               switch (outcome.kind) {
                               case Outcome::Kind::update:
                                   if (outcome.update)
                                       run->report.updates.append(*outcome.update);
                                   break;
                               case Outcome::Kind::upToDate:
                                   ++run->report.upToDate;
                                   break;
                               case Outcome::Kind::unsupported:
                                   run->report.unsupported.append(app);
                                   break;
                               case Outcome::Kind::failed:
                                   run->report.failed.append(app);
                                   break;
                               }
                               // Each answer starts at most one check, so the number running stays
                               // within the first batch.
                               if (run->next < run->apps.size()) {
                                   startNext(run);
                                   return;
                               }
                               // Everything is started, but some may still be running. With eight
                               // applications the first two answers start the seventh and eighth,
                               // the next five stop here, and the last completes the report.
                               if (run->finished < run->apps.size())
                                   return;
                               sortUpdates(run->report.updates);
                               sortApps(run->report.failed);
                               run->report.checkedAt = QDateTime::currentDateTime();
                               run->promise.addResult(run->report);
                               run->promise.finish();
                           }));
}

// The report and rows are stored before the signals, so a reader that responds to either one sees
// the new data.
void UpdatesModel::publish(const Report &report)
{
    m_report = report;
    m_updates = report.updates;
    emit reportChanged();
    setChecking(false);
}

void UpdatesModel::openUpdate(const QString &id)
{
    const auto found =
        std::find_if(m_updates.cbegin(), m_updates.cend(), [&](const Update &u) { return u.id() == id; });
    if (found == m_updates.cend())
        return;
    const Update &update = *found;
    // The choice follows the link, not the source: a store update without a link opens the
    // application itself, like one from a feed.
    const QUrl target = update.link ? *update.link : QUrl::fromLocalFile(platform::systemLocation(update.app.url));
    if (platform::Workspace::shared().openURL(target))
        return;
    Toast toast;
    toast.symbol = QStringLiteral("exclamationmark.triangle.fill");
    toast.compose([store = update.link.has_value(), name = update.app.name]() -> std::pair<QString, QString> {
        if (store)
            return {Lang::pick(QStringLiteral("打不开 App Store"), QStringLiteral("Couldn't open the App Store")),
                    Lang::pick(QStringLiteral("这台电脑上没有能打开 App Store 链接的程序。"),
                               QStringLiteral("Nothing on this computer can open App Store links."))};
        return {Lang::pick(QStringLiteral("打不开 ") + name, QStringLiteral("Couldn't open ") + name),
                Lang::pick(QStringLiteral("请在访达里打开它，用它自带的更新功能。"),
                           QStringLiteral("Open it from the Finder and use its own updater."))};
    });
    emit feedback(Feedback::toastMessage(toast));
}

// The "checked" entry counts only definite answers: two updates and five current applications give
// 7, however many failed or are unsupported. Without a report the map is empty.
QVariantMap UpdatesModel::reportSummary() const
{
    if (!m_report)
        return {};
    const Report &r = *m_report;
    return {
        {QStringLiteral("updates"), int(r.updates.size())},
        {QStringLiteral("checked"), int(r.updates.size()) + r.upToDate},
        {QStringLiteral("unsupported"), int(r.unsupported.size())},
        {QStringLiteral("failed"), int(r.failed.size())},
        {QStringLiteral("unsupportedNames"), joinedNames(r.unsupported, 12, false)},
        {QStringLiteral("failedNames"), joinedNames(r.failed, 8, true)},
        {QStringLiteral("checkedAt"), QLocale().toString(r.checkedAt.time(), QLocale::ShortFormat)},
        {QStringLiteral("networkDisabled"), r.networkDisabled},
    };
}

QVariantList UpdatesModel::updateRows() const
{
    QVariantList rows;
    for (const Update &update : m_updates) {
        rows.append(QVariantMap{
            {QStringLiteral("id"), update.id()},
            {QStringLiteral("name"), update.app.name},
            {QStringLiteral("path"), update.app.url},
            {QStringLiteral("installed"), update.app.version},
            {QStringLiteral("latest"), update.latest},
            {QStringLiteral("appStore"), update.source == Update::Source::appStore},
        });
    }
    return rows;
}

QString UpdatesModel::hostNote() const
{
    if (!DesktopApps::applies())
        return QString();
    return Lang::pick(
        "这里的应用由系统的软件包管理器安装和更新，请用它检查更新（例如 sudo apt upgrade、flatpak update）。",
        "Applications here are installed and updated by the system's package manager; check for "
        "updates with it (for example sudo apt upgrade, flatpak update).");
}

#include "moc_UpdatesModel.cpp"
