#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>

class BigFilesModel;

// The duplicates category as one flat list: a header row per group followed
// by one row per copy. A change inside a group updates that group's rows;
// only a new result or a removal rebuilds the list.
class DuplicateRowList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by BigFilesModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        HeaderRole = Qt::UserRole + 1, // a group's header row
        GroupRole,
        CopyRole, // -1 on a header row
        NameRole,
        UrlRole,
        PathRole,       // the full path
        FolderRole,     // the parent folder with "~"
        CopiesLineRole, // header: "3 identical copies · 1.2 MB each"
        FootprintRole,  // header: "Estimated duplicate footprint 2.4 MB"
        ProjectRole,
        ModifiedRole, // copy: "Modified …", empty without a date
        SelectedRole,
        KeptRole,
        ExcludedRole,
        CheckableRole,
        LastRole, // the group's last copy
    };

    DuplicateRowList(const BigFilesModel &model, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }

    void reload();
    void groupChanged(int group);

signals:
    void countChanged();

private:
    struct Row
    {
        int group;
        int copy; // -1: header
    };
    const BigFilesModel &m_model;
    QList<Row> m_rows;
    QList<int> m_firstRow; // group -> its header row
};
