#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "cleaning/JunkPage.h"

// The rows of one open category card: the category's visible items in the
// filter's order, at most `shown` of them (100 at first, 100 more per "more"
// click). A row is identified by the item's index in its category, so a
// change of selection updates rows in place.
class JunkCardRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(JunkPage *page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(int categoryIndex READ categoryIndex WRITE setCategoryIndex NOTIFY pageChanged)
    Q_PROPERTY(int shown READ shown NOTIFY rowsChanged)
    Q_PROPERTY(int visibleCount READ visibleCount NOTIFY rowsChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY rowsChanged)
    Q_PROPERTY(QString moreText READ moreText NOTIFY rowsChanged)

public:
    static constexpr int pageSize = 100;
    // What a file row shows: { url, size, selected, note }.
    enum Role {
        UrlRole = Qt::UserRole + 1,
        SizeRole,
        SelectedRole,
        NoteRole,
    };

    explicit JunkCardRows(QObject *parent = nullptr);

    JunkPage *page() const { return m_page; }
    void setPage(JunkPage *page);
    int categoryIndex() const { return m_category; }
    void setCategoryIndex(int index);
    int shown() const { return m_shown; }
    int visibleCount() const { return int(m_visible.size()); }
    bool hasMore() const { return m_visible.size() > m_shown; }
    QString moreText() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void showMore();
    Q_INVOKABLE void setSelected(int row, bool on);
    void refresh();

signals:
    void pageChanged();
    void rowsChanged();

private:
    QPointer<JunkPage> m_page;
    QMetaObject::Connection m_connection;
    int m_category = -1;
    int m_shown = pageSize;
    QList<int> m_visible;
};
