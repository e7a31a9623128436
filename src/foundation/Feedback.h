#pragma once

#include "foundation/RemoveResult.h"
#include "foundation/Toast.h"

#include <QMetaType>
#include <QString>
#include <optional>

// What a feature tells the user through the main window, whatever the
// feature: every page model announces it with one signal,
// `feedback(const Feedback &)`, and the window shows it the same way for all.
struct Feedback
{
    enum class Kind {
        cleanup, // a removal run: the clean-up message, the status figures, a notch peek
        toast,   // a short message over the window
        undo,    // an undo of a clean-up began (no message) or ended (its message)
        page,    // a page of the window should open
    };

    Kind kind = Kind::toast;
    // cleanup: the run, and the word the message starts with ("Cleaned" when none).
    RemoveResult result;
    std::optional<QString> title;
    // cleanup: the message also stays as the toast; off where the page shows
    // the result itself.
    bool alsoToast = true;
    // toast and ended undo: the message; cleanup: a message already built
    // (what an emptying of the Trash freed), shown instead of `result`.
    std::optional<Toast> message;
    // page: the raw name of the page.
    QString page;
    // undo: the clean record being put back.
    std::optional<QUuid> recordID;

    static Feedback cleanup(const RemoveResult &result, const std::optional<QString> &title = std::nullopt,
                            bool alsoToast = true);
    static Feedback cleanupMessage(const Toast &message);
    static Feedback toastMessage(const Toast &message);
    static Feedback undoStarted(const QUuid &recordID);
    static Feedback undoEnded(const QUuid &recordID, const Toast &message);
    static Feedback openPage(const QString &page);
};

Q_DECLARE_METATYPE(Feedback)
