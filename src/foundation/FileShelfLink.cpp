/*
 * Forwards reads and additions to the linked handlers, while the count is pushed in separately
 * through setCount and isn't derived from urls().
 */
#include "foundation/FileShelfLink.h"

FileShelfLink &FileShelfLink::shared()
{
    // Never deleted, so it stays usable during static destruction.
    static FileShelfLink *link = new FileShelfLink;
    return *link;
}

QList<QUrl> FileShelfLink::urls() const
{
    return m_handlers.urls ? m_handlers.urls() : QList<QUrl>();
}

bool FileShelfLink::add(const QList<QUrl> &urls) const
{
    if (!m_handlers.add)
        return false;
    m_handlers.add(urls);
    return true;
}

void FileShelfLink::link(Handlers handlers)
{
    m_handlers = std::move(handlers);
}

void FileShelfLink::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    emit countChanged();
}

#include "moc_FileShelfLink.cpp"
