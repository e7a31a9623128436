// The folder organizer's shared state and the Desktop Vesk page's actions.
#include "organizer/FolderOrganizer.h"

#include "foundation/Clock.h"
#include "foundation/FS.h"
#include "foundation/Format.h"
#include "foundation/IfAlive.h"
#include "foundation/JournalEntry.h"
#include "foundation/Lang.h"
#include "platform/system/HostPlaces.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QVariantMap>
#include <QtConcurrent>
#include <algorithm>
#include <functional>

namespace {

QSet<OrganizeCategory::Category> allBut(std::initializer_list<OrganizeCategory::Category> left)
{
    // Built from the full list of categories, so one added there is included unless it is named in
    // the argument.
    QSet<OrganizeCategory::Category> set;
    for (OrganizeCategory::Category category : OrganizeCategory::allCases) {
        if (std::find(left.begin(), left.end(), category) == left.end())
            set.insert(category);
    }
    return set;
}

QString dateText(const QDateTime &date)
{
    // Shown in local time. English uses a fixed English locale, whatever the system's is: 14:07
    // reads "2:07 PM" in English and "14:07" in Chinese.
    const QDateTime local = date.toLocalTime();
    return Lang::isEnglish() ? QLocale(QLocale::English).toString(local, QStringLiteral("MMM d, yyyy, h:mm AP"))
                             : local.toString(QStringLiteral("yyyy年M月d日 HH:mm"));
}

// The files of `moves` that `left` picks, each with what kept it where it
// is, one a line ("name: reason"), the first few and how many more: the
// page has no other place that tells which files a run left and why.
QString leftFiles(const QList<OrganizeMove> &moves, const std::function<bool(const OrganizeMove &)> &left)
{
    constexpr int shown = 5;
    QStringList lines;
    int more = 0;
    for (const OrganizeMove &move : moves) {
        // A move without an issue has no reason to show, so it is left out even when the predicate
        // would pick it.
        if (!move.issue || !left(move))
            continue;
        // Past the fifth line files are only counted: 7 matches give 5 lines and then "and 2
        // more".
        if (lines.size() == shown) {
            ++more;
            continue;
        }
        // One line per file, a line break in its name shown as the lists show it.
        lines << oneLineName(QFileInfo(move.source).fileName() + Lang::pick("：", ": ") + *move.issue);
    }
    if (more > 0)
        lines << (Lang::isEnglish() ? QStringLiteral("and %1 more").arg(more) : QStringLiteral("另有 %1 项").arg(more));
    return lines.join(u'\n');
}

} // namespace

FolderOrganizer &FolderOrganizer::shared()
{
    // Made at the first call, which also reads the journal, and not deleted here, so references
    // handed out stay valid. The Desktop path is looked up only that once.
    static FolderOrganizer *organizer =
        new FolderOrganizer(platform::HostPlaces::forHome(FS::home()).desktopFolder(),
                            allBut({OrganizeCategory::audio, OrganizeCategory::other}), OrganizerJournal::standard());
    return *organizer;
}

FolderOrganizer &FolderOrganizer::sharedAll()
{
    // Loads the same standard journal as shared(), but has its own busy flag, preview and
    // selection, so being busy in one does not hold back the other.
    static FolderOrganizer *organizer =
        new FolderOrganizer(platform::HostPlaces::forHome(FS::home()).userFolder(platform::UserFolder::downloads),
                            allBut({OrganizeCategory::other}), OrganizerJournal::standard());
    return *organizer;
}

FolderOrganizer::FolderOrganizer(const QString &root, const QSet<Category> &enabled, const OrganizerJournal &journal,
                                 QObject *parent)
    : QObject(parent)
    , m_root(root)
    , m_enabled(enabled)
    , m_journal(journal)
{
    // Without a journal file there is no history and nothing to report. A link whose target is
    // gone fails the exists test, so it is asked for separately and goes on to the load instead of
    // passing for a first start.
    if (!QFileInfo::exists(journal.path()) && !QFileInfo(journal.path()).isSymLink())
        return;
    QString error;
    // The members are set directly, without signals, since nothing can be connected to the object
    // yet.
    if (const std::optional<QList<OrganizeBatch>> history = m_journal.load(error))
        m_history = *history;
    else
        m_notice = Lang::pick("无法读取整理记录：", "Could not read organization history: ") + error;
}

QString FolderOrganizer::rootName() const
{
    // A path that ends in a slash, such as "/", has no file name, so the whole path is shown.
    const QString name = QFileInfo(m_root).fileName();
    return name.isEmpty() ? m_root : name;
}

void FolderOrganizer::setRoot(const QString &path)
{
    // The signals go out only for a real change, while the reset below runs each time.
    if (path != m_root) {
        m_root = path;
        emit rootChanged();
        emit historyChanged(); // the rows shown belong to the folder
    }
    resetPreview();
}

void FolderOrganizer::setEnabled(const QSet<Category> &enabled)
{
    if (enabled != m_enabled) {
        m_enabled = enabled;
        emit enabledChanged();
    }
    resetPreview();
}

void FolderOrganizer::setCategoryEnabled(int category, bool on)
{
    // The number comes from QML, so it is checked before the cast to the enum; one out of range
    // changes nothing.
    if (category < 0 || category > OrganizeCategory::other)
        return;
    QSet<Category> next = m_enabled;
    if (on)
        next.insert(Category(category));
    else
        next.remove(Category(category));
    // Works on a copy and goes through setEnabled, which compares it with the current set, emits
    // the signal and drops the preview made with the old categories.
    setEnabled(next);
}

void FolderOrganizer::setOlderThanDays(int days)
{
    m_olderThanDays = days;
    // A plan made with the old age limit no longer fits, so it goes. There is no signal for the
    // days themselves, as they are not a QML property.
    resetPreview();
}

QVariantList FolderOrganizer::categories() const
{
    QVariantList out;
    for (Category category : OrganizeCategory::allCases) {
        if (category == OrganizeCategory::other)
            continue;
        out << QVariantMap{{QStringLiteral("category"), int(category)},
                           {QStringLiteral("title"), OrganizeCategory::title(category)},
                           {QStringLiteral("enabled"), m_enabled.contains(category)}};
    }
    return out;
}

void FolderOrganizer::setMoveSelected(const QString &id, bool on)
{
    // Accepts the form without braces that previewRows hands out.
    const QUuid uuid = QUuid::fromString(id);
    // Setting a state that already holds emits nothing, so a view that writes back what it has
    // just read does not cause another update.
    if (on == m_selected.contains(uuid))
        return;
    if (on)
        m_selected.insert(uuid);
    else
        m_selected.remove(uuid);
    emit previewChanged();
}

QVariantList FolderOrganizer::previewRows() const
{
    QVariantList out;
    // No rows without a plan, even if a selection is still stored.
    if (!m_plan)
        return out;
    for (const OrganizeMove &move : m_plan->moves) {
        out << QVariantMap{{QStringLiteral("id"), move.id.toString(QUuid::WithoutBraces)},
                           {QStringLiteral("path"), move.source},
                           {QStringLiteral("name"), oneLineName(QFileInfo(move.source).fileName())},
                           {QStringLiteral("category"), OrganizeCategory::title(move.category)},
                           {QStringLiteral("selected"), m_selected.contains(move.id)}};
    }
    return out;
}

int FolderOrganizer::selectedCount() const
{
    if (!m_plan)
        return 0;
    // Counts the plan's moves rather than the size of the selection, because the selection may
    // hold ids that belong to no planned move, as after a failed run.
    int n = 0;
    for (const OrganizeMove &move : m_plan->moves)
        n += m_selected.contains(move.id) ? 1 : 0;
    return n;
}

QVariantList FolderOrganizer::historyRows() const
{
    QVariantList out;
    QString ignored;
    // Plans carry the root with links resolved, so the folder is resolved too before it is
    // compared with the runs. If it cannot be resolved, there are no rows.
    const std::optional<QString> root = resolveRoot(m_root, ignored);
    if (!root)
        return out;
    // Walks from the end of the list to put the newest run first. The limit is on rows added, not
    // runs visited, so runs of other folders do not use up the ten.
    for (qsizetype i = m_history.size() - 1; i >= 0 && out.size() < 10; --i) {
        const OrganizeBatch &batch = m_history.at(i);
        if (batch.root != *root)
            continue;
        // Besides the files filed, the row counts and offers to take back a
        // file whose way back the system refused ("undoing", still filed) and
        // one a run cut short was moving ("moving" with no outcome written:
        // it may have reached the organized folder; undo finds it either way).
        int moved = 0;
        for (const OrganizeMove &move : batch.moves) {
            // For example, two "moved", one "undone" and one "moving" with an issue count as 2.
            // The issue means the outcome was written down, so that last file is not in doubt.
            moved += move.status == QLatin1String("moved") || move.status == QLatin1String("undoing")
                             || (move.status == QLatin1String("moving") && !move.issue)
                         ? 1
                         : 0;
        }
        out << QVariantMap{{QStringLiteral("id"), batch.id.toString(QUuid::WithoutBraces)},
                           {QStringLiteral("date"), dateText(batch.date)},
                           {QStringLiteral("files"), Lang::counted(moved, "%1 个文件", "%1 file", "%1 files")},
                           {QStringLiteral("undoable"), moved > 0},
                           // A run that filed nothing was never undone either.
                           {QStringLiteral("undone"), batch.count(QStringLiteral("undone")) > 0}};
    }
    return out;
}

void FolderOrganizer::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void FolderOrganizer::setNotice(const QString &notice)
{
    if (notice == m_notice)
        return;
    m_notice = notice;
    emit noticeChanged();
}

void FolderOrganizer::setPlan(std::optional<OrganizePlan> plan, QSet<QUuid> selected)
{
    // Plan and selection change together before the one signal, so a view never reads a new plan
    // with the old ticks.
    m_plan = std::move(plan);
    m_selected = std::move(selected);
    emit previewChanged();
}

void FolderOrganizer::resetPreview()
{
    // Clears the notice as well as the plan, so a caller that has something to tell must set its
    // notice after this call.
    setPlan(std::nullopt, {});
    setNotice(QString());
}

bool FolderOrganizer::reloadHistory(QString &error)
{
    // Loaded into a local first: the rows on show are replaced only when the whole read succeeded.
    const std::optional<QList<OrganizeBatch>> history = m_journal.load(error);
    if (!history)
        return false;
    m_history = *history;
    emit historyChanged();
    return true;
}

void FolderOrganizer::preview()
{
    if (m_busy)
        return;
    // Set before the worker starts, so a second click finds the flag already up.
    setBusy(true);
    resetPreview();
    struct Outcome
    {
        std::optional<OrganizePlan> plan;
        QString error;
    };
    // The worker gets copies and does not touch the members, which the GUI thread may change while
    // it runs.
    const QString root = m_root;
    const QSet<Category> enabled = m_enabled;
    const int days = m_olderThanDays;
    const QDateTime now = Clock::shared().now();
    // Planning reads the disk and so runs on a worker. The continuation is given qApp as its
    // context, which brings it back to the GUI thread, where the members and signals belong.
    QtConcurrent::run([root, enabled, days, now] {
        Outcome outcome;
        outcome.plan = makePlan(root, enabled, days, now, outcome.error);
        return outcome;
    }).then(qApp, ifAlive(this, [this](const Outcome &outcome) {
                if (outcome.plan) {
                    QSet<QUuid> ids;
                    // Each candidate starts out ticked; the user unticks what should stay.
                    for (const OrganizeMove &move : outcome.plan->moves)
                        ids.insert(move.id);
                    const int count = int(outcome.plan->moves.size());
                    setPlan(outcome.plan, ids);
                    // The count fills %1 and the arg call below fills the %2 that remains: 3
                    // candidates and 4 skipped read "Preview: 3 candidates, 4 skipped; nothing
                    // moved yet".
                    setNotice(Lang::counted(count, "预览完成：%1 个候选，跳过 %2 项；尚未移动文件",
                                            "Preview: %1 candidate, %2 skipped; nothing moved yet",
                                            "Preview: %1 candidates, %2 skipped; nothing moved yet")
                                  .arg(outcome.plan->skipped));
                } else {
                    setNotice(outcome.error);
                }
                // Last on both paths, so the page's actions stay off until the plan and the notice
                // are in place.
                setBusy(false);
            }));
}

void FolderOrganizer::runPlan()
{
    if (m_busy || !m_plan)
        return;
    setBusy(true);
    // The ticks are kept apart from the plan in m_selected. They are written into this copy, which
    // is what the worker gets, and the stored plan stays as it is until the run ends.
    OrganizePlan plan = *m_plan;
    for (OrganizeMove &move : plan.moves)
        move.selected = m_selected.contains(move.id);
    struct Outcome
    {
        std::optional<OrganizeBatch> batch;
        QString error;
    };
    const OrganizerJournal journal = m_journal;
    QtConcurrent::run([plan, journal] {
        Outcome outcome;
        outcome.batch = apply(plan, journal, outcome.error);
        return outcome;
    }).then(qApp, ifAlive(this, [this](const Outcome &outcome) {
                QString reloadError;
                if (outcome.batch) {
                    const int moved = outcome.batch->count(QStringLiteral("moved"));
                    int incomplete = 0;
                    // Any move with an issue counts as incomplete, whatever its status.
                    for (const OrganizeMove &move : outcome.batch->moves)
                        incomplete += move.issue ? 1 : 0;
                    // A run that moved nothing leaves no entry. This is the program's general
                    // journal, separate from the organizer's own, which undo relies on.
                    if (moved > 0) {
                        JournalEntry::record(
                            Lang::counted(moved, "收纳了 %1 个文件", "Filed %1 file", "Filed %1 files"),
                            QStringLiteral("tray.full"),
                            Lang::pick("可以在桌面收纳里一键撤销", "Undo anytime in Desktop Vesk"),
                            QStringLiteral("desktopVesk"), Clock::shared().now());
                    }
                    QString notice = Lang::counted(moved, "已移动 %1 个文件；%2 项未完成，可查看记录",
                                                   "Moved %1 file; %2 incomplete; review history",
                                                   "Moved %1 files; %2 incomplete; review history")
                                         .arg(incomplete);
                    // The predicate accepts everything, because leftFiles already drops the moves
                    // without an issue.
                    if (incomplete > 0)
                        notice += u'\n' + leftFiles(outcome.batch->moves, [](const OrganizeMove &) { return true; });
                    setNotice(notice);
                    // The plan is used up: its files have moved, so running it again would start
                    // from sources that are gone.
                    setPlan(std::nullopt, {});
                } else {
                    setNotice(Lang::pick("整理已停止，请查看记录：", "Organization stopped; review history: ")
                              + outcome.error);
                    // The plan goes here too, since part of it may have been carried out. The
                    // ticks stay stored, but without a plan selectedCount gives 0.
                    setPlan(std::nullopt, m_selected);
                }
                // Done after a failure as well, because the run is journaled before its first move
                // and may have left a record. If the journal cannot be read, that notice replaces
                // the one about the run.
                if (!reloadHistory(reloadError))
                    setNotice(reloadError);
                setBusy(false);
            }));
}

void FolderOrganizer::undoBatch(const QString &id)
{
    if (m_busy)
        return;
    setBusy(true);
    struct Outcome
    {
        std::optional<OrganizeBatch> batch;
        QString error;
    };
    // Undo works from the journal and the run's id alone; it needs neither the current folder nor
    // a plan.
    const OrganizerJournal journal = m_journal;
    const QUuid batchId = QUuid::fromString(id);
    QtConcurrent::run([batchId, journal] {
        Outcome outcome;
        outcome.batch = undo(batchId, journal, outcome.error);
        return outcome;
    }).then(qApp, ifAlive(this, [this](const Outcome &outcome) {
                QString reloadError;
                // On a failure, or when the journal cannot be read again below, only the notice
                // changes: the preview and the history rows on show stay.
                if (!outcome.batch) {
                    setNotice(outcome.error);
                } else if (!reloadHistory(reloadError)) {
                    setNotice(reloadError);
                } else {
                    bool left = false;
                    for (const OrganizeMove &move : outcome.batch->moves) {
                        // These three statuses mean the file has not been taken back. One such
                        // file is enough to change the notice from complete to partial.
                        left = left || move.status == QLatin1String("moved") || move.status == QLatin1String("moving")
                               || move.status == QLatin1String("undoing");
                    }
                    // Files that are back in the folder could be candidates again, so a preview
                    // made before the undo is out of date.
                    setPlan(std::nullopt, {});
                    if (left)
                        setNotice(Lang::pick("部分文件无法撤销，请查看具体原因；未覆盖任何文件",
                                             "Some files could not be restored; review details. Nothing overwritten")
                                  + u'\n' + leftFiles(outcome.batch->moves, [](const OrganizeMove &move) {
                                        // The same three statuses as in the loop above. Keep the
                                        // two in step, or the notice and its list of files will
                                        // disagree.
                                        return move.status == QLatin1String("moved")
                                               || move.status == QLatin1String("moving")
                                               || move.status == QLatin1String("undoing");
                                    }));
                    else
                        setNotice(Lang::pick("撤销完成，文件已回到原位置", "Undo complete; files restored"));
                }
                setBusy(false);
            }));
}
