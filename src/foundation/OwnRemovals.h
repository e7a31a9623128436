#pragma once

#include <QSet>
#include <QUuid>
#include <functional>
#include <optional>

class QObject;

// The clean records one page's removals wrote. An undo of one of them, from
// wherever it was asked (the toast, the journal, a message), puts back items
// the page had dropped from its lists: `restored` is called then, on the
// owner's thread, so the page lists again what came back. Lives as a member
// of its owner.
class OwnRemovals
{
public:
    OwnRemovals(QObject *owner, std::function<void()> restored);
    OwnRemovals(const OwnRemovals &) = delete;
    OwnRemovals &operator=(const OwnRemovals &) = delete;

    // A removal's record; a run that wrote none adds nothing.
    void add(const std::optional<QUuid> &recordID);

private:
    QSet<QUuid> m_ids;
};
