#pragma once

#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>

// The notch's File Shelf as other features reach it: how many files it
// holds, their URLs in shelf order, and handing files to it. The application
// links it to the shelf at launch; unlinked it holds nothing and takes
// nothing. Main thread.
class FileShelfLink : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    struct Handlers
    {
        std::function<QList<QUrl>()> urls;
        std::function<void(const QList<QUrl> &)> add;
    };

    static FileShelfLink &shared();

    int count() const { return m_count; }
    QList<QUrl> urls() const;
    // Whether the shelf took them (false while unlinked).
    bool add(const QList<QUrl> &urls) const;

    // The application's side: how the shelf is read and fed, and its count
    // whenever it changes.
    void link(Handlers handlers);
    void setCount(int count);

signals:
    void countChanged();

private:
    FileShelfLink() = default;

    Handlers m_handlers;
    int m_count = 0;
};
