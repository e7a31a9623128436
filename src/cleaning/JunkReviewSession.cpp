/*
 * Holds one pending deletion plan while the user takes a last look, and turns it into the
 * sections, texts and button states the sheet reads. The given plan stays as it was; narrow()
 * rebuilds an effective plan from it, without the paths the user left out and those found changed,
 * and the lists and buttons derive from that result. Confirming is impossible until the answer of
 * startCheck() has arrived through applyChanged(). The first confirm() that goes through, or
 * cancel(), ends the session.
 */
#include "cleaning/JunkReviewSession.h"

#include "foundation/FS.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "foundation/ScanCoverage.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QThreadPool>

namespace {

QString changedReason()
{
    return Lang::pick("文件有变化，已跳过；请重新扫描后再核对",
                      "File changed since scan — skipped; rescan and review again");
}

qint64 sumSizes(const QList<FileItem> &items)
{
    qint64 total = 0;
    for (const FileItem &item : items)
        total += item.size;
    return total;
}

} // namespace

// Nothing is narrowed yet, so the effective plan starts as a copy of the given one. The row cache
// is kept as a bare pointer and must outlive the session.
JunkReviewSession::JunkReviewSession(const JunkDeletionPlan &plan, const JunkRowCache *rows, QObject *parent,
                                     ChangeCheck check)
    : QObject(parent)
    , m_plan(plan)
    , m_effective(plan)
    , m_rows(rows)
    , m_check(check ? std::move(check) : ChangeCheck(&JunkDeletionPlan::changedItems))
{
}

// Starts over from m_plan with both sets joined, so it can run again after either set changes, and
// a new check result never brings back what the user left out.
void JunkReviewSession::narrow()
{
    m_effective = m_plan.removing(m_removed | m_changed);
}

// Copies the items and the check before leaving the calling thread, so the worker reads no member
// of the session, which may be gone by the time the check ends.
void JunkReviewSession::startCheck()
{
    const QList<FileItem> items = m_plan.allItems();
    const ChangeCheck check = m_check;
    QPointer<JunkReviewSession> self(this);
    QThreadPool::globalInstance()->start([self, items, check] {
        const QSet<QString> changed = check(items);
        // Posted to the application object, which does not depend on the session still being
        // there. The pointer is tested on that object's thread, so the answer for a session
        // deleted meanwhile is dropped.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, changed] {
                if (self)
                    self->applyChanged(changed);
            },
            Qt::QueuedConnection);
    });
}

// Replaces an earlier result instead of adding to it. The plan is narrowed before the signal goes
// out, so listeners already read the new lists.
void JunkReviewSession::applyChanged(const QSet<QString> &changed)
{
    m_changed = changed;
    m_checking = false;
    narrow();
    // The parameter hides the signal of the same name, hence the explicit this.
    emit this->changed();
}

QList<FileItem> JunkReviewSession::trashList() const
{
    return m_effective.unblocked(m_effective.trashItems());
}

QList<FileItem> JunkReviewSession::permanentList() const
{
    return m_effective.unblocked(m_effective.permanentItems());
}

QList<JunkReviewSession::SkippedRow> JunkReviewSession::skippedRows() const
{
    QList<SkippedRow> rows;
    for (const FileItem &item : m_effective.blocked)
        rows << SkippedRow{item, m_effective.blockReason(item).value_or(QString())};
    // Changed items are looked up in the full plan, because narrow() has already taken them out of
    // the effective one.
    if (!m_changed.isEmpty()) {
        for (const FileItem &item : m_plan.allItems())
            if (m_changed.contains(item.url))
                rows << SkippedRow{item, changedReason()};
    }
    return rows;
}

// Prefers the name worked out at scan time; without a cache or a stored row it falls back to the
// light description.
QString JunkReviewSession::nameOf(const FileItem &item) const
{
    if (m_rows)
        if (const JunkRowInfo *row = m_rows->find(item.id))
            return row->displayName;
    return JunkRowInfo::describeLight(item).displayName;
}

QString JunkReviewSession::title() const
{
    return Lang::pick("清理前看一眼", "Before Cleaning");
}

QString JunkReviewSession::subtitle() const
{
    return m_checking ? Lang::pick("正在确认文件没变…", "Making sure nothing changed…")
                      : Lang::pick("看一眼，没问题就动手", "Take a look, then go ahead");
}

QString JunkReviewSession::symbol() const
{
    return permanentList().isEmpty() ? QStringLiteral("checklist") : QStringLiteral("exclamationmark.triangle.fill");
}

// Follows the unblocked permanent items, so a blocked one does not raise the alarm, and leaving
// out the last one turns the tone back to Normal.
JunkReviewSession::Tone JunkReviewSession::tone() const
{
    return permanentList().isEmpty() ? Normal : Danger;
}

QString JunkReviewSession::cancelTitle() const
{
    return Lang::pick("返回检查", "Back to Review");
}

QString JunkReviewSession::confirmTitle() const
{
    return effectivePlan().actionTitle();
}

// m_checking starts out true, so a session cannot be confirmed before applyChanged() has run, even
// if the plan is full.
bool JunkReviewSession::confirmEnabled() const
{
    return !m_checking && !effectivePlan().unblockedAll().isEmpty();
}

// Off while anything would be deleted for good, so that step is not the default action.
bool JunkReviewSession::confirmIsDefault() const
{
    return permanentList().isEmpty();
}

// Not simply the opposite of confirmEnabled(): while the check runs both are false, so the sheet
// does not report an empty plan too early.
bool JunkReviewSession::nothingLeft() const
{
    return !m_checking && effectivePlan().unblockedAll().isEmpty();
}

QString JunkReviewSession::nothingLeftText() const
{
    return Lang::pick("没有可以处理的项目。", "Nothing left to process.");
}

bool JunkReviewSession::mixedNotice() const
{
    return !trashList().isEmpty() && !permanentList().isEmpty();
}

QString JunkReviewSession::mixedNoticeText() const
{
    return Lang::pick("这次同时包含两种操作：移入废纸篓的可以恢复，永久删除的不能。",
                      "This includes two actions: trashed items can be restored, permanently deleted ones cannot.");
}

// Builds the list anew from the current state on each call. A section without items is left out,
// and rows are made just for the open one. Skipped items carry a reason but no section size and
// cannot be left out, which is what a false `sized` stands for.
QVariantList JunkReviewSession::sections() const
{
    struct Def
    {
        Section section;
        QString key, symbol, tone, title, caption;
        bool sized;
    };
    const Def defs[] = {
        {TrashSection, QStringLiteral("trash"), QStringLiteral("trash.fill"), QStringLiteral("normal"),
         Lang::pick("移到废纸篓", "Move to Trash"),
         Lang::pick("能从废纸篓找回，清空废纸篓后才真正腾出空间",
                    "Recoverable from the Trash; space frees up when it's emptied"),
         true},
        {PermanentSection, QStringLiteral("permanent"), QStringLiteral("flame.fill"), QStringLiteral("danger"),
         Lang::pick("永久删除", "Delete Permanently"),
         Lang::pick("删了就找不回，空间马上腾出来", "Can't be undone; space frees up right away"), true},
        {SkippedSection, QStringLiteral("skipped"), QStringLiteral("forward.end.fill"), QStringLiteral("caution"),
         Lang::pick("这次跳过", "Skipped"),
         Lang::pick("正在用或有变化，这次不动它们", "In use or changed — left alone this time"), false},
    };

    QList<SkippedRow> skipped = skippedRows();
    // The reasons keyed by path; a path listed twice keeps its first reason.
    QHash<QString, QString> reasons;
    for (const SkippedRow &row : std::as_const(skipped))
        if (!reasons.contains(row.item.url))
            reasons.insert(row.item.url, row.reason);

    QList<FileItem> skippedItems;
    for (const SkippedRow &row : std::as_const(skipped))
        skippedItems << row.item;
    // Matched to defs by position: the order must stay trash, permanent, skipped, or items would
    // appear under the wrong heading.
    const QList<FileItem> lists[] = {trashList(), permanentList(), skippedItems};

    QVariantList out;
    for (int s = 0; s < 3; ++s) {
        const Def &def = defs[s];
        const QList<FileItem> &items = lists[s];
        if (items.isEmpty())
            continue;
        const bool open = m_open == def.section;
        const qsizetype n = items.size();
        const QString size = formatBytes(sumSizes(items));
        QVariantList rows;
        if (open) {
            for (qsizetype i = 0; i < n && i < rowCap; ++i) {
                const FileItem &item = items.at(i);
                rows << QVariantMap{
                    {QStringLiteral("name"), nameOf(item)},
                    {QStringLiteral("path"), oneLineName(FS::tildePath(item.url))},
                    {QStringLiteral("url"), item.url},
                    {QStringLiteral("sizeText"), formatBytes(item.size)},
                    {QStringLiteral("reason"),
                     def.sized ? QString() : ScanCoverage::shownReason(reasons.value(item.url))},
                    {QStringLiteral("leaveOutLabel"), Lang::pick("移除 ", "Remove ") + nameOf(item)},
                };
            }
        }
        // With 350 items and a cap of 300, the open section has 300 rows and the text speaks of 50
        // more; count and size still cover all 350.
        const qsizetype more = n > rowCap ? n - rowCap : 0;
        QString label = def.title + QLatin1Char(' ') + Lang::counted(n, "%1 项", "%1 item", "%1 items");
        if (def.sized)
            label += QLatin1Char(' ') + size;
        out << QVariantMap{
            {QStringLiteral("section"), int(def.section)},
            {QStringLiteral("key"), def.key},
            {QStringLiteral("symbol"), def.symbol},
            {QStringLiteral("tone"), def.tone},
            {QStringLiteral("title"), def.title},
            {QStringLiteral("caption"), def.caption},
            {QStringLiteral("count"), int(n)},
            {QStringLiteral("countText"), Lang::pick(QString::number(n) + QStringLiteral(" 项"), QString::number(n))},
            {QStringLiteral("sizeText"), def.sized ? size : QString()},
            {QStringLiteral("canLeaveOut"), def.sized},
            {QStringLiteral("open"), open},
            {QStringLiteral("rows"), rows},
            {QStringLiteral("moreText"), more > 0
                                             ? Lang::pick(QStringLiteral("另有 %1 项，可返回清理页查看").arg(more),
                                                          QStringLiteral("%1 more — see the cleaner page").arg(more))
                                             : QString()},
            {QStringLiteral("accessibleLabel"), label},
            {QStringLiteral("accessibleHint"),
             open ? Lang::pick("收起文件列表", "Hide files") : Lang::pick("展开文件列表", "Show files")},
        };
    }
    return out;
}

// Also works while the check is running, since narrow() joins both sets. A repeated path, or a
// call after the session has ended, changes nothing and sends no signal.
void JunkReviewSession::leaveOut(const QString &url)
{
    if (m_done || m_removed.contains(url))
        return;
    m_removed.insert(url);
    narrow();
    emit changed();
}

void JunkReviewSession::toggleSection(Section section)
{
    // Choosing the open section closes it; choosing another one replaces it, as a single value
    // holds the open section.
    m_open = m_open == section ? NoSection : section;
    emit changed();
}

void JunkReviewSession::confirm()
{
    // Tested here as well, because the method can be called whatever state the button shows.
    if (m_done || !confirmEnabled())
        return;
    // Set before the signal, so a slot that calls back into confirm() or cancel() finds the
    // session already ended.
    m_done = true;
    emit confirmed(effectivePlan().withoutBlocked());
}

void JunkReviewSession::cancel()
{
    if (m_done)
        return;
    m_done = true;
    emit cancelled();
}

#include "moc_JunkReviewSession.cpp"
