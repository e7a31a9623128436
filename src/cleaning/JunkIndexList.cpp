/*
 * Holds the rows behind a view and drops what subclasses derived from them before any signal goes
 * out, so a view that reads back at once gets freshly computed values.
 */
#include "cleaning/JunkIndexList.h"

#include "cleaning/JunkPage.h"

JunkIndexList::JunkIndexList(JunkPage *page)
    : QAbstractListModel(page)
    , m_page(page)
{
}

int JunkIndexList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_indices.size());
}

void JunkIndexList::update(const QList<int> &indices)
{
    forget();
    if (indices == m_indices) {
        if (!m_indices.isEmpty())
            emit dataChanged(index(0), index(int(m_indices.size()) - 1));
        return;
    }
    beginResetModel();
    m_indices = indices;
    endResetModel();
    emit countChanged();
}

#include "moc_JunkIndexList.cpp"
