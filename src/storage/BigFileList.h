#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QQmlEngine>
#include <QUrl>

class BigFilesModel;

// The files the large-files page shows for its category, in display order.
// A selection change updates its row; only a new category, order or result
// rebuilds the list.
class BigFileList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by BigFilesModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        IndexRole = Qt::UserRole + 1, // index into the model's files
        NameRole,
        UrlRole,
        PathRole,
        DetailRole,
        SizeTextRole,
        SelectedRole,
        FallbackRole,
        CheckLabelRole,
    };

    BigFileList(const BigFilesModel &model, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }

    // The URLs of the shown files, in order (the preview pages through them).
    Q_INVOKABLE QList<QUrl> urls() const;

    void reload();
    void fileChanged(int fileIndex);

    // "~/Downloads · opened 3 months ago" and the like.
    static QString relativeDate(const QDateTime &date, const QDateTime &now);

signals:
    void countChanged();

private:
    const BigFilesModel &m_model;
    QList<int> m_rows;           // file indexes
    QHash<int, int> m_rowOfFile; // file index -> row
};
