/*
 * Gathers the state of the junk scan, the checkup and the security checks, plus readings pushed in
 * through setters, and turns it into what the Home page shows. Changes mostly arrive at update(),
 * which rebuilds the cached plan totals if they are stale, refreshes the attention list and then
 * emits one `changed` signal. The texts, the orb, the mood and the tap action are derived on
 * demand from phase(), so they agree with each other. User actions go back to the models or leave
 * as signals asking for another page.
 */
#include "overview/DashboardModel.h"

#include "cleaning/CleaningPages.h"
#include "cleaning/JunkDeletionPlan.h"
#include "cleaning/JunkModel.h"
#include "cleaning/JunkReviewSession.h"
#include "foundation/CoreSettings.h"
#include "foundation/DeleteMode.h"
#include "foundation/Format.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"
#include "foundation/OpenNotice.h"
#include "overview/CheckupModel.h"
#include "overview/SpaceLevel.h"
#include "platform/desktop/Workspace.h"
#include "security/SecurityModel.h"

#include <QFileInfo>
#include <QJSEngine>
#include <QLocale>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent>
#include <algorithm>
#include <cmath>

// ---- HomeAttentionList ----

int HomeAttentionList::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows exist only under the invalid root index.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant HomeAttentionList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HomeAttention &item = m_items.at(index.row());
    switch (role) {
    case IdRole:
        return item.id;
    case SymbolRole:
        return item.symbol;
    case Qt::DisplayRole:
    case TitleRole:
        return item.title;
    case DetailRole:
        // An item without a detail of its own gets a general invitation, so the view has a text to
        // show in either case.
        return item.detail.value_or(Lang::pick("去看看", "Take a look"));
    case WarnRole:
        return item.warn;
    default:
        return {};
    }
}

QHash<int, QByteArray> HomeAttentionList::roleNames() const
{
    return {{IdRole, "itemId"},
            {SymbolRole, "itemSymbol"},
            {TitleRole, "itemTitle"},
            {DetailRole, "itemDetail"},
            {WarnRole, "itemWarn"}};
}

void HomeAttentionList::update(const QList<HomeAttention> &items)
{
    // The dashboard calls this on almost every change of state, mostly with the same items.
    // Returning here spares the views needless work.
    if (items == m_items)
        return;
    // Compares ids position by position, so the same items in another order count as a different
    // list.
    const auto sameIds = [&] {
        if (items.size() != m_items.size())
            return false;
        for (qsizetype i = 0; i < items.size(); ++i)
            if (items[i].id != m_items[i].id)
                return false;
        return true;
    };
    // The rows stand for the same items, so only their contents are announced and views can keep
    // their delegates. Two empty lists have already returned above as equal, so a last row exists
    // here.
    if (sameIds()) {
        m_items = items;
        emit dataChanged(index(0), index(int(m_items.size()) - 1));
        return;
    }
    beginResetModel();
    m_items = items;
    endResetModel();
}

// ---- DashboardModel ----

namespace {

const QString dot = QStringLiteral("·");

// One segment of the status line. An empty link means plain text; otherwise the link is a name
// that openLink() understands.
QVariantMap piece(const QString &text, const QString &link = {})
{
    return {{QStringLiteral("text"), text}, {QStringLiteral("link"), link}};
}

// Rounds half away from zero.
int percent(double part, double whole)
{
    // A whole below 1 means there is no reading yet and gives 0 instead of a division by zero. 12
    // of 16 gives 75, and 1 of 8, or 12.5, gives 13.
    return whole < 1 ? 0 : int(std::lround(part / whole * 100.0));
}

} // namespace

DashboardModel::DashboardModel(JunkModel &junk, CheckupModel &checkup, SecurityModel &security, QObject *parent)
    : QObject(parent)
    , m_junk(junk)
    , m_checkup(checkup)
    , m_security(security)
    , m_attention(new HomeAttentionList(this))
{
    for (auto signal : {&JunkModel::scanningChanged, &JunkModel::cleaningChanged, &JunkModel::scannedOnceChanged,
                        &JunkModel::lastRecordIDChanged, &JunkModel::lastTrashedChanged, &JunkModel::lastFreedChanged,
                        &JunkModel::cleanupFailuresChanged})
        connect(&m_junk, signal, this, &DashboardModel::update);
    // Progress moves only the orb: no new plan or attention list per step.
    connect(&m_junk, &JunkModel::progressChanged, this, &DashboardModel::changed);
    // A new selection or a new list changes the plan, before anything reads it.
    connect(&m_junk, &JunkModel::categoriesChanged, this, [this] {
        // -1 marks the cached plan totals as stale. 0 cannot serve for that, because it is a valid
        // result for a plan with nothing in it.
        m_planItems = -1;
        update();
    });
    connect(&m_junk, &JunkModel::selectionChanged, this, [this] {
        m_planItems = -1;
        update();
    });
    for (auto signal : {&CheckupModel::runningChanged, &CheckupModel::modulesChanged, &CheckupModel::lastRunChanged,
                        &CheckupModel::performanceChanged})
        connect(&m_checkup, signal, this, &DashboardModel::update);
    connect(&m_security, &SecurityModel::changed, this, &DashboardModel::update);
    // The delete mode changes the plan and the cleaning line.
    CoreSettings::deleteMode.onChanged(this, [this] {
        m_planItems = -1;
        update();
    });
    m_planItems = -1;
    // Fills the cache and the attention list once, so that the getters have values before the
    // first signal arrives.
    update();
}

DashboardModel::~DashboardModel() = default;

DashboardModel &DashboardModel::shared()
{
    // Built on first use and never deleted. It holds references to the shared models, which are
    // created here first if they do not exist yet.
    static DashboardModel *model =
        new DashboardModel(*CleaningPages::shared().junk(), CheckupModel::shared(), SecurityModel::shared());
    return *model;
}

DashboardModel *DashboardModel::create(QQmlEngine *, QJSEngine *)
{
    DashboardModel *model = &shared();
    // Without this the QML engine could take ownership of the shared object and delete it while
    // C++ code still uses it.
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}

void DashboardModel::setDisk(qint64 free, qint64 total)
{
    m_diskFree = free;
    m_diskTotal = total;
    // Disk figures feed the attention rules but not the deletion plan, so the cached totals stay
    // valid. The same holds for the other setters below.
    update();
}

void DashboardModel::setMemory(qint64 used, qint64 total)
{
    m_memoryUsed = used;
    m_memoryTotal = total;
    update();
}

void DashboardModel::setHasFDA(bool value)
{
    m_hasFDA = value;
    update();
}

void DashboardModel::setCrash(const std::optional<OverviewFacts::Crash> &crash)
{
    m_crash = crash;
    update();
}

void DashboardModel::setMemoryPressure(MemoryPressure::Value level)
{
    m_pressure = level;
    update();
}

OverviewFacts DashboardModel::facts() const
{
    // One snapshot of all sources, so that the rules judge a single state. A part that has not
    // been checked is marked by its own flag, since an empty list alone could also mean that
    // nothing was found.
    OverviewFacts f;
    f.junkScannedOnce = m_junk.scannedOnce();
    f.junkScanning = m_junk.scanning();
    f.categories = m_junk.categories();
    f.securityScannedOnce = m_security.scannedOnce();
    f.checks = m_security.checks();
    f.findings = m_security.findings();
    f.heavyChecked = m_checkup.heavyChecked();
    f.heavy = m_checkup.heavy();
    f.loginItemCount = m_checkup.loginItemCount();
    f.diskFree = m_diskFree;
    f.diskTotal = m_diskTotal;
    f.hasFDA = m_hasFDA;
    f.crash = m_crash;
    f.memory = m_pressure;
    return f;
}

AssistantFacts::Checkup DashboardModel::assistantCheckup() const
{
    const OverviewFacts f = facts();
    AssistantFacts::Checkup checkup;
    // One finished part of the three is enough for there to be something to report.
    checkup.hasResults = f.junkScannedOnce || f.securityScannedOnce || f.heavyChecked;
    if (f.junkScannedOnce) {
        // Made from the snapshot and not from the cached totals, because the permanent items are
        // needed too and the cache does not hold them.
        const JunkDeletionPlan plan = JunkDeletionPlan::fromCategories(f.categories, DeleteMode::current());
        // Items over all batches, later duplicates of a path dropped.
        QSet<QString> seen;
        for (const FileItem &item : plan.allItems())
            seen.insert(item.url);
        checkup.junkBytes = plan.totalBytes();
        checkup.junkItems = int(seen.size());
        // Counted by path like the set above, so a file listed in two categories is one item in
        // either number.
        QSet<QString> permanent;
        for (const FileItem &item : plan.permanentItems())
            permanent.insert(item.url);
        checkup.permanentItems = int(permanent.size());
    }
    checkup.findings = AttentionRules::startupAttention(f);
    return checkup;
}

void DashboardModel::update()
{
    // Building a plan walks every item, so it is done only after the categories, the selection or
    // the delete mode changed. Other updates reuse the totals.
    if (m_planItems < 0) {
        const JunkDeletionPlan plan = JunkDeletionPlan::fromCategories(m_junk.categories(), DeleteMode::current());
        // Items over all batches, later duplicates of a path dropped.
        QSet<QString> seen;
        m_planBytes = plan.totalBytes();
        for (const FileItem &item : plan.allItems())
            seen.insert(item.url);
        m_planItems = seen.size();
        m_needsReview = m_junk.planNeedsReview();
    }
    // The list is brought up to date before `changed` goes out, so whoever reacts to the signal
    // finds both in step.
    m_attention->update(AttentionRules::attentionItems(facts()));
    emit changed();
}

bool DashboardModel::planHasItems() const
{
    return m_planItems > 0;
}

qint64 DashboardModel::planBytes() const
{
    return m_planBytes;
}

bool DashboardModel::busy() const
{
    // Includes scans and clean-ups started from other pages, since the models are shared.
    return m_junk.scanning() || m_junk.cleaning() || m_checkup.running();
}

DashboardModel::Phase DashboardModel::phase() const
{
    // The order of these tests is the rule: running work hides any older result, a finished
    // clean-up hides the scan results, and only then does the scan itself count.
    if (busy())
        return m_junk.cleaning() ? Phase::cleaning : Phase::scanning;
    // This result stays in front until it is cleared, which tapOrb() does before it starts a new
    // checkup.
    if (m_junk.lastFreed() && m_junk.lastCleanupResult())
        return m_junk.cleanupFailures().isEmpty() ? Phase::cleaned : Phase::failed;
    if (m_junk.scannedOnce()) {
        // Gaps are tested before emptiness, so a scan that could not read everything is never
        // reported as all clear, even when it found nothing.
        if (AttentionRules::scanHasGaps(m_junk.categories()))
            return Phase::incomplete;
        const QList<JunkCategory> &cats = m_junk.categories();
        const bool empty =
            std::all_of(cats.begin(), cats.end(), [](const JunkCategory &c) { return c.items.isEmpty(); });
        // With no categories at all, all_of is true and the phase is `empty`.
        return empty ? Phase::empty : Phase::results;
    }
    return Phase::idle;
}

QString DashboardModel::phaseName() const
{
    // Indexed by the value of the phase, so the order must match the Phase enum. A new phase needs
    // its name at the same position.
    static const char *const names[] = {"idle",  "scanning",   "cleaning", "results",
                                        "empty", "incomplete", "cleaned",  "failed"};
    return QString::fromLatin1(names[int(phase())]);
}

QString DashboardModel::headline() const
{
    switch (phase()) {
    case Phase::idle:
        return Lang::pick("给 Mac 做个体检", "Give Your Mac a Checkup");
    case Phase::scanning:
        return Lang::pick("正在体检…", "Checking…");
    case Phase::cleaning:
        return Lang::pick("正在清理…", "Cleaning…");
    case Phase::results:
    case Phase::incomplete:
        // The plan can be empty although the scan found items, namely when none of them is
        // selected. The headline then asks the user to choose instead of offering zero bytes.
        if (planHasItems())
            return Lang::pick(QStringLiteral("可以清理 %1"), QStringLiteral("%1 to Clean"))
                .arg(formatBytes(planBytes()));
        return Lang::pick("有些要你自己挑", "A Few Things to Pick");
    case Phase::empty:
        return Lang::pick("很干净", "All Clear");
    case Phase::cleaned:
        return Lang::pick("清爽了", "All Fresh");
    case Phase::failed:
        return Lang::pick("清掉了一部分", "Partly Cleaned");
    }
    return {};
}

HomeOrbLook DashboardModel::orbLook() const
{
    HomeOrbLook look;
    switch (phase()) {
    case Phase::idle:
        look.kind = HomeOrbLook::start;
        break;
    case Phase::scanning:
        look.kind = HomeOrbLook::busy;
        // Progress follows the junk scan while it runs. When only the other parts are left it
        // moves in thirds, so two finished parts show as about 0.67.
        look.label = Lang::pick("体检中", "Checking");
        // A running checkup without a junk scan counts its finished parts.
        look.progress = m_junk.scanning() ? m_junk.progress() : double(m_checkup.finishedCount()) / 3.0;
        break;
    case Phase::cleaning:
        look.kind = HomeOrbLook::busy;
        look.label = Lang::pick("清理中", "Cleaning");
        look.progress = m_junk.progress();
        break;
    case Phase::results:
    case Phase::incomplete:
        if (planHasItems()) {
            look.kind = HomeOrbLook::clean;
            look.text = formatBytes(planBytes());
        } else {
            // Nothing is selected, so the orb invites a choice. tapOrb() makes the same test and
            // opens the junk page instead of cleaning.
            look.kind = HomeOrbLook::pick;
        }
        break;
    case Phase::empty:
        look.kind = HomeOrbLook::clear;
        break;
    case Phase::cleaned:
    case Phase::failed:
        look.kind = HomeOrbLook::done;
        // lastFreed() covers all that was removed, including what went to the Trash; doneText()
        // separates the two.
        look.text = doneText(m_junk.lastFreed().value_or(0), m_junk.lastTrashed());
        look.failed = phase() == Phase::failed;
        break;
    }
    return look;
}

// Removing 500 MB with 200 MB of it in the Trash reads as 300 MB freed. With all 500 MB in the
// Trash nothing is freed yet, so the text names the Trash instead. A trashed figure above the
// removed one is cut down to it, and negative input counts as 0.
QString DashboardModel::doneText(qint64 removedBytes, qint64 trashedBytes)
{
    // The journal counts as freed only what left the disk; what went to the
    // Trash still takes its space until the Trash is emptied. The orb says
    // the same of the same run.
    const qint64 trashed = std::clamp<qint64>(trashedBytes, 0, std::max<qint64>(removedBytes, 0));
    const qint64 freed = std::max<qint64>(removedBytes - trashed, 0);
    if (freed < 1 && trashed >= 1)
        return Lang::pick(QStringLiteral("移入废纸篓 %1"), QStringLiteral("%1 to Trash")).arg(formatBytes(trashed));
    return Lang::pick(QStringLiteral("腾出 %1"), QStringLiteral("Freed %1")).arg(formatBytes(freed));
}

QVariantMap DashboardModel::orb() const
{
    return orbLook().toVariant();
}

QVariantList DashboardModel::statusLine() const
{
    // The pieces are joined by dots and shown in order. Each link name used here needs a branch in
    // openLink(), or a click on it does nothing.
    const SpaceLevel::Value level = SpaceLevel::from(m_diskFree, m_diskTotal);
    QVariantList line;
    switch (phase()) {
    case Phase::idle:
        line << piece(Lang::pick("只读取，不会删东西", "Read-only — nothing is deleted"));
        if (level == SpaceLevel::plenty)
            line << piece(dot)
                 << piece(Lang::pick("空间充足，体检主要看有没有异常",
                                     "Plenty of space — the checkup mostly looks for problems"));
        break;
    case Phase::scanning:
        // Only a checkup can be cancelled from the orb. For a junk scan started elsewhere the line
        // stays empty instead of promising a click that has no effect.
        if (m_checkup.running())
            line << piece(Lang::pick("点圆圈可以取消", "Click the circle to cancel"));
        break;
    case Phase::cleaning:
        // The line follows the delete mode: a permanent clean cannot be undone.
        line << piece(DeleteMode::current() == DeleteMode::permanent
                          ? Lang::pick("正在永久删除，无法撤销", "Deleting for good — can't be undone")
                          : Lang::pick("移到废纸篓，可以撤销", "Moving to Trash — can be undone"));
        break;
    case Phase::results:
    case Phase::incomplete:
        // The hint describes what a clean-up would do, so it appears only when there is something
        // to clean. The two links below are offered either way.
        if (planHasItems())
            line << piece(m_needsReview ? Lang::pick("清理前先核对一遍", "You'll review first")
                                        : Lang::pick("移到废纸篓，可以撤销", "Goes to Trash — can be undone"))
                 << piece(dot);
        line << piece(Lang::pick("查看详情", "Details"), QStringLiteral("details")) << piece(dot)
             << piece(Lang::pick("重新体检", "Check Again"), QStringLiteral("checkAgain"));
        break;
    case Phase::empty:
        if (level == SpaceLevel::plenty) {
            line << piece(Lang::pick("空间充足，不需要清理", "Plenty of space — no clean-up needed"));
            // The dot is added only when the time of the last checkup follows, so the line never
            // ends in a separator.
            if (m_checkup.lastRun())
                line << piece(dot);
        }
        // Shows the local time of day without a date, formatted for the language chosen in the
        // program and not for the system's locale.
        if (const std::optional<QDateTime> last = m_checkup.lastRun())
            line << piece(Lang::pick(QStringLiteral("体检于 %1"), QStringLiteral("Checked %1"))
                              .arg(QLocale(Lang::isEnglish() ? QLocale::English : QLocale::Chinese)
                                       .toString(last->toLocalTime().time(), QLocale::ShortFormat)));
        break;
    case Phase::cleaned:
    case Phase::failed:
        // Undo needs both a record of the clean-up and at least one byte in the Trash. After a
        // purely permanent deletion there is nothing to bring back.
        if (m_junk.lastRecordID() && m_junk.lastTrashed() >= 1)
            line << piece(Lang::pick("撤销", "Undo"), QStringLiteral("undo")) << piece(dot);
        line << piece(phase() == Phase::failed ? Lang::pick("看看哪些没清掉", "See what failed")
                                               : Lang::pick("清了什么", "What was cleaned"),
                      QStringLiteral("cleaned"));
        break;
    }
    return line;
}

QVariantList DashboardModel::tiles() const
{
    QString cleanable;
    // Scanning is tested first, so the figure of an earlier scan is not shown while a new one
    // replaces it.
    if (m_junk.scanning())
        cleanable = Lang::pick("体检中…", "Checking…");
    else if (m_junk.scannedOnce())
        cleanable = formatBytes(planBytes());
    else
        cleanable = Lang::pick("未体检", "Not checked");
    // Pressure alone sets the colour. The percentage of used memory does not, so a high figure
    // under normal pressure keeps the calm tone.
    const QString pressureTone = m_pressure == MemoryPressure::critical  ? QStringLiteral("red")
                                 : m_pressure == MemoryPressure::warning ? QStringLiteral("orange")
                                                                         : QStringLiteral("care");
    const SpaceLevel::Value level = SpaceLevel::from(m_diskFree, m_diskTotal);
    const bool tight = level == SpaceLevel::tight || level == SpaceLevel::critical;
    // Without a known volume size the tile shows a dash, because a free space of 0 would read as a
    // full disk.
    const bool known = m_diskTotal >= 1;
    const auto tile = [](const char *id, const char *symbol, const QString &value, const QString &label,
                         const QString &tone, const QString &tooltip) {
        return QVariantMap{{QStringLiteral("id"), QString::fromLatin1(id)},
                           {QStringLiteral("symbol"), QString::fromLatin1(symbol)},
                           {QStringLiteral("value"), value},
                           {QStringLiteral("label"), label},
                           {QStringLiteral("tone"), tone},
                           {QStringLiteral("tooltip"), tooltip}};
    };
    // Used space is worked out from the free space: 125 GB free of 500 GB gives 375 / 500, or 75%
    // used. In these texts only "%1" is replaced; the percent sign after it stays. The ids are the
    // names openTile() expects.
    return {
        tile("cleanable", "trash", cleanable, Lang::pick("可清理", "Cleanable"), QStringLiteral("clean"), {}),
        tile("memory", "memorychip",
             Lang::pick(QStringLiteral("内存%1"), QStringLiteral("Memory %1")).arg(MemoryPressure::label(m_pressure)),
             Lang::pick(QStringLiteral("已用 %1%"), QStringLiteral("%1% used"))
                 .arg(percent(double(m_memoryUsed), double(m_memoryTotal))),
             pressureTone, MemoryPressure::advice(m_pressure)),
        tile("freeSpace", "internaldrive", known ? formatBytes(m_diskFree) : QStringLiteral("—"),
             known ? Lang::pick(QStringLiteral("剩余 · 已用 %1%"), QStringLiteral("Free · %1% used"))
                         .arg(percent(double(m_diskTotal - m_diskFree), double(m_diskTotal)))
                   : Lang::pick("剩余空间", "Free Space"),
             tight ? QStringLiteral("orange") : QStringLiteral("space"),
             tight ? Lang::pick("空间偏紧，建议腾出一些", "Space is getting tight")
                   : Lang::pick("空间充足", "Plenty of space")),
    };
}

QString DashboardModel::mood() const
{
    switch (phase()) {
    case Phase::scanning:
    case Phase::cleaning:
        return QStringLiteral("focused");
    case Phase::empty:
    case Phase::cleaned:
        return QStringLiteral("proud");
    // A scan with gaps and a partly failed clean-up share this mood, since both left something
    // undone.
    case Phase::incomplete:
    case Phase::failed:
        return QStringLiteral("worried");
    case Phase::idle:
    case Phase::results:
        break;
    }
    return QStringLiteral("happy");
}

QString DashboardModel::prop() const
{
    // Tested before busy(), which is also true during a clean-up and would give the magnifier.
    if (m_junk.cleaning())
        return QStringLiteral("broom");
    return busy() ? QStringLiteral("magnifier") : QStringLiteral("none");
}

bool DashboardModel::patrolling() const
{
    // Unlike busy(), this leaves out cleaning, so only looking around counts.
    return m_junk.scanning() || m_checkup.running();
}

void DashboardModel::tapOrb()
{
    // What a tap does depends on the phase at that moment, the same value the orb and the headline
    // are drawn from.
    switch (phase()) {
    case Phase::scanning:
        // A junk scan running without a checkup is left alone, as the tap has nothing of its own
        // to cancel.
        if (m_checkup.running())
            m_checkup.cancel();
        return;
    case Phase::cleaning:
        // A clean-up under way ignores taps.
        return;
    case Phase::results:
    case Phase::incomplete:
        if (planHasItems())
            clean();
        else
            emit navigateRequested(QStringLiteral("junk"));
        return;
    case Phase::idle:
    case Phase::empty:
    case Phase::cleaned:
    case Phase::failed:
        // The old result must go first. While it is kept, phase() returns `cleaned` or `failed`
        // again as soon as the new checkup ends, and its findings stay hidden.
        m_junk.clearLastResult();
        startCheckup();
        return;
    }
}

void DashboardModel::clean()
{
    // One review at a time: a second tap while the list is open must not create another session.
    if (m_review)
        return;
    // The clean-up from Home always shows its list first, as the welcome
    // sheet promises: the user sees what goes before anything goes.
    const JunkDeletionPlan plan = JunkDeletionPlan::fromCategories(m_junk.categories(), DeleteMode::current());
    // The session works on a full plan made now, as the cache holds only totals. It is a child of
    // this model, so it is deleted with it if the review is never closed.
    auto *session = new JunkReviewSession(plan, nullptr, this);
    connect(session, &JunkReviewSession::cancelled, this, &DashboardModel::closeReview);
    connect(session, &JunkReviewSession::confirmed, this, [this](const JunkDeletionPlan &reviewed) {
        // The session is only scheduled for deletion here, so `reviewed` is still readable below.
        // The timer takes its own copy, because the session may be gone when it fires.
        closeReview();
        // Guards against the junk model being destroyed between the confirmation and the timer.
        QPointer<JunkModel> model(&m_junk);
        // The sheet is gone before the clean-up starts; nothing waits for it.
        QTimer::singleShot(0, this, [model, reviewed] {
            if (model)
                model->runCleanup(reviewed, true, true);
        });
    });
    m_review = session;
    // The review is announced before the check starts, so the sheet can already be shown while the
    // session works. The connections above are in place by then, so an early signal is not lost.
    emit reviewChanged();
    session->startCheck();
}

void DashboardModel::closeReview()
{
    if (!m_review)
        return;
    // Deletion is deferred because this runs inside a signal of the session itself; deleting it at
    // once would pull the object away under its own call.
    m_review->deleteLater();
    // Cleared before the signal, so listeners see that no review is open and clean() may start a
    // new one.
    m_review = nullptr;
    emit reviewChanged();
}

void DashboardModel::startCheckup()
{
    // The returned future is not needed, since the checkup's signals already lead to update(). A
    // call during a running checkup has no effect.
    m_checkup.run();
}

void DashboardModel::openLink(const QString &link)
{
    // Both names lead to the junk page, which serves for the details before a clean-up and for its
    // outcome afterwards. Unknown names are ignored.
    if (link == QLatin1String("details") || link == QLatin1String("cleaned"))
        emit navigateRequested(QStringLiteral("junk"));
    else if (link == QLatin1String("checkAgain"))
        startCheckup();
    else if (link == QLatin1String("undo"))
        m_junk.restoreLastClean();
}

void DashboardModel::openTile(const QString &tile)
{
    if (tile == QLatin1String("cleanable"))
        emit navigateRequested(QStringLiteral("junk"));
    else if (tile == QLatin1String("memory"))
        emit navigateRequested(QStringLiteral("monitor"));
    else if (tile == QLatin1String("freeSpace"))
        emit navigateRequested(QStringLiteral("diskMap"));
}

void DashboardModel::performAttention(int row)
{
    // The list may have become shorter since the view drew the row, so the index is checked before
    // use.
    if (row >= 0 && row < m_attention->rowCount())
        perform(m_attention->items().at(row).action);
}

void DashboardModel::perform(const HomeAttention::Action &action)
{
    // The kind decides how the payload is read: a page name, a focus for the junk page or a
    // question. The remaining kinds do not use it.
    switch (action.kind) {
    case HomeAttention::Action::page:
        emit navigateRequested(action.payload);
        return;
    case HomeAttention::Action::junkFocus:
        // The focus is set before the page is requested, so it is already there when the page
        // opens.
        m_junk.requestFocus(action.payload);
        emit navigateRequested(QStringLiteral("junk"));
        return;
    case HomeAttention::Action::ask:
        // The assistant page is requested first, and the question is sent after it.
        emit navigateRequested(QStringLiteral("assistant"));
        emit askRequested(action.payload);
        return;
    case HomeAttention::Action::release:
        emit releaseRequested();
        return;
    case HomeAttention::Action::permissions:
        emit permissionsRequested();
        return;
    case HomeAttention::Action::crashLog:
        // The crash may have been cleared since the item was listed; then there is no log to open.
        if (m_crash) {
            // Opened when something here can show it; otherwise the toast
            // says why and where the log is.
            const QString path = AttentionRules::crashLogPath(*m_crash);
            platform::Workspace::shared().openThenTell(
                QUrl::fromLocalFile(path), ifAlive(this, [this, path](bool opened) {
                    // Whether the file exists is looked up only after opening failed, so the
                    // message can tell a missing log from one that nothing can open.
                    if (!opened)
                        emit toastRequested(OpenNotice::cannotOpen(path, QFileInfo::exists(path)));
                }));
        }
        return;
    }
}

void DashboardModel::refreshMemory()
{
    // Asks for fresh usage figures, which come back through setMemory(). The pressure level is
    // read separately below.
    emit memoryRefreshRequested();
    QPointer<DashboardModel> self(this);
    // The level is read on a worker thread so the interface does not wait for it. The continuation
    // runs on the thread of qApp, where this model and its signals are used, and it drops the
    // result if the model is gone.
    QtConcurrent::run(&MemoryPressure::current).then(qApp, ifAlive(this, [self](MemoryPressure::Value level) {
                                                         if (self)
                                                             self->setMemoryPressure(level);
                                                     }));
}

#include "moc_DashboardModel.cpp"
