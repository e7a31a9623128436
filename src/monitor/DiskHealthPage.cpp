/*
 * Holds the page's state on the GUI thread while blocking work runs elsewhere: the disk listing as
 * a future watched by m_listing, the speed test as a job on the global thread pool. Both hand
 * their results to applyDisks and applyOutcome, which store them and emit the signals the view
 * reads again on. Each test carries a run number that late callbacks are checked against. Display
 * texts are built when read, not stored, so they follow the current language.
 */
#include "monitor/DiskHealthPage.h"

#include "foundation/CoreSettings.h"
#include "foundation/Defaults.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"
#include "foundation/OwnPlaces.h"
#include "monitor/DiskHealth.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtConcurrent>
#include <cmath>

namespace {

// Equals 128 blocks of speedBlockBytes, so each full block moves the progress by about 0.004.
constexpr qint64 kTestBytes = 1024LL * 1024 * 1024;

// The program's own folder is made on first use, private to the user.
void prepareOwnFolder(const QString &folder)
{
    // mkpath also succeeds when the folder already exists, so the owner-only permissions are set
    // again before each test that uses it.
    if (QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

DiskHealthPage::DiskHealthPage(QObject *parent)
    : QObject(parent)
    , m_testBytes(kTestBytes)
{
    // A future that ended without a result has nothing to fetch, and result() must not be called
    // on it.
    connect(&m_listing, &QFutureWatcher<QList<DiskHealthInfo>>::finished, this, [this] {
        if (m_listing.future().resultCount() > 0)
            applyDisks(m_listing.result());
    });
    // Cards, results, the error and the testing text are rebuilt on each read, so announcing them
    // is enough to switch language. The loading and loaded flags carry no text and are left out.
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        if (!CoreSettings::language.is(key))
            return;
        emit cardsChanged();
        emit testChanged();
        emit progressChanged();
    });
}

DiskHealthPage::~DiskHealthPage()
{
    // A test still running stops within one block and removes its file.
    stopTest();
    // The listing is not waited for: its job captures nothing of the page and may outlive it.
    m_listing.disconnect(this);
}

void DiskHealthPage::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
    // Only the first showing loads by itself; later showings keep the list until load() is called.
    if (active && !m_loaded)
        load();
    if (!active)
        stopTest();
}

void DiskHealthPage::load()
{
    // m_loaded and m_disks stay as they are during a reload, so the old cards remain until the new
    // list arrives.
    if (m_loading)
        return;
    m_loading = true;
    emit stateChanged();
    // The program's cache folder too is found on the worker (it reads the home).
    m_listing.setFuture(QtConcurrent::run([] { return DiskHealth::listDisks(); }));
}

void DiskHealthPage::applyDisks(const QList<DiskHealthInfo> &disks)
{
    m_disks = disks;
    m_loading = false;
    m_loaded = true;
    emit cardsChanged();
    // results() covers only disks in the list, so a new list can change it even though m_speeds is
    // untouched.
    emit testChanged();
    emit stateChanged();
}

void DiskHealthPage::startTest(const QString &bsd)
{
    // m_testing is cleared only in applyOutcome. After stopTest, a new test is therefore refused
    // until the cancelled one has reported back.
    if (m_testing)
        return;
    const auto disk =
        std::find_if(m_disks.cbegin(), m_disks.cend(), [&bsd](const DiskHealthInfo &d) { return d.bsd == bsd; });
    if (disk == m_disks.cend() || !disk->volume)
        return;
    m_testing = bsd;
    m_progress = 0;
    m_speedError.reset();
    const Task::Token token;
    m_task = token;
    const quint64 run = ++m_run;
    emit testChanged();
    emit progressChanged();

    // The worker gets copies, so a new disk list or test size does not affect a test in progress.
    const QString folder = *disk->volume;
    const qint64 bytes = m_testBytes;
    // Made here, on the GUI thread; the worker only copies them.
    auto onProgress = ifAlive(this, [this, run](double value) { setProgress(run, value); });
    auto onEnd = ifAlive(this, [this, bsd, run](const DiskHealth::SpeedOutcome &outcome) {
        if (run == m_run)
            applyOutcome(bsd, outcome);
    });
    // The job runs under the token that m_task also holds, which is how stopTest reaches the
    // cancellation checks inside speedTest.
    QThreadPool::globalInstance()->start(Task::inherit(token, [folder, bytes, onProgress, onEnd] {
        if (folder == OwnPlaces::cacheFolder())
            prepareOwnFolder(folder);
        const DiskHealth::SpeedOutcome outcome = DiskHealth::speedTest(folder, bytes, [&onProgress](double value) {
            // Queued calls to one receiver keep their order, so every progress value is handled
            // before the outcome posted below.
            QMetaObject::invokeMethod(
                qApp, [sink = onProgress, value]() mutable { sink(value); }, Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(
            qApp, [sink = onEnd, outcome]() mutable { sink(outcome); }, Qt::QueuedConnection);
    }));
}

void DiskHealthPage::stopTest()
{
    if (m_task)
        m_task->cancel();
}

// Both checks are needed: the run number rejects values of an earlier test, and m_testing those of
// the current one after its outcome, since m_run changes only at the next start.
void DiskHealthPage::setProgress(quint64 run, double value)
{
    // Values that arrive after their test ended are dropped.
    if (run != m_run || !m_testing || m_progress == value)
        return;
    m_progress = value;
    emit progressChanged();
}

void DiskHealthPage::applyOutcome(const QString &bsd, const DiskHealth::SpeedOutcome &outcome)
{
    // A failed or cancelled test leaves the disk's earlier speed in place. Cancelling shows no
    // error, as startTest has already cleared the last one.
    if (const auto *speed = std::get_if<DiskHealth::Speed>(&outcome))
        m_speeds.insert(bsd, *speed);
    else if (const DiskHealth::SpeedError error = std::get<DiskHealth::SpeedError>(outcome);
             error != DiskHealth::SpeedError::cancelled)
        m_speedError = error;
    m_testing.reset();
    m_task.reset();
    emit testChanged();
    emit progressChanged();
}

QString DiskHealthPage::speedError() const
{
    if (!m_speedError)
        return QString();
    if (*m_speedError == DiskHealth::SpeedError::noSpace)
        return Lang::pick("剩余空间不足 3 GB，没法测速", "Needs at least 3 GB free to test");
    return Lang::pick("这块盘不能写入，没法测速", "Couldn't write to this disk");
}

QString DiskHealthPage::testingText() const
{
    if (!m_testing)
        return QString();
    // The last written block reports exactly 0.5, so the text changes to reading from that point
    // on.
    return m_progress < 0.5 ? Lang::pick("正在测写入速度…", "Testing write speed…")
                            : Lang::pick("正在测读取速度…", "Testing read speed…");
}

QVariantList DiskHealthPage::cards() const
{
    QVariantList cards;
    for (const DiskHealthInfo &disk : m_disks)
        cards.append(card(disk));
    return cards;
}

QVariantMap DiskHealthPage::results() const
{
    QVariantMap results;
    for (const DiskHealthInfo &disk : m_disks) {
        const auto speed = m_speeds.constFind(disk.bsd);
        if (speed == m_speeds.cend())
            continue;
        // Speeds are cut, not rounded: 1499.9 shows as 1499, so the line never shows a limit that
        // the verdict, which gets the uncut values, did not reach.
        const QString line =
            Lang::pick(QStringLiteral("写入 %1 MB/s · 读取 %2 MB/s"), QStringLiteral("Write %1 MB/s · Read %2 MB/s"))
                .arg(qint64(std::trunc(speed->writeMBps)))
                .arg(qint64(std::trunc(speed->readMBps)));
        results.insert(disk.bsd,
                       QVariantMap{{QStringLiteral("line"), line},
                                   {QStringLiteral("verdict"), speedVerdict(disk, speed->writeMBps, speed->readMBps)}});
    }
    return results;
}

#include "moc_DiskHealthPage.cpp"
