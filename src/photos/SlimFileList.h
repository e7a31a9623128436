#pragma once

#include "photos/PhotoSlim.h"

#include <QAbstractListModel>
#include <QQmlEngine>

// The files of one kind as the photo slimming grid shows them.
class SlimFileList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by PhotoSlimModel")
public:
    enum Role {
        UrlRole = Qt::UserRole + 1,
        PathRole,
        NameRole,
        CaptionRole, // "<size> · <date>"
        SelectedRole,
    };

    explicit SlimFileList(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows `files`, replacing what was shown.
    void reset(const QList<PhotoSlim::SlimFile> &files);
    // The same files with new marks.
    void updateMarks(const QList<PhotoSlim::SlimFile> &files);
    const QList<PhotoSlim::SlimFile> &files() const { return m_files; }

private:
    QList<PhotoSlim::SlimFile> m_files;
};
