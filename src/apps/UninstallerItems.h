#pragma once

#include "foundation/FileItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The files of the uninstaller's review as rows for the file rows of the
// page, in the model's order. The model owns the items and hands each change
// over; rows only answer what they were given.
class UninstallerItems : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the uninstaller model")
public:
    enum Role { UrlRole = Qt::UserRole + 1, PathRole, SizeRole, SelectedRole, NoteRole, KindRole };

    explicit UninstallerItems(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A new list (a new scan or none).
    void reset(const QList<FileItem> &items);
    // The same rows with new selections.
    void refresh(const QList<FileItem> &items);

private:
    QList<FileItem> m_items;
};
