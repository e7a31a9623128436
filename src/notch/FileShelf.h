#pragma once

#include <QList>
#include <QObject>
#include <QUrl>
#include <QUuid>
#include <optional>

class NotchController;

// Files and folders the user parks in the notch, by reference only: nothing
// is copied, moved or stored, and the shelf is empty at every launch. At most
// `capacity` entries, no two with the same path, in the order of adding.
// Entries are added only by the notch's intake. Main thread only.
class FileShelf : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY entriesChanged)
    Q_PROPERTY(QString notice READ noticeText NOTIFY noticeChanged)
public:
    static constexpr int capacity = 50;

    struct Entry
    {
        QUuid id;
        QUrl url; // dot segments resolved, links kept
    };

    explicit FileShelf(QObject *parent = nullptr);
    static FileShelf &shared();

    const QList<Entry> &entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }

    const std::optional<QString> &notice() const { return m_notice; }
    QString noticeText() const { return m_notice.value_or(QString()); }
    // Announced only when the text changes.
    void setNotice(const std::optional<QString> &notice);

    // Removes every entry and the notice.
    void clear();
    // Removes the entry with `id` and the notice.
    void remove(const QUuid &id);

signals:
    void entriesChanged();
    void noticeChanged();

private:
    friend class NotchController;
    void append(const QUrl &url);

    QList<Entry> m_entries;
    std::optional<QString> m_notice;
};
