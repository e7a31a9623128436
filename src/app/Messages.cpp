/*
 * Holds the current toast and clean-up feedback, and turns removal results, undo steps and failed
 * writes into them. A clean-up result is composed in reportCleanup and handed to
 * presentCleanupFeedback, which stores it in both places and starts a timer chain that refreshes
 * the status and finally clears the feedback. The message id ties the parts together: it prevents
 * a second notch peek and tells the chain which feedback it may clear.
 */
#include "app/Messages.h"

#include "foundation/Defaults.h"
#include "foundation/IfAlive.h"

#include "foundation/CleanHistory.h"
#include "foundation/CoalescedWriter.h"
#include "foundation/CoreSettings.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "monitor/SystemStatus.h"
#include "notch/NotchController.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>

namespace {

// Delays of the post-clean refresh, each measured from the end of the step
// before: status refreshes at about 0.25 s, 1.0 s and 3.0 s, then the
// feedback clears a second later.
constexpr int cleanupRefreshDelays[] = {250, 750, 2000, 1000};

} // namespace

Messages::Messages(SystemStatus &status, QObject *parent)
    : QObject(parent)
    , m_status(status)
{
    connect(&m_cleanupRefresh, &ClockTimer::timeout, this, &Messages::runCleanupRefreshStep);
    // A language switch redraws the messages on screen in the new language.
    CoreSettings::language.onChanged(this, [this] {
        if (m_toast)
            emit toastChanged();
        if (m_cleanupFeedback)
            emit cleanupFeedbackChanged();
    });
}

Messages &Messages::shared()
{
    // Built on the first call and never deleted, so the raw pointer in the failure handler stays
    // valid. Queued calls run on the thread that made that first call, which therefore has to be
    // the main one.
    static Messages *instance = [] {
        auto *messages = new Messages(SystemStatus::shared());
        // The writes run on their own thread; the toast is the main thread's.
        CoalescedWriter::setFailureHandler([messages](const QString &path) {
            // The path is captured by value because the writer's call returns before the queued
            // function runs.
            QMetaObject::invokeMethod(
                messages, [messages, path] { messages->reportUnsavedFile(path); }, Qt::QueuedConnection);
        });
        return messages;
    }();
    return *instance;
}

void Messages::reportUnsavedFile(const QString &path)
{
    // Once per folder: a folder that cannot be written fails every file in it.
    const QString folder = QFileInfo(path).absolutePath();
    // Failures of /a/b/x and /a/b/y both give the folder /a/b, so only the first one shows a
    // toast. The set is never emptied.
    if (m_unsavedFolders.contains(folder))
        return;
    m_unsavedFolders.insert(folder);
    Toast toast;
    const QString shown = QDir::toNativeSeparators(folder);
    toast.compose([shown]() -> std::pair<QString, QString> {
        return {Lang::pick(QStringLiteral("没能保存Pemmo的数据"), QStringLiteral("Couldn't save Pemmo's data")),
                Lang::pick(QStringLiteral("%1 里的文件写不进去，这些改动退出后会丢失。请看看磁盘空间和权限。"),
                           QStringLiteral("Files in %1 can't be written, so these changes will be lost when Pemmo "
                                          "quits. Check the disk's free space and permissions."))
                    .arg(shown)};
    });
    toast.symbol = QStringLiteral("exclamationmark.triangle");
    setToast(toast);
}

Messages *Messages::create(QQmlEngine *, QJSEngine *)
{
    Messages *messages = &shared();
    // Without this the QML engine would own the singleton and delete it on teardown, while C++
    // code still uses it.
    QJSEngine::setObjectOwnership(messages, QJSEngine::CppOwnership);
    return messages;
}

void Messages::setToast(const std::optional<Toast> &toast)
{
    // Copied before the overwrite, because both the change test and the id test below need the old
    // message.
    const std::optional<Toast> previous = m_toast;
    m_toast = toast;
    if (Toast::differs(previous, toast))
        emit toastChanged();

    // A new message peeks in the notch while the application is in the
    // background; clean-up feedback peeks for itself.
    if (!toast)
        return;
    // The same id means an update of a message that was already announced, so it does not peek
    // again.
    if (previous && previous->id == toast->id)
        return;
    // Works only because presentCleanupFeedback stores the feedback before it calls setToast.
    if (m_cleanupFeedback && m_cleanupFeedback->id == toast->id)
        return;
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        NotchController::shared().peek(*toast, 3.0);
}

QVariant Messages::toastVariant() const
{
    return m_toast ? QVariant(m_toast->toVariant()) : QVariant();
}

void Messages::dismissToast(const QString &id)
{
    if (m_toast && m_toast->id == QUuid::fromString(id))
        setToast(std::nullopt);
}

QVariant Messages::cleanupFeedbackVariant() const
{
    return m_cleanupFeedback ? QVariant(m_cleanupFeedback->toVariant()) : QVariant();
}

void Messages::setCleanupFeedback(const std::optional<Toast> &feedback)
{
    // Compared before the assignment; afterwards the two would always be equal.
    const bool announce = Toast::differs(m_cleanupFeedback, feedback);
    m_cleanupFeedback = feedback;
    if (announce)
        emit cleanupFeedbackChanged();
}

void Messages::presentCleanupFeedback(const Toast &message)
{
    // A message that arrives in the middle of a chain ends the old one and starts the series again
    // from step 0.
    m_cleanupRefresh.stop();
    m_status.refresh();
    // Must come before setToast, which leaves out its own peek when the feedback has the same id.
    // The other way round, an application in the background would peek twice.
    setCleanupFeedback(message);
    setToast(message);
    NotchController::shared().peek(message, 4.5);

    m_cleanupRefreshFor = message.id;
    m_cleanupRefreshStep = 0;
    m_cleanupRefresh.start(cleanupRefreshDelays[0]);
}

void Messages::runCleanupRefreshStep()
{
    // Four delays give three refreshes; the last delay is only the wait before the feedback
    // clears.
    constexpr int refreshes = int(std::size(cleanupRefreshDelays)) - 1;
    if (m_cleanupRefreshStep < refreshes) {
        m_status.refresh();
        // Advanced before the restart so that the index picks the next delay: after the third
        // refresh it is 3, the last valid entry, and the timer waits 1000 ms.
        ++m_cleanupRefreshStep;
        m_cleanupRefresh.start(cleanupRefreshDelays[m_cleanupRefreshStep]);
        return;
    }
    // Clears only the feedback this chain was started for. The toast is not touched; it has its
    // own dismissal.
    if (m_cleanupFeedback && m_cleanupFeedback->id == m_cleanupRefreshFor)
        setCleanupFeedback(std::nullopt);
}

// Counts items already gone as part of `removed`, which is why `missing` is subtracted to see
// whether anything was really cleaned. The wording depends on the counts and bytes, the symbol on
// the counts alone.
Toast Messages::reportCleanup(const RemoveResult &result, const std::optional<QString> &title)
{
    const qsizetype n = result.removed.size();
    const qsizetype m = result.failed.size();
    const qsizetype missing = result.missing.size();
    const qint64 trashedBytes = result.trashedBytes;
    const qint64 freed = result.freed;
    // Needs at least one byte in the Trash and a record; otherwise the text speaks of freed space
    // instead.
    const bool trashRecord = result.trashedBytes >= 1 && result.recordID;
    QString failureLine;
    if (m > 0) {
        // Only the first failure is named; the others show up in the count alone.
        const RemoveResult::PathReason &first = result.failed.first();
        // A line break in the name would split the failure's line in two.
        failureLine =
            QLatin1Char('\n') + oneLineName(QFileInfo(first.first).fileName()) + QStringLiteral(": ") + first.second;
    }

    Toast message;
    // The facts are kept; the texts are made whenever the message is shown.
    message.compose([=]() -> std::pair<QString, QString> {
        // With 5 removed and 2 failed this reads "5 done, 2 failed"; with no failure, "5 items".
        const QString count =
            m > 0
                ? Lang::pick(QStringLiteral("%1 项成功，%2 项失败"), QStringLiteral("%1 done, %2 failed")).arg(n).arg(m)
                : Lang::counted(n, "共 %1 项", "%1 item", "%1 items");
        // Checked first, so a batch that reached the Trash keeps this wording even when some items
        // failed; the failure line is then appended.
        if (trashRecord) {
            // Only what really went to the Trash can be reclaimed by emptying it;
            // items of always-permanent batches are already gone for good.
            const QString bytes = formatBytes(trashedBytes);
            return {Lang::pick(QStringLiteral("已移到废纸篓 "), QStringLiteral("Moved ")) + bytes
                        + Lang::pick(QString(), QStringLiteral(" to Trash")),
                    count
                        + Lang::pick(QStringLiteral("，清空后才会腾出空间"),
                                     QStringLiteral(" — space is reclaimed once removed from Trash"))
                        + failureLine};
        }
        // Three removed of which three were missing gives 0 and lands here; with only one missing
        // the difference is 2 and the success text follows.
        if (n - missing < 1 && m == 0) {
            // Nothing to do, or everything was already gone: no success to show.
            return {Lang::pick(QStringLiteral("未清理任何项目"), QStringLiteral("Nothing cleaned")), count};
        }
        // False only when nothing was removed and something failed. With 1 removed and 2 failed
        // the title is still the success one, and the count tells of the failures.
        if (n > 0 || m == 0)
            return {title.value_or(Lang::pick(QStringLiteral("已清理"), QStringLiteral("Cleaned"))) + QLatin1Char(' ')
                        + formatBytes(freed),
                    count + failureLine};
        // Nothing went whole, but a folder may have gone in part.
        const QString incomplete = Lang::pick(QStringLiteral("清理未完成"), QStringLiteral("Cleanup incomplete"));
        if (freed > 0)
            return {incomplete + Lang::pick(QStringLiteral("，已腾出 "), QStringLiteral(" — freed "))
                        + formatBytes(freed),
                    count + failureLine};
        return {incomplete, count + failureLine};
    });
    message.inTrash = trashRecord;
    // A failure outranks any success: 9 removed and 1 failed still gets the warning symbol.
    if (m > 0)
        message.symbol = QStringLiteral("exclamationmark.circle.fill");
    else if (n - result.missing.size() < 1)
        message.symbol = QStringLiteral("minus.circle.fill");
    else
        message.symbol = QStringLiteral("checkmark.circle.fill");
    // Follows the list of trashed items, not their bytes: an empty file in the Trash adds 0 bytes,
    // so inTrash can be false while the record is still attached.
    if (!result.trashed.isEmpty())
        message.recordID = result.recordID;
    presentCleanupFeedback(message);
    return message;
}

void Messages::present(const Feedback &feedback)
{
    switch (feedback.kind) {
    case Feedback::Kind::cleanup:
        // A ready-made message comes from a purge; the result, title and alsoToast of the feedback
        // are then not looked at.
        if (feedback.message) {
            showPurged(*feedback.message);
            return;
        }
        reportCleanup(feedback.result, feedback.title);
        // reportCleanup has already set the toast, so it is taken back here; the feedback and the
        // notch peek remain.
        if (!feedback.alsoToast)
            setToast(std::nullopt);
        return;
    case Feedback::Kind::toast:
        if (feedback.message)
            setToast(*feedback.message);
        return;
    case Feedback::Kind::undo:
        // One kind covers both ends of an undo: no message means it began, a message means it
        // ended.
        if (feedback.message)
            endUndo(*feedback.message);
        else
            beginUndo();
        return;
    case Feedback::Kind::page:
        return;
    }
}

void Messages::beginUndo()
{
    // Stops the chain so that no pending step fires during the undo. The toast is left as it is
    // until endUndo replaces it.
    m_cleanupRefresh.stop();
    setCleanupFeedback(std::nullopt);
}

void Messages::endUndo(const Toast &message)
{
    setToast(message);
    m_status.refresh();
}

void Messages::showPurged(const Toast &message)
{
    m_status.refresh();
    presentCleanupFeedback(message);
}

QFuture<void> Messages::undoClean(const QUuid &recordID)
{
    beginUndo();
    // The continuation runs on the application's thread, since endUndo changes the toast and emits
    // signals.
    return CleanHistory::undoClean(recordID).then(qApp,
                                                  ifAlive(this, [this](const Toast &message) { endUndo(message); }));
}

QFuture<void> Messages::purgeTrashedItems(const QUuid &recordID)
{
    // Nothing is cleared beforehand, unlike in undoClean; showPurged replaces whatever feedback is
    // up when the purge ends.
    return CleanHistory::purgeTrashedItems(recordID).then(
        qApp, ifAlive(this, [this](const Toast &message) { showPurged(message); }));
}

#include "moc_Messages.cpp"
