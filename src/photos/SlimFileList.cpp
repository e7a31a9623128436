/*
 * Offers a list of photo files to QML as a flat, read-only model with one role per displayed
 * value. The owner supplies the files through reset or updateMarks, and data derives names,
 * captions and URLs on request.
 */
#include "photos/SlimFileList.h"

#include "foundation/Format.h"

#include <QFileInfo>
#include <QLocale>
#include <QUrl>

SlimFileList::SlimFileList(QObject *parent)
    : QAbstractListModel(parent)
{
}

int SlimFileList::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_files.size());
}

QVariant SlimFileList::data(const QModelIndex &index, int role) const
{
    // Rejects rows outside the list, so the at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PhotoSlim::SlimFile &file = m_files.at(index.row());
    switch (role) {
    case UrlRole:
        return QUrl::fromLocalFile(file.url);
    case PathRole:
        return file.url;
    case NameRole:
        return QFileInfo(file.url).fileName();
    case CaptionRole:
        return formatBytes(file.size) + QStringLiteral(" · ") + formatDay(file.date);
    case SelectedRole:
        return file.selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> SlimFileList::roleNames() const
{
    return {
        {UrlRole, "url"}, {PathRole, "path"}, {NameRole, "name"}, {CaptionRole, "caption"}, {SelectedRole, "selected"}};
}

void SlimFileList::reset(const QList<PhotoSlim::SlimFile> &files)
{
    beginResetModel();
    m_files = files;
    endResetModel();
}

void SlimFileList::updateMarks(const QList<PhotoSlim::SlimFile> &files)
{
    if (files.size() != m_files.size())
        return reset(files);
    // Rows are matched by path and position; a reordered list therefore takes the full reset.
    for (qsizetype row = 0; row < files.size(); ++row) {
        if (files.at(row).url != m_files.at(row).url)
            return reset(files);
    }
    // The list is replaced before the signal, because views read the new marks through data() when
    // it arrives.
    m_files = files;
    if (!m_files.isEmpty())
        emit dataChanged(index(0), index(int(m_files.size()) - 1), {SelectedRole});
}

#include "moc_SlimFileList.cpp"
