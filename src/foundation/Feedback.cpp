/*
 * Each factory starts from a default Feedback and sets the kind plus the fields that go with it,
 * so everything else keeps the defaults declared in the struct.
 */
#include "foundation/Feedback.h"

Feedback Feedback::cleanup(const RemoveResult &result, const std::optional<QString> &title, bool alsoToast)
{
    Feedback f;
    f.kind = Kind::cleanup;
    f.result = result;
    f.title = title;
    f.alsoToast = alsoToast;
    return f;
}

// Leaves `result` at its default, so the presence of `message` marks this form of clean-up.
Feedback Feedback::cleanupMessage(const Toast &message)
{
    Feedback f;
    f.kind = Kind::cleanup;
    f.message = message;
    return f;
}

Feedback Feedback::toastMessage(const Toast &message)
{
    Feedback f;
    f.kind = Kind::toast;
    f.message = message;
    return f;
}

// Without a message, which is how a receiver tells a beginning undo from an ended one.
Feedback Feedback::undoStarted(const QUuid &recordID)
{
    Feedback f;
    f.kind = Kind::undo;
    f.recordID = recordID;
    return f;
}

Feedback Feedback::undoEnded(const QUuid &recordID, const Toast &message)
{
    Feedback f;
    f.kind = Kind::undo;
    f.recordID = recordID;
    f.message = message;
    return f;
}

Feedback Feedback::openPage(const QString &page)
{
    Feedback f;
    f.kind = Kind::page;
    f.page = page;
    return f;
}
