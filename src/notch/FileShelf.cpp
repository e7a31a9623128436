/*
 * Holds the parked files as a list of URLs beside one notice text, and signals when either
 * changes. Clearing and removing also drop the notice, even when no entry went.
 */
#include "notch/FileShelf.h"

FileShelf::FileShelf(QObject *parent)
    : QObject(parent)
{
}

FileShelf &FileShelf::shared()
{
    static FileShelf *instance = new FileShelf;
    return *instance;
}

void FileShelf::setNotice(const std::optional<QString> &notice)
{
    if (m_notice == notice)
        return;
    m_notice = notice;
    emit noticeChanged();
}

void FileShelf::clear()
{
    if (!m_entries.isEmpty()) {
        m_entries.clear();
        emit entriesChanged();
    }
    setNotice(std::nullopt);
}

void FileShelf::remove(const QUuid &id)
{
    const qsizetype removed = m_entries.removeIf([&id](const Entry &entry) { return entry.id == id; });
    if (removed > 0)
        emit entriesChanged();
    setNotice(std::nullopt);
}

// Takes the URL as given: the caller keeps to the capacity and rules out repeated paths.
void FileShelf::append(const QUrl &url)
{
    m_entries.append({QUuid::createUuid(), url});
    emit entriesChanged();
}

#include "moc_FileShelf.cpp"
