/*
 * Takes a drop from the pointer to the Trash in two stages with the user's decision between them.
 * drop() and feed() send the paths to a worker, where sort() judges and measures them; sortedIn()
 * then either stores a plan or lets the mascot refuse. The optional m_plan is the state between
 * the stages: cancel() and confirm() do nothing without it, and both clear it before announcing
 * the change. After confirm() the deletion runs asynchronously, and ate() reports its outcome.
 */
#include "mascot/PemmoFeeder.h"

#include "foundation/Clock.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/FileSnapshot.h"
#include "foundation/Format.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"
#include "mascot/PemmoBrain.h"
#include "mascot/PemmoFeastReports.h"
#include "mascot/PemmoHeroState.h"

#include <QFileInfo>
#include <QtConcurrent>

namespace {

// The path as the user reads it, the home folder as "~".
QString shownPath(const QString &path)
{
    const QString home = FS::home();
    if (path == home)
        return QStringLiteral("~");
    // The slash keeps a sibling with the same beginning apart: with the home "/Users/me",
    // "/Users/me/a" becomes "~/a" while "/Users/me2/a" stays whole.
    if (path.startsWith(home + u'/'))
        return u'~' + path.mid(home.size());
    return path;
}

} // namespace

PemmoFeeder::PemmoFeeder(PemmoHeroState &hero)
    : QObject(&hero)
    , m_hero(hero)
{
}

bool PemmoFeeder::bounce() const
{
    return m_hero.motionAllowed();
}

QString PemmoFeeder::tone() const
{
    return personal() ? QStringLiteral("caution") : QStringLiteral("normal");
}

QVariantList PemmoFeeder::rows() const
{
    QVariantList rows;
    if (!m_plan)
        return rows;
    for (qsizetype i = 0; i < m_plan->items.size(); ++i) {
        const FileItem &item = m_plan->items[i];
        // A missing taste falls back to other, so a shorter list cannot be read past its end.
        const PemmoFeast::Taste taste = m_plan->tastes.value(i, PemmoFeast::Taste::other);
        rows.append(QVariantMap{
            {QStringLiteral("symbol"), PemmoFeast::symbol(taste)},
            {QStringLiteral("personal"), PemmoFeast::isPersonal(taste)},
            {QStringLiteral("title"), QFileInfo(item.url).fileName()},
            {QStringLiteral("detail"), shownPath(item.url)},
            {QStringLiteral("bytes"), item.size},
        });
    }
    return rows;
}

void PemmoFeeder::drop(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    PemmoBrain &brain = *m_hero.brain();
    // Done before the busy check so that the hover ends whether the drop is accepted or turned
    // away.
    brain.feedHover(false, bounce());
    // A drop during other work is discarded, not queued; the user has to repeat it.
    if (m_hero.busy()) {
        brain.refuse(Lang::pick("我正忙着呢，等忙完再喂我～", "Busy right now — feed me after~"), bounce());
        return;
    }
    feed(paths);
}

void PemmoFeeder::feed(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    // Judging and measuring read the disk, so they run on a worker with their own copy of the
    // paths. The continuation runs in the thread of qApp, where m_plan and the mascot may be
    // touched; this object could be gone by then, hence ifAlive.
    QtConcurrent::run([paths] {
        return sort(paths);
    }).then(qApp, ifAlive(this, [this](const Sorted &sorted) { sortedIn(sorted); }));
}

PemmoFeeder::Sorted PemmoFeeder::sort(const QStringList &paths)
{
    Sorted sorted;
    QStringList edible;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // A link to a folder is not treated as a folder, so its taste comes from its name alone.
        const PemmoFeast::Verdict verdict = PemmoFeast::verdict(path, info.isDir() && !info.isSymLink());
        switch (verdict.kind) {
        case PemmoFeast::Verdict::Kind::eat:
            // Path and taste are appended together, and the items are later built in the order of
            // edible, so index i means the same item in both lists.
            edible.append(path);
            sorted.tastes.append(verdict.taste);
            break;
        case PemmoFeast::Verdict::Kind::app:
            sorted.apps.append(path);
            break;
        // Protected items and those already in the Trash; the verdict is kept because its kind
        // selects the words of refusal.
        default:
            sorted.refusals.append(verdict);
            break;
        }
    }
    // At most six measurements at once.
    const QHash<QString, FS::Measurement> sizes = FS::measureAll(edible, 6);
    // Read once, so that all items of a drop carry the same time.
    const QDateTime now = Clock::shared().now();
    for (const QString &path : std::as_const(edible)) {
        FileItem item;
        item.url = path;
        item.size = sizes.value(path).bytes;
        item.selected = true;
        item.snapshot = FileSnapshot::capture(path);
        item.scannedAt = now;
        sorted.items.append(item);
    }
    return sorted;
}

void PemmoFeeder::sortedIn(const Sorted &sorted)
{
    PemmoBrain &brain = *m_hero.brain();
    // Edible items take precedence: two files dropped with one application and one protected
    // folder give a plan of two with skipped at 2, and the application is not passed on. Without
    // anything edible, applications come before refusals, and only the first of either is acted
    // on.
    if (!sorted.items.isEmpty()) {
        PemmoFeastPlan plan;
        plan.items = sorted.items;
        plan.tastes = sorted.tastes;
        plan.skipped = int(sorted.refusals.size() + sorted.apps.size());
        m_plan = plan;
        emit planChanged();
    } else if (!sorted.apps.isEmpty()) {
        brain.refuse(PemmoFeast::refusalLine({PemmoFeast::Verdict::Kind::app}), bounce());
        brain.spawn(toUninstaller(sorted.apps.first()));
    } else if (!sorted.refusals.isEmpty()) {
        brain.refuse(PemmoFeast::refusalLine(sorted.refusals.first()), bounce());
    }
    // Emitted on each of the paths above, including those that leave no plan.
    emit dropSorted();
}

// The path is taken by value because the coroutine outlives the call that started it: a reference
// to the sorted list would dangle after the sleep. The pause lets the spoken line come before the
// uninstaller.
PemmoTask PemmoFeeder::toUninstaller(QString app)
{
    co_await m_hero.brain()->sleep(0.9);
    emit PemmoFeastReports::shared().appsDropped({QUrl::fromLocalFile(app)});
}

void PemmoFeeder::cancel()
{
    if (!m_plan)
        return;
    // Cleared before the signal, so whoever reads rows() in response gets an empty list.
    m_plan.reset();
    emit planChanged();
    PemmoBrain &brain = *m_hero.brain();
    if (brain.chatty() >= 1)
        brain.say(Lang::pick("好吧，不吃就不吃", "Okay, maybe later"), 2);
}

void PemmoFeeder::confirm()
{
    if (!m_plan)
        return;
    // The copy is needed because the plan is cleared at once. Clearing it before the deletion
    // starts also means that a second confirm() returns at the check above and cannot run the same
    // meal twice.
    const PemmoFeastPlan plan = *m_plan;
    m_plan.reset();
    emit planChanged();
    m_hero.brain()->chomp(PemmoFeast::tasteLine(plan.mainTaste(), plan.totalBytes(), int(plan.items.size())), bounce());
    DeletionEngine::RunRequest request;
    request.items = plan.items;
    // Always to the Trash: the dialog promised that every bite can be undone.
    request.mode = DeleteMode::trash;
    request.recordTitle = PemmoFeast::mealTitle(plan.items);
    DeletionEngine::run(request).result().then(qApp,
                                               ifAlive(this, [this](const RemoveResult &result) { ate(result); }));
}

void PemmoFeeder::ate(const RemoveResult &result)
{
    Toast toast;
    // Counts as eaten only if more was removed than was missing: 3 removed with 1 missing
    // succeeds, 1 removed with 1 missing does not. Failures are not examined here, so a partly
    // failed meal can still count.
    if (result.removed.size() > result.missing.size()) {
        toast.symbol = QStringLiteral("fork.knife");
        toast.recordID = result.recordID;
        toast.inTrash = true;
        // The text is given as a function with its own copy of the result, which stays valid after
        // this method returns and picks the language whenever it is called.
        toast.compose([result] {
            return std::pair{
                Lang::pick(QStringLiteral("Pemmo吃掉了 "), QStringLiteral("Pemmo ate ")) + formatBytes(result.freed),
                Lang::pick(QStringLiteral("在废纸篓里，可以撤销 · "), QStringLiteral("In the Trash, undoable · "))
                    + PemmoFeast::resultSummary(result)};
        });
    } else {
        m_hero.brain()->refuse(Lang::pick("没咽下去……", "Couldn't swallow that…"), bounce());
        toast.symbol = QStringLiteral("exclamationmark.circle.fill");
        toast.compose([result] {
            // The detail is the first failure's text; without failures, as when everything was
            // already gone, the summary takes its place.
            return std::pair{Lang::pick(QStringLiteral("Pemmo没吃下去"), QStringLiteral("Pemmo couldn't eat it")),
                             result.failed.isEmpty() ? PemmoFeast::resultSummary(result)
                                                     : result.failed.first().second};
        });
    }
    // Both outcomes are reported the same way, first to the application as a toast and then to
    // this object's own listeners.
    emit PemmoFeastReports::shared().feedback(Feedback::toastMessage(toast));
    emit eaten(result);
}

#include "moc_PemmoFeeder.cpp"
