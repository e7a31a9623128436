/*
 * Runs three checks side by side and reports them as one checkup. run() starts them all, and each
 * one ends in moduleEnded(), which counts down the open parts; the last one calls finish(), which
 * settles the dates, the signals and the caller's future. Cancelling only sets a flag and stops
 * the junk scan, so the countdown still has to reach zero before the checkup ends. The run number
 * ties each callback to the checkup that started it.
 */
#include "overview/CheckupModel.h"

#include "cleaning/CleaningPages.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/LaunchItem.h"
#include "security/SecurityModel.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QtConcurrent>

namespace {

const QString lastCheckupKey = QStringLiteral("lastCheckup");
const QString lastPerformanceKey = QStringLiteral("lastPerformanceCheck");

// Calls `done` on `context`'s thread once `future` has ended, however it ended.
template<typename T, typename F>
void whenDone(const QFuture<T> &future, QObject *context, F done)
{
    // The watcher belongs to `context`, so if that object goes first, `done` is never called. The
    // connection is made before setFuture() so that the end of an already finished future is not
    // missed.
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done] {
        done(watcher->future());
        watcher->deleteLater();
    });
    watcher->setFuture(future);
}

template<typename T>
T resultOr(const QFuture<T> &future, T fallback)
{
    // result() rethrows what the worker threw, and a future may end without a result. Both cases
    // give the fallback.
    try {
        if (!future.isCanceled() && future.resultCount() > 0)
            return future.result();
    } catch (...) {
    }
    return fallback;
}

} // namespace

size_t qHash(CheckModule module, size_t seed) noexcept
{
    // The cast picks Qt's hash for integers; passing `module` itself would call this function
    // again without end.
    return ::qHash(int(module), seed);
}

CheckupModel::CheckupModel(Modules modules, QObject *parent)
    : QObject(parent)
    , m_modules(std::move(modules))
    , m_lastRun(Defaults::shared().dateValue(lastCheckupKey))
    , m_lastPerformance(Defaults::shared().dateValue(lastPerformanceKey))
{
}

CheckupModel::~CheckupModel()
{
    // Ends the future of a checkup still under way, so that nobody waits on it for ever. Without a
    // running checkup there is no promise.
    if (m_promise)
        m_promise->finish();
}

CheckupModel &CheckupModel::shared()
{
    // Allocated once and never deleted, so its destructor does not run while the program exits.
    static CheckupModel *model = new CheckupModel({
        [] { return CleaningPages::shared().junk()->startScanFuture(); },
        [] { return SecurityModel::shared().scan(); },
        [] { return HeavyProcess::scan(); },
        [] { return QtConcurrent::run(&CheckupModel::countThirdPartyLoginItems); },
        [] { CleaningPages::shared().junk()->cancelScan(); },
    });
    return *model;
}

int CheckupModel::countThirdPartyLoginItems()
{
    const QList<LaunchItem> items = LaunchItem::scanAll();
    return int(std::count_if(items.begin(), items.end(), [](const LaunchItem &item) {
        return !item.isDisabled && !item.label.startsWith(QLatin1String("com.apple."));
    }));
}

QFuture<void> CheckupModel::run()
{
    if (m_running)
        return QtFuture::makeReadyFuture();
    const quint64 run = ++m_run;
    m_running = true;
    m_cancelled = false;
    m_finished.clear();
    // The performance part has two futures but counts once, so three parts are outstanding and not
    // four.
    m_inProgress = {CheckModule::clean, CheckModule::protection, CheckModule::performance};
    m_cancelledAt.reset();
    m_outstanding = 3;
    m_promise = std::make_shared<QPromise<void>>();
    m_promise->start();
    // Taken now because finish() moves m_promise away.
    QFuture<void> done = m_promise->future();
    emit runningChanged();
    emit modulesChanged();

    auto ended = [this, run](std::optional<CheckModule> module) { moduleEnded(run, module); };
    // A scan that fails or is cancelled still ends its part: no part reports
    // an error.
    whenDone(m_modules.cleanScan(), this, [ended](const QFuture<void> &) { ended(CheckModule::clean); });
    whenDone(m_modules.protectionScan(), this, [ended](const QFuture<void> &) { ended(CheckModule::protection); });
    // The sampling and the count overlap; the part waits for both.
    QFuture<QList<HeavyProcess>> heavy = m_modules.heavyScan();
    QFuture<int> count = m_modules.countLoginItems();
    whenDone(heavy, this, [this, run, count, ended](const QFuture<QList<HeavyProcess>> &sampled) {
        const QList<HeavyProcess> processes = resultOr(sampled, QList<HeavyProcess>());
        whenDone(count, this, [this, run, processes, ended](const QFuture<int> &counted) {
            // A cancelled checkup keeps the earlier performance results. Ending with no module
            // still counts the part as returned.
            if (m_run != run || m_cancelled)
                return ended(std::nullopt);
            QList<HeavyProcess> kept;
            for (const HeavyProcess &p : processes)
                if (p.kind != HeavyProcess::Kind::system)
                    kept << p;
            m_heavy = kept;
            m_heavyChecked = true;
            // -1 marks a count that failed, so a real count of 0 is kept and a failure leaves the
            // number unknown.
            const int items = resultOr(counted, -1);
            m_loginItemCount = items >= 0 ? std::optional<int>(items) : std::nullopt;
            const QDateTime now = Clock::shared().now();
            m_lastPerformance = now;
            // Saved as soon as this part is done, so the date stands even if the checkup is
            // cancelled later.
            Defaults::shared().setValue(lastPerformanceKey, now);
            emit performanceChanged();
            ended(CheckModule::performance);
        });
    });
    return done;
}

void CheckupModel::cancel()
{
    if (!m_running || m_cancelled)
        return;
    // `running` stays true until every part has returned, so a new run() is refused until then.
    m_cancelled = true;
    // The junk scan is the checkup's own while its part is open.
    if (m_inProgress.contains(CheckModule::clean) && m_modules.cancelCleanScan)
        m_modules.cancelCleanScan();
}

void CheckupModel::moduleEnded(quint64 run, std::optional<CheckModule> module)
{
    if (run != m_run || !m_running)
        return;
    // After a cancel, parts only count down. If one part had finished before it, m_finished stays
    // at 1 while the other two bring m_outstanding from 2 to 0.
    if (module && !m_cancelled) {
        m_finished.insert(*module);
        m_inProgress.remove(*module);
        emit modulesChanged();
    }
    if (--m_outstanding == 0)
        finish();
}

void CheckupModel::finish()
{
    const QDateTime now = Clock::shared().now();
    if (!m_cancelled && m_finished.size() >= 3) {
        // These signals go out while m_running is still true, so a slot that calls run() here
        // starts nothing.
        m_lastRun = now;
        Defaults::shared().setValue(lastCheckupKey, now);
        emit lastRunChanged();
        emit checkupCompleted();
    } else {
        m_cancelledAt = now;
    }
    m_running = false;
    m_inProgress.clear();
    // The promise is moved out before the signals. A slot of runningChanged may start a new
    // checkup, which sets its own m_promise, and the line below must still finish the old one.
    std::shared_ptr<QPromise<void>> promise = std::move(m_promise);
    emit modulesChanged();
    emit runningChanged();
    if (promise)
        promise->finish();
}

#include "moc_CheckupModel.cpp"
