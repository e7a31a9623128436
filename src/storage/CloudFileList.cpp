/*
 * Presents the offload model's files as list rows, holding only indexes into them rather than
 * copies. A change of the files or of the query rebuilds the indexes inside a model reset, while a
 * change of selection only announces the tick role again. Row values are read from the model
 * whenever a view asks, so the rows depend on its signals to stay in step.
 */
#include "storage/CloudFileList.h"

#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "storage/ICloudOffloadModel.h"

#include <QLocale>

CloudFileList::CloudFileList(ICloudOffloadModel &model, QObject *parent)
    : QAbstractListModel(parent)
    , m_model(model)
{
    connect(&m_model, &ICloudOffloadModel::filesChanged, this, &CloudFileList::rebuild);
    connect(&m_model, &ICloudOffloadModel::selectionChanged, this, &CloudFileList::refreshTicks);
}

int CloudFileList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CloudFileList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int at = m_rows.at(index.row());
    // The indexes date from the last rebuild, so one may lie past the end of a file list that has
    // shrunk since; such a row answers with nothing.
    if (at >= m_model.files().size())
        return {};
    const CloudFile &file = m_model.files().at(at);
    switch (role) {
    case UrlRole:
        return file.url;
    case DisplayPathRole:
        return ICloudOffloadModel::displayPath(file.url);
    case SizeTextRole:
        return formatBytes(file.size);
    case LastUsedTextRole:
        return file.lastUsed ? dateText(*file.lastUsed) : QString();
    case SelectedRole:
        // The model keeps the exceptions: a file shows as ticked unless its path is in the
        // deselected set.
        return !m_model.deselected().contains(file.url);
    default:
        return {};
    }
}

QHash<int, QByteArray> CloudFileList::roleNames() const
{
    return {
        {UrlRole, "url"},           {DisplayPathRole, "displayPath"},
        {SizeTextRole, "sizeText"}, {LastUsedTextRole, "lastUsedText"},
        {SelectedRole, "selected"},
    };
}

void CloudFileList::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    rebuild();
}

QString CloudFileList::dateText(const QDateTime &date)
{
    return formatDay(date);
}

void CloudFileList::rebuild()
{
    QList<int> rows;
    const QList<CloudFile> &files = m_model.files();
    for (int i = 0; i < files.size(); ++i)
        if (ICloudOffloadModel::matches(files.at(i).url, m_query))
            rows << i;
    // Taken before the swap: five rows replaced by five others reset the view but announce no new
    // count.
    const int before = int(m_rows.size());
    beginResetModel();
    m_rows = rows;
    endResetModel();
    if (before != m_rows.size())
        emit countChanged();
}

void CloudFileList::refreshTicks()
{
    // An empty list has no first or last index to announce.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {SelectedRole});
}

#include "moc_CloudFileList.cpp"
