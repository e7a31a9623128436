#pragma once

#include "app/Page.h"

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QStringList>

// A list of pages for the sidebar and the sub-tabs: one row per page with its
// identifier, title, symbol, palette slot and unread count. Titles follow the
// language setting; unknown identifiers are left out.
class PageListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList pages READ pages WRITE setPages NOTIFY pagesChanged)
public:
    enum Role { PageIDRole = Qt::UserRole + 1, TitleRole, SymbolRole, AccentRole, UnreadCountRole, IsSectionRole };

    explicit PageListModel(QObject *parent = nullptr);

    QStringList pages() const;
    void setPages(const QStringList &ids);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void pagesChanged();

private:
    QList<Page> m_pages;
};
