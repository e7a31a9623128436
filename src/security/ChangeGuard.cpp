/*
 * Runs a repeating look at the machine and turns changes into saved, notified events. start() arms
 * a timer whose timeout calls look(); that reads a Sample on a worker through the Sampler, and the
 * result comes back to the guard's own thread, where observe() compares it with what is remembered
 * and schedule() arms the next round. What is remembered is m_state, which goes to the store, plus
 * the free-space readings and busy counts, which live in memory. m_state means nothing until
 * load() has run, so the entry points call it first or check m_loaded.
 */
#include "security/ChangeGuard.h"

#include "foundation/Clock.h"
#include "foundation/ClockTimer.h"
#include "foundation/DataStore.h"
#include "foundation/FS.h"
#include "foundation/Format.h"
#include "foundation/LaunchItem.h"
#include "foundation/Notifier.h"
#include "foundation/PowerManager.h"
#include "platform/processes/ProcessTable.h"
#include "security/SecuritySettings.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QStorageInfo>
#include <QUuid>
#include <QtConcurrent>
#include <algorithm>

namespace {

// A loss of free space this large within the window is an event.
constexpr qint64 kDropBytes = 10'000'000'000;
constexpr qint64 kDropWindowMs = 60 * 60 * 1000;
// A process at or above this share of one core for this many looks in a row.
constexpr double kBusyPercent = 80.0;
constexpr int kBusyLooks = 3;

// The start time is part of the key because the system reuses pids: a new process that gets pid
// 412 must not inherit the busy count of the old 412.
QString processKey(const ChangeGuard::Process &process)
{
    return QString::number(process.pid) + QLatin1Char(':') + QString::number(process.started);
}

} // namespace

// Reads one look off the GUI thread; keeps the process table of the look
// before, which the processor shares are measured against.
struct ChangeGuard::Sampler
{
    // stop() followed by start() can begin a second read while the first is still on its worker;
    // the lock keeps both from mixing up the table and time of the look before.
    QMutex mutex;
    QList<platform::ProcessRecord> before;
    qint64 beforeMs = 0;

    ChangeGuard::Sample read()
    {
        ChangeGuard::Sample sample;
        for (const LaunchItem &item : LaunchItem::scanAll())
            sample.launchLabels.append(item.label);
        const QStorageInfo storage(FS::home());
        if (storage.isValid() && storage.isReady())
            sample.freeBytes = storage.bytesAvailable();

        QMutexLocker lock(&mutex);
        const platform::ProcessTable table;
        const QList<platform::ProcessRecord> now = table.read();
        const qint64 nowMs = Clock::shared().monotonicMs();
        // A share needs two tables, so the first read returns no processes. A process that is busy
        // from the start is therefore reported at the fourth look at the earliest.
        if (!before.isEmpty() && nowMs > beforeMs) {
            const QHash<qint64, double> shares = platform::ProcessTable::cpuShares(
                before, now, (nowMs - beforeMs) / 1000.0, platform::ProcessTable::ticksPerSecond());
            for (const platform::ProcessRecord &record : now) {
                const auto share = shares.constFind(record.pid);
                if (share == shares.constEnd())
                    continue;
                sample.processes.append(
                    {record.pid, record.started, record.name, *share, platform::isSystemAccount(record.uid)});
            }
        }
        before = now;
        beforeMs = nowMs;
        return sample;
    }
};

ChangeGuard::ChangeGuard(QObject *parent)
    : QObject(parent)
    , m_store(
          std::make_unique<DataStore>(QStringLiteral("ChangeGuard/state.json"),
                                      [](const QByteArray &bytes) { return GuardState::fromJson(bytes).has_value(); }))
    , m_sampler(std::make_shared<Sampler>())
{
}

// Defined here, where Sampler and DataStore are complete types; the header only declares them, and
// unique_ptr needs the full type to delete its object.
ChangeGuard::~ChangeGuard() = default;

ChangeGuard &ChangeGuard::shared()
{
    // Created once and never deleted. It has no parent, which moveToThread() requires.
    static ChangeGuard *guard = [] {
        auto *made = new ChangeGuard;
        // Its loop and its views live on the GUI thread, whoever asks first.
        if (QCoreApplication *app = QCoreApplication::instance())
            made->moveToThread(app->thread());
        return made;
    }();
    return *guard;
}

// Parses the saved bytes afresh instead of reading m_state, which belongs to the main thread. No
// file, or one that does not parse, gives an empty list.
QList<QDateTime> ChangeGuard::eventDates()
{
    // The store answers from any thread with what was saved last.
    const std::optional<QByteArray> bytes = shared().m_store->bytes();
    const std::optional<GuardState> saved = bytes ? GuardState::fromJson(*bytes) : std::nullopt;
    QList<QDateTime> dates;
    if (saved) {
        for (const GuardEvent &event : saved->events)
            dates.append(event.date);
    }
    return dates;
}

int ChangeGuard::unseenEventCount()
{
    return shared().unseenCount();
}

const GuardState &ChangeGuard::state()
{
    load();
    return m_state;
}

int ChangeGuard::unseenCount()
{
    const GuardState &s = state();
    return int(std::count_if(s.events.cbegin(), s.events.cend(), [](const GuardEvent &e) { return !e.reviewed; }));
}

void ChangeGuard::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    // A file that does not read as a state was set aside by the store.
    const std::optional<QByteArray> bytes = m_store->bytes();
    m_state = bytes ? GuardState::fromJson(*bytes).value_or(GuardState{}) : GuardState{};
    // The saved reading seeds the window, so a loss across a restart still counts if that reading
    // is less than an hour old when the first look comes.
    m_free.clear();
    if (m_state.lastFree)
        m_free.append(*m_state.lastFree);
}

void ChangeGuard::reload()
{
    m_loaded = false;
    m_busy.clear();
    load();
    emit changed();
}

void ChangeGuard::save()
{
    m_store->save(m_state.toJson());
}

int ChangeGuard::intervalSeconds(int powerLevel)
{
    switch (powerLevel) {
    case 0:
        return 60;
    case 1:
        return 120;
    default:
        return 300;
    }
}

void ChangeGuard::start()
{
    if (isRunning() || !SecuritySettings::changeGuardEnabled.get())
        return;
    load();
    m_timer = new ClockTimer(this);
    connect(m_timer, &ClockTimer::timeout, this, &ChangeGuard::look);
    m_timer->start(0);
}

void ChangeGuard::stop()
{
    // A look still on its worker carries the old number, so its result is dropped and does not
    // schedule another. Clearing m_looking below lets a later start() look at once without waiting
    // for it.
    ++m_generation;
    delete m_timer;
    m_timer = nullptr;
    m_looking = false;
    // Saving without having loaded would write an empty state over the stored events.
    if (m_loaded) {
        save();
        m_store->flush();
    }
}

void ChangeGuard::schedule()
{
    // The power level is read anew after each look, so a change of level takes effect from the
    // next wait. After stop() there is no timer and nothing is armed.
    if (m_timer)
        m_timer->start(intervalSeconds(int(PowerManager::shared().level())) * 1000);
}

void ChangeGuard::look()
{
    if (m_looking)
        return;
    m_looking = true;
    const quint64 generation = m_generation;
    QPointer<ChangeGuard> self(this);
    // The worker holds its own reference to the sampler, so the read can finish even if the guard
    // is gone by then.
    std::shared_ptr<Sampler> sampler = m_sampler;
    QtConcurrent::run([sampler] { return sampler->read(); }).then(this, [this, self, generation](const Sample &sample) {
        if (!self || generation != m_generation)
            return;
        m_looking = false;
        observe(sample);
        schedule();
    });
}

// Changes the state in memory and posts the notification; observe() saves and emits once after all
// of a look's events are in.
void ChangeGuard::raise(GuardEvent::Kind kind, const QString &subject, qint64 amount)
{
    GuardEvent event;
    event.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    event.date = Clock::shared().now();
    event.kind = kind;
    event.subject = subject;
    event.amount = amount;
    ++m_raised;
    m_state.events.append(event);
    // Drops from the front, where the oldest events are: with 201 held, the first one goes.
    if (m_state.events.size() > kMaxEvents)
        m_state.events.remove(0, m_state.events.size() - kMaxEvents);
    // Each alert is also a notification; a click opens the security page.
    Notifier &notifier = m_notifier ? *m_notifier : Notifier::shared();
    notifier.post(event.title(), event.detail(), QString(), {{QStringLiteral("veskPage"), QStringLiteral("security")}});
}

void ChangeGuard::observe(const Sample &sample)
{
    load();
    m_raised = 0;
    const QDateTime now = Clock::shared().now();

    // Launch items: the first look learns them; later ones report each label
    // not seen before.
    QStringList labels = sample.launchLabels;
    labels.removeDuplicates();
    labels.sort();
    // An unset list means no look has been taken yet, which differs from an empty one: after a
    // first look that found no items, the next item to appear is reported.
    if (m_state.knownLaunchLabels) {
        const QSet<QString> known(m_state.knownLaunchLabels->cbegin(), m_state.knownLaunchLabels->cend());
        for (const QString &label : labels) {
            if (!known.contains(label))
                raise(GuardEvent::Kind::launchItem, label, 0);
        }
        // Labels that are gone stay known, so an item that is removed and later comes back is not
        // reported again.
        QSet<QString> all = known;
        for (const QString &label : labels)
            all.insert(label);
        QStringList merged(all.cbegin(), all.cend());
        merged.sort();
        m_state.knownLaunchLabels = merged;
    } else {
        m_state.knownLaunchLabels = labels;
    }

    // Free space: the largest reading of the last hour against this one.
    if (sample.freeBytes) {
        m_free.erase(std::remove_if(m_free.begin(), m_free.end(),
                                    [&](const FreeReading &r) { return r.date.msecsTo(now) > kDropWindowMs; }),
                     m_free.end());
        // Starting from the present reading keeps the difference from going negative. Readings of
        // 52, 47 and 41.5 GB within the hour give 52 - 41.5 = 10.5 GB, which raises an event; a
        // slow loss spread over several looks is caught the same way.
        qint64 highest = *sample.freeBytes;
        for (const FreeReading &r : m_free)
            highest = std::max(highest, r.bytes);
        const FreeReading reading{*sample.freeBytes, now};
        if (highest - *sample.freeBytes >= kDropBytes) {
            raise(GuardEvent::Kind::diskDrop, QString(), highest - *sample.freeBytes);
            // The drop is told once; the next hour is measured from here.
            m_free.clear();
        }
        m_free.append(reading);
        m_state.lastFree = reading;
    }

    // Processes of the user's that stay busy.
    QHash<QString, int> busy;
    // The counts are built anew from this look, so a process that fell below the threshold or
    // ended is left out and starts again from one.
    for (const Process &process : sample.processes) {
        if (process.system || process.cpu < kBusyPercent)
            continue;
        const QString key = processKey(process);
        const int looks = m_busy.value(key) + 1;
        busy.insert(key, looks);
        // Equality, not "at least", gives one event per busy stretch: counts 1 and 2 are silent, 3
        // raises, 4 and later are silent until the count has started over. The share is cut to
        // whole percent, 97.8 becoming 97.
        if (looks == kBusyLooks)
            raise(GuardEvent::Kind::cpu, process.name, qint64(process.cpu));
    }
    m_busy = busy;

    // Saved even without an event, since the known labels and the last free reading may have
    // changed; the views are told only when there is a new event to show.
    save();
    if (m_raised > 0)
        emit changed();
}

void ChangeGuard::markAllReviewed()
{
    load();
    bool any = false;
    for (GuardEvent &event : m_state.events) {
        any = any || !event.reviewed;
        event.reviewed = true;
    }
    // With nothing newly reviewed, neither the file is written nor the views refreshed.
    if (!any)
        return;
    save();
    emit changed();
}

QVariantList ChangeGuard::eventRows()
{
    QVariantList rows;
    const GuardState &s = state();
    // Newest first.
    for (auto it = s.events.crbegin(); it != s.events.crend(); ++it) {
        rows.append(QVariantMap{{QStringLiteral("id"), it->id},
                                {QStringLiteral("kind"), int(it->kind)},
                                {QStringLiteral("title"), it->title()},
                                {QStringLiteral("detail"), it->detail()},
                                {QStringLiteral("when"), formatDayAndTime(it->date)},
                                {QStringLiteral("reviewed"), it->reviewed}});
    }
    return rows;
}

#include "moc_ChangeGuard.cpp"
