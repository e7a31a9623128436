#pragma once

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QString>

class ICloudOffloadModel;

// The offload card's list: the candidates whose display path matches the
// search, in the model's order, with their tick.
class CloudFileList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The offload model owns its list")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        UrlRole = Qt::UserRole + 1,
        DisplayPathRole,
        SizeTextRole,
        LastUsedTextRole,
        SelectedRole,
    };

    explicit CloudFileList(ICloudOffloadModel &model, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    int count() const { return int(m_rows.size()); }

    // Date of last use as shown in a row: year, short month and day.
    static QString dateText(const QDateTime &date);

signals:
    void queryChanged();
    void countChanged();

private:
    void rebuild();
    void refreshTicks();

    ICloudOffloadModel &m_model;
    QString m_query;
    QList<int> m_rows; // indexes into the model's files
};
