/*
 * Feeds one junk category's items to a view, a page of rows at a time. The page supplies the
 * visible item positions, refresh() stores them, and data() resolves them against the live
 * categories. Selection changes travel the other way, through the page, and its updated signal
 * brings the rows up to date again.
 */
#include "cleaning/JunkCardRows.h"

#include "cleaning/JunkModel.h"
#include "cleaning/JunkPage.h"
#include "foundation/Lang.h"

#include <QUrl>

JunkCardRows::JunkCardRows(QObject *parent)
    : QAbstractListModel(parent)
{
}

void JunkCardRows::setPage(JunkPage *page)
{
    if (m_page == page)
        return;
    // Without this, the previous page's updated signal would keep triggering refresh() after the
    // switch.
    if (m_connection)
        disconnect(m_connection);
    m_page = page;
    if (page)
        m_connection = connect(page, &JunkPage::updated, this, &JunkCardRows::refresh);
    emit pageChanged();
    refresh();
}

void JunkCardRows::setCategoryIndex(int index)
{
    if (m_category == index)
        return;
    m_category = index;
    m_shown = pageSize;
    emit pageChanged();
    refresh();
}

QString JunkCardRows::moreText() const
{
    const int r = int(m_visible.size()) - m_shown;
    if (r <= 0)
        return {};
    // The last step may be smaller than a full page: if pageSize were 50, 70 visible items with 50
    // shown would leave r = 20, so the text offers 20, not 50.
    const int k = std::min(r, pageSize);
    return Lang::pick(QStringLiteral("再显示 %1 项（还有 %2 项）").arg(k).arg(r),
                      QStringLiteral("Show %1 more (%2 left)").arg(k).arg(r));
}

int JunkCardRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(std::min<qsizetype>(m_visible.size(), m_shown));
}

QHash<int, QByteArray> JunkCardRows::roleNames() const
{
    return {
        {UrlRole, "url"},
        {SizeRole, "size"},
        {SelectedRole, "selected"},
        {NoteRole, "note"},
    };
}

QVariant JunkCardRows::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_page
        || !m_page->junk())
        return {};
    const QList<JunkCategory> &cats = m_page->junk()->categories();
    if (m_category < 0 || m_category >= cats.size())
        return {};
    const int ii = m_visible.at(index.row());
    // The stored positions date from the last refresh(), so the category may have become shorter
    // since then.
    if (ii >= cats.at(m_category).items.size())
        return {};
    const FileItem &item = cats.at(m_category).items.at(ii);
    switch (role) {
    case UrlRole:
        return QUrl::fromLocalFile(item.url);
    case SizeRole:
        return item.size;
    case SelectedRole:
        return item.selected;
    case NoteRole:
        return item.note.value_or(QString());
    default:
        return {};
    }
}

bool JunkCardRows::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != SelectedRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    setSelected(index.row(), value.toBool());
    return true;
}

Qt::ItemFlags JunkCardRows::flags(const QModelIndex &index) const
{
    return QAbstractListModel::flags(index) | (index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

void JunkCardRows::showMore()
{
    if (!hasMore())
        return;
    const int before = rowCount();
    const int after = int(std::min<qsizetype>(m_visible.size(), m_shown + pageSize));
    // beginInsertRows takes an inclusive last row, hence the minus one. If pageSize were 50, going
    // from 50 shown to 70 visible items announces rows 50 to 69. m_shown then becomes 100, and
    // rowCount() clamps it to 70.
    beginInsertRows({}, before, after - 1);
    m_shown += pageSize;
    endInsertRows();
    emit rowsChanged();
}

void JunkCardRows::setSelected(int row, bool on)
{
    if (!m_page || row < 0 || row >= rowCount())
        return;
    // The view's row is translated to the item's position in the category, since hidden items make
    // the two differ.
    m_page->setItemSelected(m_category, m_visible.at(row), on);
}

void JunkCardRows::refresh()
{
    const QList<int> visible = m_page ? m_page->visibleIndices(m_category) : QList<int>();
    // The same positions can carry new sizes, notes or selections, so values are announced as
    // changed while the rows stay in place. m_shown is left alone on both paths, which keeps pages
    // already opened by showMore() open.
    if (visible == m_visible) {
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1));
        return;
    }
    beginResetModel();
    m_visible = visible;
    endResetModel();
    emit rowsChanged();
}

#include "moc_JunkCardRows.cpp"
