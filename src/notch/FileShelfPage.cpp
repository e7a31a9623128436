/*
 * Presents the shelf's entries to QML as plain maps and carries the page's actions back to the
 * shelf by id. Both shelf signals end in one changed(), so a new notice makes QML read the rows
 * again too. Reading the rows also records which originals were there, and recheck() compares the
 * disk with that record, so its answer depends on when the rows were last read.
 */
#include "notch/FileShelfPage.h"

#include "foundation/Lang.h"
#include "foundation/NotchActionHost.h"
#include "notch/FileShelf.h"
#include "notch/NotchController.h"
#include "platform/desktop/FileViewer.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

FileShelfPage::FileShelfPage(FileShelf &shelf, QObject *parent)
    : QObject(parent)
    , m_shelf(shelf)
{
    connect(&shelf, &FileShelf::entriesChanged, this, &FileShelfPage::changed);
    connect(&shelf, &FileShelf::noticeChanged, this, &FileShelfPage::changed);
}

FileShelfPage *FileShelfPage::create(QQmlEngine *, QJSEngine *)
{
    // The page lives as long as the process. C++ ownership keeps a QML engine from deleting an
    // object that the next create() call would return again.
    static FileShelfPage *page = new FileShelfPage(FileShelf::shared());
    QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    return page;
}

bool FileShelfPage::exists(const QString &path)
{
    const QFileInfo info(path);
    // QFileInfo::exists() follows links, so a link whose target has gone reports false. The second
    // test still counts the link itself as present.
    return info.exists() || info.isSymLink();
}

QVariantList FileShelfPage::rows() const
{
    QVariantList rows;
    // Starting empty drops the ids of entries that have left the shelf since the last read.
    m_shownExists.clear();
    for (const FileShelf::Entry &entry : m_shelf.entries()) {
        const QString path = entry.url.toLocalFile();
        const QFileInfo info(path);
        const bool there = exists(path);
        m_shownExists.insert(entry.id, there);
        rows.append(QVariantMap{{QStringLiteral("id"), entry.id.toString(QUuid::WithoutBraces)},
                                {QStringLiteral("name"), info.fileName()},
                                {QStringLiteral("path"), path},
                                {QStringLiteral("folder"), info.absolutePath()},
                                {QStringLiteral("url"), entry.url},
                                {QStringLiteral("exists"), there}});
    }
    return rows;
}

QList<QUrl> FileShelfPage::allUrls() const
{
    QList<QUrl> urls;
    for (const FileShelf::Entry &entry : m_shelf.entries())
        urls << entry.url;
    return urls;
}

int FileShelfPage::count() const
{
    return m_shelf.count();
}

int FileShelfPage::capacity() const
{
    return FileShelf::capacity;
}

QString FileShelfPage::notice() const
{
    return m_shelf.noticeText();
}

QString FileShelfPage::pathOf(const QString &id) const
{
    // Text that is no UUID parses to the null id. When nothing matches, the empty path tells the
    // callers to do nothing.
    const QUuid uuid(id);
    for (const FileShelf::Entry &entry : m_shelf.entries()) {
        if (entry.id == uuid)
            return entry.url.toLocalFile();
    }
    return {};
}

void FileShelfPage::revealInFinder(const QString &id)
{
    const QString path = pathOf(id);
    if (path.isEmpty())
        return;
    if (exists(path))
        platform::revealInFileManager(path);
    else
        m_shelf.setNotice(
            Lang::pick("原文件已移动或不可用，请重新拖入", "Original moved or unavailable; add it again"));
}

void FileShelfPage::copyPath(const QString &id)
{
    const QString path = pathOf(id);
    if (path.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(path);
    m_shelf.setNotice(Lang::pick("已复制路径", "Path copied"));
}

void FileShelfPage::removeReference(const QString &id)
{
    m_shelf.remove(QUuid(id));
}

void FileShelfPage::clear()
{
    m_shelf.clear();
}

void FileShelfPage::processInWorkbench()
{
    const QList<QUrl> urls = allUrls();
    if (urls.isEmpty())
        return;
    NotchController::shared().collapse();
    NotchActionHost::shared().processInWorkbench(urls);
}

void FileShelfPage::recheck()
{
    for (const FileShelf::Entry &entry : m_shelf.entries()) {
        const auto shown = m_shownExists.constFind(entry.id);
        // An id without a record counts as a difference. The return must follow the signal at
        // once: a bound view may read rows() during the emit, which clears the hash that `shown`
        // points into.
        if (shown == m_shownExists.cend() || *shown != exists(entry.url.toLocalFile())) {
            emit changed();
            return;
        }
    }
}

#include "moc_FileShelfPage.cpp"
