/*
 * Declares a list model over positions in the page's junk categories. Rows are capped while the
 * total is not, so a view can show a remainder text beside them.
 */
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

class JunkPage;

// The items that cannot be processed now, at most 200 rows.
class JunkBlockedList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the junk page")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString moreText READ moreText NOTIFY countChanged)

public:
    static constexpr int rowCap = 200;
    enum Role {
        CategoryIndexRole = Qt::UserRole + 1,
        ItemIndexRole,
        NameRole,
        ReasonRole,
        PathRole,
        UrlRole,
        SizeTextRole,
        SelectedRole,
        DeselectTextRole,
        FileUrlRole,
    };

    struct Entry
    {
        // Position in the junk model's categories(); `item` is the position within that category's
        // items. Both are meaningful only for the list they were taken from.
        int category;
        int item;
        QString reason;
    };

    explicit JunkBlockedList(JunkPage *page);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // Counts the entries beyond rowCap too, so it can exceed rowCount().
    int count() const { return int(m_entries.size()); }
    QString moreText() const;
    const QList<Entry> &entries() const { return m_entries; }

    void update(const QList<Entry> &entries);

signals:
    void countChanged();

private:
    JunkPage *m_page;
    QList<Entry> m_entries;
};
