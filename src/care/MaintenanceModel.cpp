/*
 * Backs a page that runs maintenance jobs, checks whether AI services answer and measures network
 * speed. A job goes from run() through an administrator shell or a plain command to finish(),
 * which stores the outcome, writes a journal note and signals the page. Slow work happens
 * elsewhere and comes back through whenDone() on this object's thread, so the state needs no lock.
 * The page's lists are built afresh at each read from the job table, the running set, the outcomes
 * and the reachability results.
 */
#include "care/MaintenanceModel.h"

#include "care/CareSettings.h"
#include "care/Maintenance.h"
#include "foundation/AdminShell.h"
#include "foundation/Clock.h"
#include "foundation/CommandRunner.h"
#include "foundation/CoreSettings.h"
#include "foundation/FS.h"
#include "foundation/JournalEntry.h"
#include "foundation/Lang.h"
#include "platform/processes/ToolPaths.h"
#include "platform/system/MaintenanceCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent>

namespace {

// Empty when the platform has no command for this job; the lookup goes by the job's id and the
// current home folder.
std::optional<platform::MaintenanceCommand> commandOf(const Maintenance::Job &job)
{
    return platform::maintenanceCommand(QString::fromLatin1(job.id), platform::HostPlaces::forHome(FS::home()));
}

bool available(const Maintenance::Job &job)
{
    const std::optional<platform::MaintenanceCommand> command = commandOf(job);
    if (!command)
        return false;
    // A known command is not enough: its tool has to exist on this machine as an executable file.
    // This is looked up at every call, so a tool that appears or vanishes shows at the next read
    // of the list.
    const QFileInfo tool(platform::toolPath(command->tool));
    return tool.isFile() && tool.isExecutable();
}

QString title(const Maintenance::Job &job)
{
    return Lang::pick(QString::fromUtf8(job.titleZh), QString::fromUtf8(job.titleEn));
}

// What a failed run says: the tool's own words come in its language, so a
// line in the page's language leads them.
QString failureMessage(const ProcessOutput &output)
{
    const QString text = output.failureText();
    // The lead line is added only for a tool that ran to its end and wrote to its error output. In
    // the other cases the text is passed on as it is.
    if (!output.launched || output.timedOut || output.err.trimmed().isEmpty())
        return text;
    return Lang::pick("没有完成：", "Didn't finish: ") + text;
}

// Calls `done` with the future's result on the context's thread. The watcher is a child of the
// context and the connection is bound to it, so if the context is destroyed first, `done` is not
// called.
template<typename T, typename F>
void whenDone(QObject *context, QFuture<T> future, F done)
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcher<T>::finished, context, [watcher, done] {
        watcher->deleteLater();
        done(watcher->result());
    });
    // Set after connecting, so that a future which has already finished still reports to the
    // handler.
    watcher->setFuture(future);
}

} // namespace

MaintenanceModel::MaintenanceModel(QObject *parent)
    : QObject(parent)
{
    // The results stay in m_reachability; services() reads them again whenever this signal reaches
    // the page.
    connect(&m_reachability, &AIReachability::resultsChanged, this, &MaintenanceModel::servicesChanged);
    CoreSettings::networkFeatures.onChanged(this, [this] { emit networkFeaturesChanged(); });
    // The result's line is made in the language of the moment.
    CoreSettings::language.onChanged(this, [this] { emit speedTestChanged(); });
}

bool MaintenanceModel::networkFeatures() const
{
    return CoreSettings::networkFeatures.get();
}

QVariantList MaintenanceModel::jobs() const
{
    QVariantList list;
    for (const Maintenance::Job &job : Maintenance::jobs()) {
        const QString id = QString::fromLatin1(job.id);
        // A job that has not finished a run yet yields two empty strings. During a repeat run the
        // earlier outcome is still here, next to "running" true.
        const auto outcome = m_outcomes.value(id);
        list.append(QVariantMap{
            {QStringLiteral("id"), id},
            {QStringLiteral("title"), title(job)},
            {QStringLiteral("detail"), Lang::pick(QString::fromUtf8(job.detailZh), QString::fromUtf8(job.detailEn))},
            {QStringLiteral("symbol"), QString::fromLatin1(job.symbol)},
            {QStringLiteral("admin"), job.admin},
            {QStringLiteral("available"), available(job)},
            {QStringLiteral("running"), m_running.contains(id)},
            {QStringLiteral("outcome"), outcome.first},
            {QStringLiteral("message"), outcome.second},
        });
    }
    return list;
}

void MaintenanceModel::run(const QString &id)
{
    const Maintenance::Job *job = Maintenance::job(id);
    // Refuses an unknown job, a second run of the same job, and one without a usable tool, which
    // also means the command fetched next is there to dereference. Different jobs may run side by
    // side.
    if (!job || m_running.contains(id) || !available(*job))
        return;
    const std::optional<platform::MaintenanceCommand> command = commandOf(*job);
    m_running.insert(id);
    emit jobsChanged();
    if (job->admin) {
        // A constant line: the tool's path and fixed words, each quoted.
        QStringList words{AdminShell::quote(platform::toolPath(command->tool))};
        // The words are joined into one shell line, so each is quoted by itself; an argument with
        // a space in it would otherwise fall apart into two.
        for (const QString &argument : command->arguments)
            words << AdminShell::quote(argument);
        // Cancelling the password prompt is told apart from a failure, because finish() writes no
        // journal note for it.
        whenDone(this, AdminShell::run(words.join(QLatin1Char(' ')), 0, title(*job)),
                 [this, id](const AdminShell::Result &result) {
                     if (result.status == AdminShell::Status::declined)
                         finish(id, QStringLiteral("declined"), Lang::pick("已取消", "Cancelled"));
                     else if (result.ok())
                         finish(id, QStringLiteral("ok"), Lang::pick("已完成", "Done"));
                     else
                         finish(id, QStringLiteral("failed"), AdminShell::failureText(result));
                 });
        return;
    }
    // Some commands need a folder to exist before they start. Only the plain route makes it;
    // administrator jobs have returned above.
    if (!command->folderMadeFirst.isEmpty())
        QDir().mkpath(command->folderMadeFirst);
    whenDone(this, CommandRunner::runAsync(command->tool, command->arguments, Maintenance::timeLimit),
             [this, id](const ProcessOutput &output) {
                 if (Maintenance::succeeded(output))
                     finish(id, QStringLiteral("ok"), Lang::pick("已完成", "Done"));
                 else
                     finish(id, QStringLiteral("failed"), failureMessage(output));
             });
}

void MaintenanceModel::finish(const QString &id, const QString &outcome, const QString &message)
{
    // The state is complete before the signals go out, so a slot that reads jobs() at once sees
    // the job as ended with its new outcome.
    m_running.remove(id);
    m_outcomes.insert(id, {outcome, message});
    // A declined run did nothing, so it leaves no note.
    if (outcome != QLatin1String("declined")) {
        // Found for certain, since run() passes on only ids it has looked up itself. Title, symbol
        // and time are then captured by value on this thread, so the note bears the moment the job
        // ended, not the moment a pool thread got to it.
        const Maintenance::Job *job = Maintenance::job(id);
        // The journal reads and writes its file: not on this thread.
        QThreadPool::globalInstance()->start(
            [title = title(*job), symbol = QString::fromLatin1(job->symbol), message, now = Clock::shared().now()] {
                JournalEntry::record(title, symbol, message, QStringLiteral("maintenance"), now);
            });
    }
    emit jobsChanged();
    emit jobFinished(id);
}

void MaintenanceModel::checkServices()
{
    // The addresses are read from the settings at each check, so an edited list takes effect the
    // next time without a restart.
    m_reachability.check(CareSettings::aiServiceBases.get());
}

QVariantList MaintenanceModel::services() const
{
    using State = AIReachability::Result::State;
    QVariantList list;
    for (const AIReachability::Result &result : m_reachability.results()) {
        // The fixed English word is for the page's logic and does not change with the language;
        // the text chosen below is for display.
        const char *state = result.state == State::reachable     ? "reachable"
                            : result.state == State::unreachable ? "unreachable"
                            : result.state == State::skipped     ? "skipped"
                                                                 : "pending";
        QString text;
        if (result.state == State::reachable && result.latencyMs)
            text = QStringLiteral("%1 ms").arg(*result.latencyMs);
        else if (result.state == State::unreachable)
            text = Lang::pick("连不上", "Unreachable");
        else if (result.state == State::skipped)
            text = Lang::pick("未检测", "Not checked");
        else
            text = Lang::pick("检测中…", "Checking…");
        list.append(QVariantMap{{QStringLiteral("base"), result.base},
                                {QStringLiteral("state"), QString::fromLatin1(state)},
                                {QStringLiteral("text"), text}});
    }
    return list;
}

void MaintenanceModel::runSpeedTest()
{
    // One test at a time, since two at once would compete for the same connection and spoil each
    // other's figures. The setting is tested here as well, so a call from QML cannot get past it.
    if (m_speedTesting || !CoreSettings::networkFeatures.get())
        return;
    m_speedTesting = true;
    emit speedTestChanged();
    // SpeedCheck::run() holds its thread until the measurement ends, so it goes to the pool to
    // keep the page responsive.
    QFuture<std::optional<SpeedCheck::Reading>> test =
        QtConcurrent::run(QThreadPool::globalInstance(), [] { return SpeedCheck::run(); });
    whenDone(this, test, [this](const std::optional<SpeedCheck::Reading> &reading) {
        m_speedTesting = false;
        m_speedDone = true;
        // A failed test stores an empty reading, which replaces an earlier good one; with
        // m_speedDone set, speedResult() then explains the failure.
        m_speed = reading;
        emit speedTestChanged();
    });
}

QString MaintenanceModel::speedResult() const
{
    // Empty means no test has finished yet. While a repeat test runs, the previous result stays
    // readable.
    if (!m_speedDone)
        return {};
    if (!m_speed)
        return Lang::pick("没有得到测速结果：网络质量测试工具不可用或没有完成",
                          "No result: the network-quality tool is missing or did not finish");
    // One decimal below 10, none from there on: 9.46 becomes "9.5" and 94.6 becomes "95".
    const auto mbps = [](double value) { return QString::number(value, 'f', value < 10 ? 1 : 0); };
    QString line =
        Lang::pick(QStringLiteral("下载 %1 Mbps · 上传 %2 Mbps"), QStringLiteral("Download %1 Mbps · Upload %2 Mbps"))
            .arg(mbps(m_speed->download), mbps(m_speed->upload));
    // Latency and responsiveness are left out when they are not positive, so a missing figure does
    // not appear as "0 ms".
    if (m_speed->latency > 0)
        line += Lang::pick(QStringLiteral(" · 延迟 %1 ms"), QStringLiteral(" · Latency %1 ms"))
                    .arg(QString::number(m_speed->latency, 'f', 0));
    if (m_speed->rpm > 0)
        line += Lang::pick(QStringLiteral(" · 响应 %1 RPM"), QStringLiteral(" · Responsiveness %1 RPM"))
                    .arg(QString::number(m_speed->rpm, 'f', 0));
    return line;
}

#include "moc_MaintenanceModel.cpp"
