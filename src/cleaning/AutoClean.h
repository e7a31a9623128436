#pragma once

#include "cleaning/JunkCategory.h"
#include "cleaning/JunkDeletionPlan.h"
#include "foundation/RemoveResult.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>

class JunkModel;
class Notifier;

// The scheduled clean-up: every few days the routine junk categories the user
// chose are scanned silently and what the scan pre-selects moves to the
// Trash, whatever the deletion-mode setting, with no administrator prompt.
// Its only state is kept in the user defaults ("autoCleanEnabled",
// "autoCleanDays", "autoCleanCategories", "lastAutoClean"); every time is read
// from the shared Clock. GUI thread.
class AutoClean : public QObject
{
    Q_OBJECT
public:
    // `junk` scans; `notifier` tells the user about a run that freed space.
    AutoClean(JunkModel &junk, Notifier &notifier, QObject *parent = nullptr);

    // When the next clean-up is due: none while it is off; otherwise the last
    // run (or the distant past) plus the period in days.
    static std::optional<QDateTime> nextDue();
    static std::optional<QDateTime> lastRun();
    static void setLastRun(const QDateTime &when);
    // The categories that are neither always-permanent nor for review, in
    // order, as a plan that moves everything to the Trash.
    static JunkDeletionPlan plan(const QList<JunkCategory> &categories);
    // The notification's body for the total of one run.
    static QString notificationBody(const RemoveResult &total);

    // The periodic check: runs a clean-up when it is on, safe mode is off and
    // one is due (due exactly now counts). Finished at once otherwise.
    QFuture<void> tick();
    // One scheduled clean-up, due or not: the total of all batches.
    QFuture<RemoveResult> run();

signals:
    // A run ended (also one that cleaned nothing): the disk and memory status
    // is worth reading again.
    void finished(const RemoveResult &total);

private:
    QPointer<JunkModel> m_junk;
    Notifier &m_notifier;
};
