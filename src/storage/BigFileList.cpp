/*
 * Presents the files of the model's current category as rows. The rows hold indexes into the
 * model's files rather than copies, so data() reads the current state of a file, and reload() has
 * to run when those indexes or the shown set change. A reverse table from file index to row,
 * rebuilt with the rows, lets a selection change reach its row without a search.
 */
#include "storage/BigFileList.h"

#include "foundation/Clock.h"
#include "foundation/FS.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "storage/BigFileKind.h"
#include "storage/BigFilesModel.h"

BigFileList::BigFileList(const BigFilesModel &model, QObject *parent)
    : QAbstractListModel(parent)
    , m_model(model)
{
}

int BigFileList::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QString BigFileList::relativeDate(const QDateTime &date, const QDateTime &now)
{
    // Counts midnights passed, not spans of 24 hours: 23:50 to 00:10 is one day, "yesterday". A
    // date in the future gives a negative count and reads "today".
    const qint64 days = date.daysTo(now);
    if (days <= 0)
        return Lang::pick("今天", "today");
    if (days == 1)
        return Lang::pick("昨天", "yesterday");
    if (days < 7)
        return Lang::pick("%1 天前", "%1 days ago").arg(days);
    // Whole weeks, rounded down: 13 days is "last week", 20 days is 20 / 7 = 2 weeks.
    if (days < 30)
        return days < 14 ? Lang::pick("上周", "last week") : Lang::pick("%1 周前", "%1 weeks ago").arg(days / 7);
    // Months count as 30 days: 59 days is "last month", 60 gives 2 months, and 364 gives 12.
    if (days < 365)
        return days < 60 ? Lang::pick("上个月", "last month") : Lang::pick("%1 个月前", "%1 months ago").arg(days / 30);
    return days < 730 ? Lang::pick("去年", "last year") : Lang::pick("%1 年前", "%1 years ago").arg(days / 365);
}

QVariant BigFileList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const int fileIndex = m_rows.at(index.row());
    const BigFile &file = m_model.files().at(fileIndex);
    switch (role) {
    case IndexRole:
        return fileIndex;
    case NameRole:
        return oneLineName(FS::lastComponent(file.url));
    case UrlRole:
        return QUrl::fromLocalFile(file.url);
    case PathRole:
        return file.url;
    case DetailRole: {
        const QString folder = oneLineName(FS::tildePath(file.url.left(file.url.lastIndexOf(u'/'))));
        if (!file.lastOpened)
            return folder;
        // One reading of the clock serves both the date text and the one-year test, so they judge
        // the same moment.
        const QDateTime now = Clock::shared().now();
        const QString when = relativeDate(*file.lastOpened, now);
        if (Lang::isEnglish())
            return folder + QStringLiteral(" · opened ") + when;
        return folder + QStringLiteral(" · ") + when
               + (file.unusedForAYear(now) ? QStringLiteral("打开过") : QStringLiteral("打开"));
    }
    case SizeTextRole:
        return formatBytes(file.size);
    case SelectedRole:
        return file.selected;
    case FallbackRole: {
        const std::optional<BigFileKind::Kind> kind = BigFileKind::forFile(file.url);
        return kind ? BigFileKind::symbol(*kind) : QStringLiteral("doc.fill");
    }
    case CheckLabelRole:
        return Lang::pick("删除 ", "Delete ") + oneLineName(FS::lastComponent(file.url)) + Lang::pick("，", ", ")
               + formatBytes(file.size);
    default:
        return {};
    }
}

QHash<int, QByteArray> BigFileList::roleNames() const
{
    return {{IndexRole, "fileIndex"},   {NameRole, "name"},         {UrlRole, "url"},
            {PathRole, "path"},         {DetailRole, "detail"},     {SizeTextRole, "sizeText"},
            {SelectedRole, "selected"}, {FallbackRole, "fallback"}, {CheckLabelRole, "checkLabel"}};
}

QList<QUrl> BigFileList::urls() const
{
    QList<QUrl> out;
    out.reserve(m_rows.size());
    // Same order as the rows, so position n here is the file of row n.
    for (int i : m_rows)
        out << QUrl::fromLocalFile(m_model.files().at(i).url);
    return out;
}

void BigFileList::reload()
{
    // Kept to tell afterwards whether the count changed; a new order of equally many files emits
    // no countChanged.
    const int before = int(m_rows.size());
    beginResetModel();
    // The duplicates category leaves this list empty.
    m_rows =
        m_model.categoryKind() == BigFileKind::duplicates ? QList<int>() : m_model.visibleFiles(m_model.categoryKind());
    // Both tables are replaced inside the reset, so views do not read rows that disagree with the
    // reverse table.
    m_rowOfFile.clear();
    for (int row = 0; row < m_rows.size(); ++row)
        m_rowOfFile.insert(m_rows.at(row), row);
    endResetModel();
    if (before != m_rows.size())
        emit countChanged();
}

void BigFileList::fileChanged(int fileIndex)
{
    // A file outside the shown category has no row, so there is nothing to update.
    const auto found = m_rowOfFile.constFind(fileIndex);
    if (found == m_rowOfFile.constEnd())
        return;
    const QModelIndex at = index(found.value());
    // Naming the one role that changed spares views from reading the row's other texts again.
    emit dataChanged(at, at, {SelectedRole});
}

#include "moc_BigFileList.cpp"
