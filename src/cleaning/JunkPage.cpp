/*
 * Turns the junk model's categories into the sections, totals, texts and deletion plan that the
 * view binds to. Model signals lead mostly to refresh(), which recomputes the derived state in one
 * pass and ends with updated(). Row descriptions come from a worker thread into a shared cache, so
 * a new result is shown first without them and refreshed again when they arrive. User actions go
 * the other way: the page forwards them to the model and waits for its signals rather than
 * changing its own lists. A clean-up starts here only from a confirmed review session, which works
 * on its own copy of the plan.
 */
#include "cleaning/JunkPage.h"

#include "cleaning/CleaningSettings.h"
#include "cleaning/JunkModel.h"
#include "cleaning/JunkReviewSession.h"
#include "cleaning/JunkStatusCard.h"
#include "foundation/DeleteMode.h"
#include "foundation/FS.h"
#include "foundation/Format.h"
#include "foundation/ItemOwners.h"
#include "foundation/Lang.h"
#include "foundation/RunningAppsMonitor.h"
#include "platform/desktop/FileViewer.h"
#include "platform/desktop/Workspace.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSet>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

namespace {

QString itemsDetail(qsizetype n, qint64 bytes)
{
    return Lang::counted(n, "%1 项 · ", "%1 item · ", "%1 items · ") + formatBytes(bytes);
}

// Counts paths, not entries: a path listed as unchecked by categories 0 and 2 counts once. `only`
// holds category indices, and null takes in every category.
int distinctUnchecked(const QList<JunkCategory> &categories, const QList<int> *only = nullptr)
{
    QSet<QString> paths;
    for (int i = 0; i < categories.size(); ++i) {
        if (only && !only->contains(i))
            continue;
        for (const QString &path : categories.at(i).unchecked)
            paths.insert(path);
    }
    return int(paths.size());
}

} // namespace

// The status card gets the address of m_rows, which works because m_rows is declared before
// m_status and so is already constructed here. Keep that order in the header.
JunkPage::JunkPage(QObject *parent)
    : QObject(parent)
    , m_routine(new JunkCategoryList(this, false))
    , m_review(new JunkCategoryList(this, true))
    , m_blocked(new JunkBlockedList(this))
    , m_unchecked(new JunkUncheckedList(this))
    , m_status(new JunkStatusCard(&m_rows, this))
{
    // The "is running" badges and the skip count follow the published list of
    // running applications; reading it never lists processes here.
    connect(&RunningAppsMonitor::shared(), &RunningAppsMonitor::changed, this, &JunkPage::refresh);
}

JunkPage::~JunkPage() = default;

// Cuts every connection from the old model before taking the new one, so a late signal from it
// cannot refresh this page. A null model is allowed and empties the sections.
void JunkPage::setJunk(JunkModel *junk)
{
    if (m_junk == junk)
        return;
    if (m_junk)
        disconnect(m_junk, nullptr, this, nullptr);
    m_junk = junk;
    m_status->setModel(junk);
    if (junk) {
        connect(junk, &JunkModel::categoriesChanged, this, &JunkPage::onCategoriesChanged);
        connect(junk, &JunkModel::selectionChanged, this, &JunkPage::refresh);
        connect(junk, &JunkModel::expandedChanged, this, &JunkPage::onExpandedChanged);
        connect(junk, &JunkModel::scanningChanged, this, &JunkPage::refresh);
        connect(junk, &JunkModel::cleaningChanged, this, &JunkPage::refresh);
        connect(junk, &JunkModel::scannedOnceChanged, this, &JunkPage::refresh);
        // Passed straight on as a signal: a progress step changes no section, so it must not cost
        // a full refresh.
        connect(junk, &JunkModel::progressChanged, this, &JunkPage::progressChanged);
        connect(junk, &JunkModel::focusChanged, this, &JunkPage::applyFocusRequest);
        connect(junk, &JunkModel::lastRecordIDChanged, this, &JunkPage::refresh);
        connect(junk, &JunkModel::lastTrashedChanged, this, &JunkPage::refresh);
    }
    emit junkChanged();
    // The new model may already hold a result and a pending focus request whose signals were sent
    // before these connections existed, so both are read once by hand.
    onCategoriesChanged();
    applyFocusRequest();
}

void JunkPage::onCategoriesChanged()
{
    describeMissingRows();
    refresh();
}

void JunkPage::onExpandedChanged(int category)
{
    // Only the card's own row changes; the sections stay as they are.
    for (JunkCategoryList *list : {m_routine, m_review}) {
        // Maps a category index to its row in this list: with indices 1 and 4 shown, category 4 is
        // row 1. It is -1 in the list of the other kind, and in both when the filter hides the
        // category.
        const qsizetype row = list->indices().indexOf(category);
        if (row >= 0)
            emit list->dataChanged(list->index(int(row)), list->index(int(row)), {JunkCategoryList::ExpandedRole});
    }
}

// Starts one worker batch for the items that are neither cached nor already being described.
// Without the m_describing check, each categoriesChanged during a running batch would look up the
// same items again.
void JunkPage::describeMissingRows()
{
    if (!m_junk)
        return;
    QList<FileItem> missing;
    for (const JunkCategory &cat : m_junk->categories())
        for (const FileItem &item : cat.items)
            if (!m_rows.contains(item.id) && !m_describing.contains(item.id))
                missing << item;
    if (missing.isEmpty())
        return;
    // Items of a new result: describe them on a worker (owner lookups read
    // the disk) and refresh when they are in.
    for (const FileItem &item : std::as_const(missing))
        m_describing.insert(item.id);
    ++m_rowsPending;
    // The worker uses only its copy of the items. The page may be destroyed meanwhile, so the
    // result is posted to the application object and the pointer is tested there, on the GUI
    // thread, before any member is touched.
    QPointer<JunkPage> self(this);
    QThreadPool::globalInstance()->start([self, missing] {
        QHash<QUuid, JunkRowInfo> described = JunkRowCache::describeAll(missing);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, described = std::move(described)] {
                if (!self)
                    return;
                for (auto it = described.cbegin(); it != described.cend(); ++it)
                    self->m_describing.remove(it.key());
                // Counts batches, not items: several can overlap when results follow each other
                // quickly, and rowsReady() holds only after the last one is in.
                --self->m_rowsPending;
                self->m_rows.insert(described);
                if (self->m_junk) {
                    QList<FileItem> all;
                    // Uses the categories as they are now, not those the batch started with, so
                    // descriptions that arrive for an already replaced result are dropped at once.
                    for (const JunkCategory &cat : self->m_junk->categories())
                        all << cat.items;
                    self->m_rows.retainOnly(all); // forget the rows of older results
                }
                self->refresh();
                emit self->rowsDescribed();
            },
            Qt::QueuedConnection);
    });
}

std::optional<QString> JunkPage::blockedNow(const FileItem &item)
{
    if (item.blockReason)
        return item.blockReason;
    // The first running owner in the list gives the text. The answer holds only for this moment,
    // so after that application quits the next running owner can become the reason.
    for (const QString &owner : item.stoppedOwnerIDs)
        if (RunningAppsMonitor::shared().isRunning(owner))
            return appDisplayName(owner) + Lang::pick(" 正在运行，退出后再清理", " is running — quit it first");
    return std::nullopt;
}

// Answers positions in the category's item list, in the order the filter gives them, not rows of a
// view. An index outside the current categories gives an empty list.
QList<int> JunkPage::visibleIndices(int category) const
{
    if (!m_junk || category < 0 || category >= m_junk->categories().size())
        return {};
    return m_filter.visibleIndices(m_junk->categories().at(category).items, m_rows);
}

// Two scopes meet here: the routine and review sections and their totals follow the filter, while
// the blocked list, the unchecked list and the plan cover all items. A search therefore never
// changes what a clean-up would process.
void JunkPage::refresh()
{
    const QList<JunkCategory> empty;
    // A named empty list keeps the reference valid for the whole function when there is no model,
    // and no categories are copied when there is one.
    const QList<JunkCategory> &cats = m_junk ? m_junk->categories() : empty;

    QList<int> routine;
    QList<int> review;
    qsizetype routineCount = 0, reviewCount = 0;
    qint64 routineBytes = 0, reviewBytes = 0;
    QList<JunkBlockedList::Entry> blocked;
    qint64 blockedBytes = 0;
    QList<int> unchecked;
    QStringList emptyTitles;
    int hidden = 0;
    const bool queried = !m_filter.query.isEmpty();

    for (int ci = 0; ci < cats.size(); ++ci) {
        const JunkCategory &cat = cats.at(ci);
        const QList<int> visible = m_filter.visibleIndices(cat.items, m_rows);
        const bool isReview = cat.review || cat.alwaysPermanent;
        if (!visible.isEmpty()) {
            qint64 bytes = 0;
            for (int i : visible)
                bytes += cat.items.at(i).size;
            if (isReview) {
                review << ci;
                reviewCount += visible.size();
                reviewBytes += bytes;
            } else {
                routine << ci;
                routineCount += visible.size();
                routineBytes += bytes;
            }
        }
        for (int ii = 0; ii < cat.items.size(); ++ii) {
            const FileItem &item = cat.items.at(ii);
            if (const std::optional<QString> reason = blockedNow(item)) {
                blocked << JunkBlockedList::Entry{ci, ii, *reason};
                blockedBytes += item.size;
            }
            // With a search for which only one of three selected items matches, this ends at 2. It
            // stays 0 without search text, whatever the other filter settings are.
            if (queried && item.selected && !m_filter.matches(item, m_rows.info(item)))
                ++hidden;
        }
        // A cancelled category counts as unchecked even without a listed path, because its empty
        // list proves nothing. One whose finds are listed elsewhere is not reported as empty
        // either.
        if (cat.scanCancelled || !cat.unchecked.isEmpty())
            unchecked << ci;
        else if (cat.items.isEmpty() && !cat.foundElsewhere)
            emptyTitles << cat.title;
    }

    m_routineDetail = itemsDetail(routineCount, routineBytes);
    m_reviewDetail = itemsDetail(reviewCount, reviewBytes);
    m_blockedDetail = itemsDetail(blocked.size(), blockedBytes);
    const int l = distinctUnchecked(cats, &unchecked);
    m_uncheckedDetail = Lang::counted(l, "%1 个位置", "%1 location", "%1 locations");
    m_nothingFound = emptyTitles.isEmpty() ? QString()
                     : Lang::isEnglish() ? QStringLiteral("Nothing found in: ") + emptyTitles.join(QStringLiteral(", "))
                                         : emptyTitles.join(QStringLiteral("、")) + QStringLiteral("：没有发现");
    // Needs an active filter, so that a scan that found nothing is not presented as a search
    // without matches.
    m_noMatch = routine.isEmpty() && review.isEmpty() && m_filter.isActive();
    m_hiddenSelected = hidden;
    // Owners as described at scan time: a refresh (every keystroke in the
    // search) reads no disk.
    m_plan = JunkDeletionPlan::fromCategories(cats, DeleteMode::current(), m_rows.pathOwnersLookup());

    // The texts and the plan are set before the lists and the status card are updated, and
    // updated() comes last, so whoever reads the page on these signals sees values of the same
    // pass.
    m_routine->update(routine);
    m_review->update(review);
    m_blocked->update(blocked);
    m_unchecked->update(unchecked);
    m_status->update(m_plan);
    emit updated();
}

// Scanning is tested first, so a rescan shows the scanning state although an earlier result
// exists.
JunkPage::State JunkPage::state() const
{
    if (m_junk && m_junk->scanning())
        return Scanning;
    if (m_junk && m_junk->scannedOnce())
        return Result;
    return Start;
}

QString JunkPage::subtitle() const
{
    if (!m_junk || !m_junk->scannedOnce() || m_junk->scanning())
        return Lang::pick("缓存、日志、开发垃圾，以及已卸载 App 留下的残留",
                          "Caches, logs, dev junk and leftovers of removed apps");
    const QList<JunkCategory> &cats = m_junk->categories();
    QString time;
    // The time in the page's language, not in the system's locale.
    const QLocale locale = Lang::isEnglish() ? QLocale(QLocale::English, QLocale::UnitedStates)
                                             : QLocale(QLocale::Chinese, QLocale::China);
    if (const std::optional<QDateTime> when = CleaningSettings::lastJunkScan.stored())
        time = locale.toString(when->toLocalTime().time(), QLocale::ShortFormat);
    qsizetype n = 0;
    bool cancelled = false;
    for (const JunkCategory &cat : cats) {
        n += cat.items.size();
        cancelled = cancelled || cat.scanCancelled;
    }
    const int u = distinctUnchecked(cats);
    QStringList parts;
    parts << Lang::pick(time + QStringLiteral(" 扫描"), QStringLiteral("Scanned ") + time);
    parts << Lang::counted(n, "%1 个候选", "%1 candidate", "%1 candidates");
    // Unchecked locations outrank a cancelled scan, and only with neither does the text claim full
    // coverage. A line can read "Scanned 2:05 PM · 12 candidates · 3 unchecked".
    if (u > 0)
        parts << Lang::pick(QStringLiteral("%1 个位置未检查").arg(u), QStringLiteral("%1 unchecked").arg(u));
    else if (cancelled)
        parts << Lang::pick("扫描未完成", "Scan incomplete");
    else
        parts << Lang::pick("范围已全部检查", "All locations checked");
    return parts.join(QStringLiteral(" · "));
}

bool JunkPage::scanning() const
{
    return m_junk && m_junk->scanning();
}

bool JunkPage::busy() const
{
    return m_junk && m_junk->cleaning();
}

bool JunkPage::rescanVisible() const
{
    return m_junk && m_junk->scannedOnce() && !m_junk->scanning();
}

double JunkPage::progress() const
{
    return m_junk ? std::clamp(m_junk->progress(), 0.0, 1.0) : 0.0;
}

QString JunkPage::progressLabel() const
{
    return m_junk ? m_junk->progressLabel() : QString();
}

// The single way to change the filter. The setters below edit a copy, because a change made
// directly in m_filter would compare equal here and neither signal nor refresh.
void JunkPage::setFilter(const JunkFilter &filter)
{
    if (m_filter == filter)
        return;
    m_filter = filter;
    emit filterChanged();
    refresh();
}

void JunkPage::setQuery(const QString &query)
{
    JunkFilter f = m_filter;
    f.query = query;
    setFilter(f);
}

void JunkPage::setSortIndex(int index)
{
    JunkFilter f = m_filter;
    // Index 1 is name and every other value is size; this must match sortIndex() and the order of
    // sortLabels().
    f.sort = index == 1 ? JunkFilter::Sort::name : JunkFilter::Sort::size;
    setFilter(f);
}

void JunkPage::setOnlySelected(bool on)
{
    JunkFilter f = m_filter;
    f.onlySelected = on;
    setFilter(f);
}

QStringList JunkPage::sortLabels() const
{
    return {JunkFilter::label(JunkFilter::Sort::size), JunkFilter::label(JunkFilter::Sort::name)};
}

QString JunkPage::summary() const
{
    return m_plan.summary();
}

QString JunkPage::shortSummary() const
{
    return m_plan.shortSummary();
}

// The hidden selection comes first, since those items would be processed unseen. The second note
// applies when something is selected but all of it is blocked. Only the first one is a warning, so
// barNoteWarns() must test the same condition.
QString JunkPage::barNote() const
{
    if (m_hiddenSelected >= 1)
        return Lang::pick(
            QStringLiteral("另有 %1 项已选被搜索隐藏，仍会处理").arg(m_hiddenSelected),
            QStringLiteral("%1 selected items hidden by search will still be processed").arg(m_hiddenSelected));
    if (!m_plan.allItems().isEmpty() && m_plan.unblockedAll().isEmpty())
        return Lang::pick("已选的都会跳过，原因见「当前无法处理」",
                          "Everything selected will be skipped — see Can't Process Now");
    return {};
}

bool JunkPage::barNoteWarns() const
{
    return m_hiddenSelected >= 1;
}

bool JunkPage::canSuggest() const
{
    return m_junk && m_junk->hasUnselectedSuggestions();
}

bool JunkPage::hasSelection() const
{
    return !m_plan.allItems().isEmpty();
}

// Stricter than hasSelection(): a selection made up only of blocked items leaves nothing to
// review.
bool JunkPage::reviewEnabled() const
{
    return !busy() && !m_plan.unblockedAll().isEmpty();
}

void JunkPage::startScan()
{
    if (m_junk)
        m_junk->startScan();
}

void JunkPage::selectSuggested()
{
    if (m_junk && !busy())
        m_junk->selectSuggested();
}

void JunkPage::clearSelection()
{
    if (m_junk && !busy())
        m_junk->clearSelection();
}

void JunkPage::toggleCategory(int category)
{
    if (m_junk)
        m_junk->toggleCategory(category);
}

void JunkPage::toggleExpanded(int category)
{
    if (m_junk)
        m_junk->toggleExpanded(category);
}

void JunkPage::setItemSelected(int category, int item, bool on)
{
    if (m_junk)
        m_junk->setItemSelected(category, item, on);
}

// Allows one review at a time. The plan is built anew instead of taken from m_plan, because the
// delete mode may have changed since the last refresh and none of the signals connected here
// reports that.
void JunkPage::openReview()
{
    if (!m_junk || m_pending || !reviewEnabled())
        return;
    auto *session = new JunkReviewSession(
        JunkDeletionPlan::fromCategories(m_junk->categories(), DeleteMode::current(), m_rows.pathOwnersLookup()),
        &m_rows, this, m_changeCheck);
    connect(session, &JunkReviewSession::cancelled, this, &JunkPage::closeReview);
    connect(session, &JunkReviewSession::confirmed, this, [this](const JunkDeletionPlan &plan) {
        closeReview();
        // The plan is captured by value, since the reference may belong to the session that was
        // just closed. The model is held weakly in case it goes away before the timer fires.
        QPointer<JunkModel> model = m_junk;
        // The sheet is gone before the clean-up starts; nothing waits for it.
        QTimer::singleShot(0, this, [model, plan] {
            if (model)
                model->runCleanup(plan, true, true);
        });
    });
    m_pending = session;
    emit reviewChanged();
    // Comes last, so that anything the check signals finds the connections made and m_pending set.
    session->startCheck();
}

void JunkPage::closeReview()
{
    if (!m_pending)
        return;
    // This can run inside a signal of the session itself, so deletion has to wait for the event
    // loop. m_pending is cleared before reviewChanged(), so that readers no longer get the closing
    // session.
    m_pending->deleteLater();
    m_pending = nullptr;
    emit reviewChanged();
}

void JunkPage::openFullDiskAccess()
{
    // Success gives an empty note, which also removes the one left by an earlier failed attempt.
    const QString note = platform::openFullDiskAccessSettings() ? QString() : FS::fullDiskAccessSettingsMissing();
    if (note == m_accessNote)
        return;
    m_accessNote = note;
    emit accessNoteChanged();
}

void JunkPage::reveal(const QString &path)
{
    platform::revealInFileManager(path);
}

void JunkPage::setFocusTarget(const QString &id)
{
    if (m_focusTarget == id)
        return;
    m_focusTarget = id;
    emit focusTargetChanged();
}

// Works in two steps: now it opens the requested category and lifts the search and the
// selected-only filter, which could hide the target, keeping the sort order. The scroll and the
// focus follow on the next turn.
void JunkPage::applyFocusRequest()
{
    if (!m_junk || m_junk->focus().isEmpty())
        return;
    const QString focus = m_junk->focus();
    const QList<JunkCategory> &cats = m_junk->categories();
    for (int i = 0; i < cats.size(); ++i) {
        if (cats.at(i).id == focus && !cats.at(i).expanded) {
            toggleExpanded(i);
            break;
        }
    }
    JunkFilter f = m_filter;
    f.query.clear();
    f.onlySelected = false;
    setFilter(f);

    // One turn later, so that the view has laid the open card out.
    QPointer<JunkModel> model = m_junk;
    QTimer::singleShot(0, this, [this, model, focus] {
        // The page was given another model, or the model is gone, so the request no longer
        // applies.
        if (!model || model != m_junk)
            return;
        emit scrollRequested(focus);
        QString target;
        const QList<JunkCategory> &cats = model->categories();
        // "review" stands for the first review category that has items. "unchecked", and "blocked"
        // when no category has that id, leave the target empty: the view scrolls, but no category
        // takes the focus.
        if (focus == QLatin1String("review")) {
            for (const JunkCategory &cat : cats)
                if ((cat.review || cat.alwaysPermanent) && !cat.items.isEmpty()) {
                    target = cat.id;
                    break;
                }
        } else if (focus != QLatin1String("unchecked")) {
            for (const JunkCategory &cat : cats)
                if (cat.id == focus) {
                    target = cat.id;
                    break;
                }
        }
        setFocusTarget(target);
        // Clears the request only if it is still the one handled here, so a newer one made
        // meanwhile survives. A focusChanged caused by clearing ends at the empty check at the top
        // of applyFocusRequest().
        if (model->focus() == focus)
            model->requestFocus(QString());
    });
}

#include "moc_JunkPage.cpp"
