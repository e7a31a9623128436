#pragma once

#include <QAbstractListModel>
#include <QList>

class JunkPage;

// A list of category indices of the junk model. A change of the same rows
// updates them in place; a change of which categories show resets them.
class JunkIndexList : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit JunkIndexList(JunkPage *page);
    int rowCount(const QModelIndex &parent = {}) const override;
    int count() const { return int(m_indices.size()); }
    const QList<int> &indices() const { return m_indices; }
    void update(const QList<int> &indices);

signals:
    void countChanged();

protected:
    // Forgets what the rows worked out from the previous state.
    virtual void forget() {}

    JunkPage *m_page;
    QList<int> m_indices;
};
