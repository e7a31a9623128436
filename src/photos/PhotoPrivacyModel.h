#pragma once

#include "photos/PhotoPrivacy.h"

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <optional>

// The photos of the "Photo Privacy" page, each with what it gives away and,
// once written, its clean copy or the reason it failed. The copies are
// written one at a time on a worker; the list may change meanwhile (even be
// emptied): each finished copy finds its photo again by id, and a photo that
// left the list is passed over. Lives on the GUI thread.
class PhotoPrivacyModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by PhotosPages")
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool anyWithoutCopy READ anyWithoutCopy NOTIFY itemsChanged)
    // Where Choose Photos starts: the user's pictures folder, else the home.
    Q_PROPERTY(QUrl chooseFolder READ chooseFolder CONSTANT)
public:
    struct Item
    {
        QUuid id = QUuid::createUuid();
        QString url; // absolute path
        std::optional<PhotoPrivacy::Report> report;
        std::optional<QString> output;
        std::optional<QString> error;
    };

    enum Role {
        IdRole = Qt::UserRole + 1,
        UrlRole,
        NameRole,
        HasReportRole,
        NothingFoundRole,
        LocationRole,
        CameraRole, // empty when none
        TakenRole,  // empty when none
        AuthorOrAppRole,
        OutputRole, // empty until written
        ErrorRole,  // empty when none
    };

    explicit PhotoPrivacyModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Item> &items() const { return m_items; }
    bool busy() const { return m_busy; }
    int count() const { return int(m_items.size()); }
    bool anyWithoutCopy() const;
    static QUrl chooseFolder();

    // Adds the accepted photos not listed yet, reading each one's report.
    Q_INVOKABLE void add(const QList<QUrl> &urls);
    void addPaths(const QStringList &paths);
    // Writes a clean copy of every photo without one, then shows the first
    // copy in the file manager.
    Q_INVOKABLE void makeCleanCopies();
    Q_INVOKABLE void clear();
    // Shows the clean copy of the photo at `row` in the file manager.
    Q_INVOKABLE void revealOutput(int row) const;

signals:
    void busyChanged();
    void countChanged();
    void itemsChanged();
    // A run of makeCleanCopies ended.
    void copiesFinished();

private:
    void next(QString suffix);
    void finish();
    int rowOf(const QUuid &id) const;

    QList<Item> m_items;
    bool m_busy = false;
    QSet<QUuid> m_attempted; // photos tried in the running pass
};
