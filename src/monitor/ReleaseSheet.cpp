/*
 * Holds a sampled list of heavy processes, lets the user select some, asks those to quit and
 * reports the totals before and after. Data runs in a circle: measure() scans in the background
 * and replaces m_list, the cards are built from it, and quitSelected() sends the requests and
 * measures again for the result text. The selection lives in the list entries and is carried from
 * scan to scan by pid. m_generation discards scans that a newer one has overtaken, while m_working
 * and m_sampling hold back actions during a quit or a scan. System processes are listed but cannot
 * be selected.
 */
#include "monitor/ReleaseSheet.h"

#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "foundation/IfAlive.h"
#include "foundation/JournalEntry.h"
#include "foundation/Lang.h"
#include "monitor/LocalModels.h"
#include "monitor/ProcessQuit.h"

#include <QSet>
#include <QtConcurrent>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Cuts toward zero instead of rounding: 12.9 gives "12", while the "%.0f" texts elsewhere would
// show 13.
QString whole(double value)
{
    return QString::number(qint64(std::trunc(value)));
}

} // namespace

ReleaseSheet &ReleaseSheet::shared()
{
    static ReleaseSheet *sheet = new ReleaseSheet(LocalModels::shared());
    return *sheet;
}

ReleaseSheet::ReleaseSheet(LocalModels &models, QObject *parent)
    : QObject(parent)
    , m_models(models)
{
}

void ReleaseSheet::setSortByGPU(bool byGPU)
{
    if (byGPU == m_sortByGPU)
        return;
    m_sortByGPU = byGPU;
    emit listChanged();
}

void ReleaseSheet::setShowSystem(bool show)
{
    if (show == m_showSystem)
        return;
    m_showSystem = show;
    emit stateChanged();
}

// Returns positions in m_list, not copies, so they hold only until the list is replaced. Equal
// values are ordered by pid: two processes at 40% with pids 9 and 3 come out as 3, 9.
QList<int> ReleaseSheet::order(bool systemGroup) const
{
    QList<int> indices;
    for (int i = 0; i < m_list.size(); ++i)
        if ((m_list.at(i).kind == HeavyProcess::Kind::system) == systemGroup)
            indices.append(i);
    const bool byGPU = m_sortByGPU;
    std::stable_sort(indices.begin(), indices.end(), [this, byGPU](int a, int b) {
        const HeavyProcess &x = m_list.at(a);
        const HeavyProcess &y = m_list.at(b);
        const double kx = byGPU ? x.gpu : x.cpu;
        const double ky = byGPU ? y.gpu : y.cpu;
        if (kx != ky)
            return kx > ky;
        return x.pid < y.pid;
    });
    return indices;
}

// The limits are inclusive and differ: a value of 30 is orange for GPU but not for CPU, which
// starts at 50.
bool ReleaseSheet::isOrange(double value, bool byGPU)
{
    return value >= (byGPU ? 30 : 50);
}

// The check comes before rounding, so 0.9 shows a dash and not "1%".
QString ReleaseSheet::valueText(double value)
{
    return value < 1 ? QString::fromUtf8("—") : QString::asprintf("%.0f%%", value);
}

// The value, its text and the colour follow the current sort figure, so a change of sort has to
// rebuild the cards as well as reorder them; setSortByGPU() emits listChanged for this.
QVariantList ReleaseSheet::cards() const
{
    QVariantList cards;
    for (int index : order(false)) {
        const HeavyProcess &p = m_list.at(index);
        const double value = m_sortByGPU ? p.gpu : p.cpu;
        const QString kind =
            p.kind == HeavyProcess::Kind::app ? Lang::pick("应用", "App") : Lang::pick("后台进程", "Background");
        cards.append(QVariantMap{{QStringLiteral("pid"), p.pid},
                                 {QStringLiteral("name"), p.name},
                                 {QStringLiteral("value"), value},
                                 {QStringLiteral("valueText"), valueText(value)},
                                 {QStringLiteral("orange"), isOrange(value, m_sortByGPU)},
                                 {QStringLiteral("selected"), p.selected},
                                 {QStringLiteral("kindText"), kind + QStringLiteral(" · ") + formatBytes(p.memory)}});
    }
    return cards;
}

QVariantList ReleaseSheet::systemRows() const
{
    QVariantList rows;
    for (int index : order(true)) {
        const HeavyProcess &p = m_list.at(index);
        rows.append(QVariantMap{{QStringLiteral("pid"), p.pid},
                                {QStringLiteral("name"), p.name},
                                {QStringLiteral("cpuText"), QString::asprintf("CPU %.0f%%", p.cpu)},
                                {QStringLiteral("gpuText"),
                                 p.gpu < 1 ? QString::fromUtf8("GPU —") : QString::asprintf("GPU %.0f%%", p.gpu)}});
    }
    return rows;
}

// Sums the whole list, system processes included, unlike summary(), which counts the selection.
QString ReleaseSheet::totalsText() const
{
    double cpu = 0, gpu = 0;
    for (const HeavyProcess &p : m_list) {
        cpu += p.cpu;
        gpu += p.gpu;
    }
    return QString::asprintf("CPU %.0f%% · GPU %.0f%%", cpu, gpu);
}

int ReleaseSheet::selectedCount() const
{
    return int(std::count_if(m_list.begin(), m_list.end(),
                             [](const HeavyProcess &p) { return p.selected && p.kind != HeavyProcess::Kind::system; }));
}

// Shares are added first and cut to whole numbers afterwards: 10.6 and 10.6 make 21.2 and read
// "21", not 20.
QString ReleaseSheet::summary() const
{
    double cpu = 0, gpu = 0;
    for (const HeavyProcess &p : m_list)
        if (p.selected && p.kind != HeavyProcess::Kind::system) {
            cpu += p.cpu;
            gpu += p.gpu;
        }
    return summaryText(selectedCount(), cpu, gpu);
}

QString ReleaseSheet::summaryText(int count, double cpu, double gpu)
{
    if (count == 0)
        return Lang::pick("点卡片选择要退出的程序", "Click cards to choose apps to quit");
    if (Lang::isEnglish()) {
        // arg() replaces only the numbered markers, so the "%" after "%2" stays as the percent
        // sign. GPU is mentioned from 1 up; 0.8 leaves it out.
        QString text = QStringLiteral("%1 selected · about %2% CPU less").arg(count).arg(whole(cpu));
        if (gpu >= 1)
            text += QStringLiteral(", %1% GPU").arg(whole(gpu));
        return text;
    }
    QString text = QString::fromUtf8("已选 %1 个 · 预计降低 %2% CPU").arg(count).arg(whole(cpu));
    if (gpu >= 1)
        text += QString::fromUtf8("、%1% GPU").arg(whole(gpu));
    return text;
}

QString ReleaseSheet::resultText(int quitCount, double cpuBefore, double gpuBefore, double cpuAfter, double gpuAfter,
                                 const QStringList &remaining)
{
    // The first arg() fills %1, and the four-string call then fills %2 to %5 in one go, so its
    // arguments must keep the order before, after for CPU and then for GPU. Program names are
    // appended later by joining, so a name containing "%1" is not taken for a marker.
    if (Lang::isEnglish()) {
        QString text = QStringLiteral("Quit %1. Listed totals: CPU %2% → %3%, GPU %4% → %5%")
                           .arg(quitCount)
                           .arg(whole(cpuBefore), whole(cpuAfter), whole(gpuBefore), whole(gpuAfter));
        if (!remaining.isEmpty())
            text += QStringLiteral(". ") + remaining.join(QStringLiteral(", "))
                    + QStringLiteral(" didn't quit; check for unsaved work");
        return text;
    }
    QString text = QString::fromUtf8("已退出 %1 个程序。列表合计：CPU %2% → %3%，GPU %4% → %5%")
                       .arg(quitCount)
                       .arg(whole(cpuBefore), whole(cpuAfter), whole(gpuBefore), whole(gpuAfter));
    if (!remaining.isEmpty())
        text += QString::fromUtf8("。") + remaining.join(QString::fromUtf8("、"))
                + QString::fromUtf8(" 没有退出，请检查是否需要保存文档");
    return text;
}

// Starts the sheet afresh. Raising the generation makes a scan still under way drop its result,
// and emptying the list before measuring leaves measure() no earlier selection to carry over.
void ReleaseSheet::open()
{
    ++m_generation;
    m_list.clear();
    m_working = false;
    m_result.clear();
    m_showSystem = false;
    m_sortByGPU = false;
    emit listChanged();
    measureAgain();
}

// Keeps the current selection. The models are refreshed only once the process scan has been
// applied.
void ReleaseSheet::measureAgain()
{
    measure([this] { m_models.refresh(); });
}

// Scans in the background and calls `then` after the new list is in place. If scan 4 is still
// running when scan 5 starts, the result of 4 finds the generation at 5 and is ignored; m_sampling
// stays true until 5 arrives.
void ReleaseSheet::measure(std::function<void()> then)
{
    const int generation = ++m_generation;
    QSet<qint64> chosen;
    for (const HeavyProcess &p : m_list)
        if (p.selected)
            chosen.insert(p.pid);
    m_sampling = true;
    emit stateChanged();
    m_scan().then(qApp, ifAlive(this, [this, generation, chosen, then](const QList<HeavyProcess> &sampled) {
                      if (generation != m_generation)
                          return;
                      m_list = sampled;
                      // The scan knows nothing of the user's choice, so it is put back by pid. A
                      // chosen process that is gone simply drops out.
                      for (HeavyProcess &p : m_list)
                          p.selected = p.kind != HeavyProcess::Kind::system && chosen.contains(p.pid);
                      m_sampling = false;
                      emit listChanged();
                      emit stateChanged();
                      emit measured();
                      if (then)
                          then();
                  }));
}

// The selection is frozen while a quit is under way. An unknown pid or a system process changes
// nothing.
void ReleaseSheet::toggle(qint64 pid)
{
    if (m_working)
        return;
    for (HeavyProcess &p : m_list)
        if (p.pid == pid && p.kind != HeavyProcess::Kind::system) {
            p.selected = !p.selected;
            emit listChanged();
            return;
        }
}

// Sends one quit request per target, not one for all, so that each program's outcome can be told
// apart. It reports through the returned future and leaves the sheet's list and flags alone.
QFuture<ReleaseSheet::QuitOutcome> ReleaseSheet::quitTargets(const QList<HeavyProcess> &targets, QObject *context,
                                                             AppQuit::Pace pace)
{
    struct Job
    {
        QString name;
        std::shared_ptr<std::atomic<bool>> signalled;
    };
    // A job and its wait are appended together, so index i means the same program in both lists.
    // The jobs are shared because the continuation runs after this function has returned.
    auto jobs = std::make_shared<QList<Job>>();
    QList<QFuture<bool>> waits;
    for (const HeavyProcess &target : targets) {
        if (target.kind == HeavyProcess::Kind::system)
            continue;
        auto signalled = std::make_shared<std::atomic<bool>>(false);
        jobs->append({target.name, signalled});
        platform::RunningApplication app;
        app.pid = target.pid;
        app.localizedName = target.name;
        // Only the kind `app` is asked through its windows, which gives it a chance to ask about
        // saving; background processes get the terminate signal directly.
        auto open = ProcessQuit::opener(qint64(target.started), target.kind == HeavyProcess::Kind::app, signalled);
        waits.append(AppQuit::quit([app] { return QList<platform::RunningApplication>{app}; }, pace, context, open));
    }
    if (waits.isEmpty())
        return QtFuture::makeReadyFuture(QuitOutcome{});
    // Launch::Sync may run this on whichever thread finishes last, so it touches only what it
    // captured; quitSelected() moves to the application's thread before using members.
    return QtFuture::whenAll(waits.begin(), waits.end())
        .then(QtFuture::Launch::Sync, [jobs](const QList<QFuture<bool>> &done) {
            QuitOutcome outcome;
            QStringList stayed;
            for (int i = 0; i < jobs->size(); ++i) {
                const Job &job = jobs->at(i);
                // The flag is checked first, since a program that got no request must not count as
                // quit. The result is read only if there is one, as a cancelled wait has none.
                // With C asked but still running, A not reached and B ended, quit is [B] and
                // remaining is [A, C]: those not reached come first.
                if (!job.signalled->load())
                    outcome.remaining.append(job.name);
                else if (done.at(i).isValid() && done.at(i).resultCount() > 0 && done.at(i).result())
                    outcome.quit.append(job.name);
                else
                    stayed.append(job.name);
            }
            outcome.remaining += stayed;
            return outcome;
        });
}

// Does nothing during a scan or another quit. The totals before cover the whole list, not just the
// targets, so that they compare with the totals of the list measured afterwards.
void ReleaseSheet::quitSelected()
{
    if (m_working || m_sampling)
        return;
    QList<HeavyProcess> targets;
    double cpuBefore = 0, gpuBefore = 0;
    for (const HeavyProcess &p : m_list) {
        cpuBefore += p.cpu;
        gpuBefore += p.gpu;
        if (p.selected && p.kind != HeavyProcess::Kind::system)
            targets.append(p);
    }
    if (targets.isEmpty())
        return;
    // Stays set until the second measurement is done, which keeps toggle() and unloadModel() from
    // acting in between.
    m_working = true;
    emit stateChanged();
    quitTargets(targets, this, m_pace)
        .then(qApp, ifAlive(this, [this, cpuBefore, gpuBefore](const QuitOutcome &outcome) {
                  const int count = int(outcome.quit.size());
                  if (count > 0) {
                      // The journal title gives the full count but the detail names at most four:
                      // with seven quit it says 7 and lists the first four.
                      const QStringList firstNames = outcome.quit.mid(0, 4);
                      JournalEntry::record(
                          Lang::pick(QString::fromUtf8("退出了 %1 个占资源的程序").arg(count),
                                     QStringLiteral("Quit %1 busy apps").arg(count)),
                          QStringLiteral("bolt.badge.checkmark"),
                          firstNames.join(Lang::isEnglish() ? QStringLiteral(", ") : QString::fromUtf8("、")),
                          std::nullopt, Clock::shared().now());
                  }
                  // By the time this runs measure() has replaced m_list, so the sums are the new
                  // ones. A total of 180 falling to 95.7 reads "CPU 180% → 95%". Without this step
                  // the names that did not quit would not reach the user.
                  measure([this, count, cpuBefore, gpuBefore, outcome] {
                      double cpuAfter = 0, gpuAfter = 0;
                      for (const HeavyProcess &p : m_list) {
                          cpuAfter += p.cpu;
                          gpuAfter += p.gpu;
                      }
                      m_result = resultText(count, cpuBefore, gpuBefore, cpuAfter, gpuAfter, outcome.remaining);
                      m_working = false;
                      emit stateChanged();
                  });
              }));
}

// Ignored while programs are being quit and measured again, so that an unload does not mix with
// the before and after figures.
void ReleaseSheet::unloadModel(const QString &name, qint64 size)
{
    if (!m_working)
        m_models.unload(name, size);
}

#include "moc_ReleaseSheet.cpp"
