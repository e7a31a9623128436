#pragma once

#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QUuid>
#include <QVariantList>

class FileShelf;

// The shelf page's rows and actions over the file shelf. Whether an original
// still exists is asked afresh whenever the rows are read, and again by
// recheck() while the page shows. QML sees the
// shared shelf's page as `FileShelfPage`. Main thread only.
class FileShelfPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QList<QUrl> allUrls READ allUrls NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(int capacity READ capacity CONSTANT)
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
public:
    explicit FileShelfPage(FileShelf &shelf, QObject *parent = nullptr);
    static FileShelfPage *create(QQmlEngine *, QJSEngine *);

    // One map per entry in shelf order: id, name, path, folder, url, exists.
    QVariantList rows() const;
    QList<QUrl> allUrls() const;
    int count() const;
    int capacity() const;
    QString notice() const;

    // Shows the original in the file manager, or says it has gone; the entry stays.
    Q_INVOKABLE void revealInFinder(const QString &id);
    // Puts the entry's path on the clipboard as plain text.
    Q_INVOKABLE void copyPath(const QString &id);
    // Forgets the entry; the original is not touched.
    Q_INVOKABLE void removeReference(const QString &id);
    Q_INVOKABLE void clear();
    // Hands every entry's URL, in shelf order, to the file workbench,
    // collapses the notch and shows the workbench; the shelf keeps them.
    Q_INVOKABLE void processInWorkbench();
    // Looks at every original again: when one has gone (or come back) since
    // the rows were read, the rows change.
    Q_INVOKABLE void recheck();

signals:
    void changed();

private:
    QString pathOf(const QString &id) const;
    static bool exists(const QString &path);

    FileShelf &m_shelf;
    // Whether each original existed when the rows were last read.
    mutable QHash<QUuid, bool> m_shownExists;
};
