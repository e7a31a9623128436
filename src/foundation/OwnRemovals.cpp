#include "foundation/OwnRemovals.h"

#include "foundation/CleanHistory.h"

OwnRemovals::OwnRemovals(QObject *owner, std::function<void()> restored)
{
    // The owner is the context: the connection ends with it.
    QObject::connect(&CleanHistory::shared(), &CleanHistory::trashedItemsRestored, owner,
                     [this, restored = std::move(restored)](const QUuid &recordID, bool complete) {
                         if (!m_ids.contains(recordID))
                             return;
                         // A partial undo can be asked again.
                         if (complete)
                             m_ids.remove(recordID);
                         restored();
                     });
}

void OwnRemovals::add(const std::optional<QUuid> &recordID)
{
    if (recordID)
        m_ids.insert(*recordID);
}
