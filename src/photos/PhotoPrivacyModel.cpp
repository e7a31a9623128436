/*
 * Feeds a view with photos and what each one's report says it gives away, and writes their clean
 * copies one after another. Photos enter through add() or addPaths(), which read the reports on
 * the calling thread. makeCleanCopies() starts a chain: next() picks a photo, a pool thread writes
 * its copy, and the continuation stores the outcome and queues next() again, until finish() ends
 * the run. m_busy spans the whole chain and keeps a second one from starting, while m_attempted
 * lets the chain end even when copies fail.
 */
#include "photos/PhotoPrivacyModel.h"

#include "foundation/FS.h"
#include "foundation/IfAlive.h"
#include "platform/desktop/FileViewer.h"
#include "platform/system/HostPlaces.h"

#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

PhotoPrivacyModel::PhotoPrivacyModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int PhotoPrivacyModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: only the invalid root index has rows, so a view asking for the children of
    // a photo gets 0.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant PhotoPrivacyModel::data(const QModelIndex &index, int role) const
{
    // Turns away an index with a row outside the list before at() is reached, which needs a valid
    // position.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Item &item = m_items.at(index.row());
    const std::optional<PhotoPrivacy::Report> &report = item.report;
    switch (role) {
    case IdRole:
        return item.id.toString(QUuid::WithoutBraces);
    case UrlRole:
        return QUrl::fromLocalFile(item.url);
    case NameRole:
        return QFileInfo(item.url).fileName();
    case HasReportRole:
        return report.has_value();
    case NothingFoundRole:
        // Without a report this is false, as is HasReportRole, so a photo with no report is never
        // shown as one that gives nothing away.
        return report && !report->hasSomething();
    case LocationRole:
        return report && report->hasLocation;
    case CameraRole:
        return report ? report->camera.value_or(QString()) : QString();
    case TakenRole:
        return report ? report->taken.value_or(QString()) : QString();
    case AuthorOrAppRole:
        return report && (report->author || report->software);
    case OutputRole:
        return item.output.value_or(QString());
    case ErrorRole:
        return item.error.value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> PhotoPrivacyModel::roleNames() const
{
    return {
        {IdRole, "itemId"},
        {UrlRole, "url"},
        {NameRole, "name"},
        {HasReportRole, "hasReport"},
        {NothingFoundRole, "nothingFound"},
        {LocationRole, "location"},
        {CameraRole, "camera"},
        {TakenRole, "taken"},
        {AuthorOrAppRole, "authorOrApp"},
        {OutputRole, "output"},
        {ErrorRole, "error"},
    };
}

bool PhotoPrivacyModel::anyWithoutCopy() const
{
    // A photo whose copy failed has no output and still counts, so it can be tried again in a
    // later run. An empty list gives false.
    return std::any_of(m_items.cbegin(), m_items.cend(), [](const Item &item) { return !item.output; });
}

void PhotoPrivacyModel::add(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        // Other URLs are dropped silently, as toLocalFile() gives an empty path for them.
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    addPaths(paths);
}

void PhotoPrivacyModel::addPaths(const QStringList &paths)
{
    QSet<QString> listed;
    // Gathered once, so that each new path costs one hash lookup instead of a pass over the list.
    for (const Item &item : std::as_const(m_items))
        listed.insert(item.url);
    QList<Item> added;
    for (const QString &path : paths) {
        // The set is asked before isFile(), which goes to the disk and turns away folders and
        // missing files.
        if (!PhotoPrivacy::isAcceptedPath(path) || listed.contains(path) || !QFileInfo(path).isFile())
            continue;
        Item item;
        item.url = path;
        item.report = PhotoPrivacy::readReport(path);
        added << item;
    }
    if (added.isEmpty())
        return;
    // The last row is inclusive: two photos added to a list of three become rows 3 and 4. An empty
    // batch has to return earlier, as its last row would lie before its first.
    beginInsertRows(QModelIndex(), int(m_items.size()), int(m_items.size() + added.size() - 1));
    m_items << added;
    endInsertRows();
    emit countChanged();
    emit itemsChanged();
}

void PhotoPrivacyModel::clear()
{
    if (m_items.isEmpty())
        return;
    // Allowed during a run: m_busy stays set, the copy in progress finds no row for its id, and
    // the next call of next() sees an empty list and finishes.
    beginResetModel();
    m_items.clear();
    endResetModel();
    emit countChanged();
    emit itemsChanged();
}

int PhotoPrivacyModel::rowOf(const QUuid &id) const
{
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        if (m_items.at(row).id == id)
            return int(row);
    }
    return -1;
}

void PhotoPrivacyModel::makeCleanCopies()
{
    // One chain at a time: a second one would clear m_attempted under the first.
    if (m_busy)
        return;
    m_busy = true;
    emit busyChanged();
    // The suffix of this moment names every copy of the run.
    m_attempted.clear();
    next(PhotoPrivacy::suffix());
}

void PhotoPrivacyModel::next(QString suffix)
{
    // The list is read afresh each time: photos added meanwhile are reached
    // too, and each photo is tried once per run.
    qsizetype position = 0;
    // Passes over photos that have a copy or had their turn in this run. With A copied, B failed
    // just now and C new, position stops at 2. B is tried again in the next run, which starts with
    // an empty m_attempted.
    while (position < m_items.size() && (m_items.at(position).output || m_attempted.contains(m_items.at(position).id)))
        ++position;
    if (position >= m_items.size())
        return finish();
    const QUuid id = m_items.at(position).id;
    const QString source = m_items.at(position).url;
    m_attempted.insert(id);
    // The worker gets copies of the path and suffix and touches no member, so m_items needs no
    // lock. The continuation runs on the thread of qApp.
    QtConcurrent::run([source, suffix] {
        QString error;
        const std::optional<QString> output = PhotoPrivacy::writeCleanCopy(source, suffix, error);
        return std::make_pair(output, error);
    }).then(qApp, ifAlive(this, [this, id, suffix](const std::pair<std::optional<QString>, QString> &written) {
                // The photo may have left the list while its copy was written.
                const int row = rowOf(id);
                if (row >= 0) {
                    Item &item = m_items[row];
                    if (written.first)
                        item.output = written.first;
                    else
                        item.error = written.second;
                    // No roles are named, so views reread them all; itemsChanged then refreshes
                    // anyWithoutCopy.
                    emit dataChanged(index(row), index(row));
                    emit itemsChanged();
                }
                // A copy written before its continuation was attached runs this at
                // once; the next one starts from the event loop, never nested.
                QMetaObject::invokeMethod(
                    this, [this, suffix] { next(suffix); }, Qt::QueuedConnection);
            }));
}

void PhotoPrivacyModel::finish()
{
    // The first copy in list order, which may come from an earlier run if this one wrote none.
    for (const Item &item : std::as_const(m_items)) {
        if (item.output) {
            platform::revealInFileManager(*item.output);
            break;
        }
    }
    // Cleared before the signals go out, so a slot that calls makeCleanCopies() is not turned
    // away.
    m_busy = false;
    emit busyChanged();
    emit copiesFinished();
}

void PhotoPrivacyModel::revealOutput(int row) const
{
    // The row comes from the view and may be out of range or have no copy yet; both do nothing.
    if (row >= 0 && row < m_items.size() && m_items.at(row).output)
        platform::revealInFileManager(*m_items.at(row).output);
}

QUrl PhotoPrivacyModel::chooseFolder()
{
    const QString pictures = platform::HostPlaces::forHome(FS::home()).userFolder(platform::UserFolder::pictures);
    return QUrl::fromLocalFile(QFileInfo(pictures).isDir() ? pictures : FS::home());
}

#include "moc_PhotoPrivacyModel.cpp"
