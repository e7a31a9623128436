#pragma once

#include "foundation/ClockTimer.h"
#include "foundation/Feedback.h"
#include "foundation/RemoveResult.h"
#include "foundation/Toast.h"

#include <QFuture>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QUuid>
#include <QVariant>
#include <optional>

class SystemStatus;

// The messages of the main window: the toast, and the clean-up feedback that
// the sidebar, the notch and the status figures follow for a few seconds
// after a clean-up. Timed on the shared clock; lives on the main thread.
class Messages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariant toast READ toastVariant NOTIFY toastChanged)
    Q_PROPERTY(QVariant cleanupFeedback READ cleanupFeedbackVariant NOTIFY cleanupFeedbackChanged)
public:
    // `status` is refreshed after every clean-up message.
    explicit Messages(SystemStatus &status, QObject *parent = nullptr);

    static Messages &shared();
    static Messages *create(QQmlEngine *, QJSEngine *);

    const std::optional<Toast> &toast() const { return m_toast; }
    void setToast(const std::optional<Toast> &toast);
    QVariant toastVariant() const;
    // Clears the toast when it is still the message with `id` (the root
    // window's dismissal timer).
    Q_INVOKABLE void dismissToast(const QString &id);

    const std::optional<Toast> &cleanupFeedback() const { return m_cleanupFeedback; }
    QVariant cleanupFeedbackVariant() const;
    // Shows a clean-up message: status refresh, feedback, toast, a notch peek
    // and a short series of status refreshes before the feedback clears.
    void presentCleanupFeedback(const Toast &message);
    // Whether the post-clean refresh is still running, and its timer (tests
    // move a manual clock and check it).
    bool cleanupRefreshPending() const { return m_cleanupRefresh.isActive(); }
    ClockTimer &cleanupRefreshTimer() { return m_cleanupRefresh; }

    // Builds the message for a removal result (default title "Cleaned") and
    // presents it as clean-up feedback.
    Toast reportCleanup(const RemoveResult &result, const std::optional<QString> &title = std::nullopt);

    // Shows what a feature tells the user: a clean-up report as clean-up
    // feedback (and the toast unless the page shows the result itself), a
    // toast, the start and end of an undo. Page requests are the window's.
    void present(const Feedback &feedback);

    // A file of the program could not be written (its changes would be
    // lost at quit): told once per folder in a run.
    void reportUnsavedFile(const QString &path);

    // Undo and purge of a clean record through the clean history, each ending
    // with its message (the toast's buttons). Both answer once the message is shown.
    QFuture<void> undoClean(const QUuid &recordID);
    QFuture<void> purgeTrashedItems(const QUuid &recordID);
    Q_INVOKABLE void undoClean(const QString &recordID) { undoClean(QUuid::fromString(recordID)); }
    Q_INVOKABLE void purgeTrashedItems(const QString &recordID) { purgeTrashedItems(QUuid::fromString(recordID)); }

signals:
    void toastChanged();
    void cleanupFeedbackChanged();

private:
    void setCleanupFeedback(const std::optional<Toast> &feedback);
    // An undo began: the post-clean refresh and the clean-up feedback end.
    void beginUndo();
    // An undo ended with `message`: shown as the toast, the status read again.
    void endUndo(const Toast &message);
    // Trash items of a record were removed for good: the message as clean-up feedback.
    void showPurged(const Toast &message);
    void runCleanupRefreshStep();

    QSet<QString> m_unsavedFolders; // already told

    SystemStatus &m_status;
    std::optional<Toast> m_toast;
    std::optional<Toast> m_cleanupFeedback;
    // The post-clean refresh: a chain of single-shot steps for one message.
    ClockTimer m_cleanupRefresh;
    int m_cleanupRefreshStep = 0;
    QUuid m_cleanupRefreshFor;
};
