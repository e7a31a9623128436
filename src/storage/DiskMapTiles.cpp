/*
 * Turns a map's nodes into rows of a flat list model, one row per treemap cell. The setters store
 * a new map or area size, signal it and call recompute(), which also runs when the map reports new
 * nodes or a new path. It selects the tiles, lays them out and compares both with what is held, to
 * choose between doing nothing, moving the rows or resetting the model. A cell finds its node
 * through its index into the selected tiles, so cells and selection have to match.
 */
#include "storage/DiskMapTiles.h"

#include "foundation/Format.h"
#include "storage/DiskMapModel.h"

#include <QFileInfo>

DiskMapTiles::DiskMapTiles(QObject *parent)
    : QAbstractListModel(parent)
{
}

void DiskMapTiles::setMap(DiskMapModel *map)
{
    if (m_map == map)
        return;
    // Otherwise the former map's signals would go on triggering recompute() here.
    if (m_map)
        disconnect(m_map, nullptr, this, nullptr);
    m_map = map;
    if (m_map) {
        connect(m_map, &DiskMapModel::nodesChanged, this, &DiskMapTiles::recompute);
        connect(m_map, &DiskMapModel::pathChanged, this, &DiskMapTiles::recompute);
    }
    emit mapChanged();
    recompute();
}

void DiskMapTiles::setAreaWidth(qreal width)
{
    // qFuzzyCompare is relative and so of little use near 0, where the width starts. With 1 added
    // to both sides, 0 and 1e-13 count as equal.
    if (qFuzzyCompare(m_width + 1, width + 1))
        return;
    m_width = width;
    emit areaChanged();
    recompute();
}

void DiskMapTiles::setAreaHeight(qreal height)
{
    if (qFuzzyCompare(m_height + 1, height + 1))
        return;
    m_height = height;
    emit areaChanged();
    recompute();
}

QVariantList DiskMapTiles::smallerItems() const
{
    QVariantList out;
    for (const DiskNode &node : m_selection.smaller) {
        out << QVariantMap{
            {QStringLiteral("url"), node.url},
            {QStringLiteral("name"), oneLineName(QFileInfo(node.url).fileName())},
            {QStringLiteral("size"), node.size},
            {QStringLiteral("sizeText"), formatBytes(node.size)},
        };
    }
    return out;
}

int DiskMapTiles::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cells.size());
}

QRectF DiskMapTiles::tileRect(const QRectF &cell)
{
    // A cell of 10 by 3 at (0, 0) becomes 6 by 0 at (2, 2): the height would be -1 without the
    // clamp.
    return QRectF(cell.x() + 2, cell.y() + 2, std::max(cell.width() - 4, 0.0), std::max(cell.height() - 4, 0.0));
}

QVariant DiskMapTiles::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Treemap::Cell &cell = m_cells.at(index.row());
    const DiskNode &node = m_selection.tiles.at(cell.index);
    // The merged tile is the last of the selection, not necessarily the last row, so the test uses
    // the cell's index.
    const bool other = m_selection.hasOtherItems() && cell.index == m_selection.tiles.size() - 1;
    const QRectF rect = tileRect(cell.rect);
    switch (role) {
    case TileXRole:
        return rect.x();
    case TileYRole:
        return rect.y();
    case TileWidthRole:
        return rect.width();
    case TileHeightRole:
        return rect.height();
    case UrlRole:
        return node.url;
    case Qt::DisplayRole:
    case NameRole:
        return oneLineName(QFileInfo(node.url).fileName());
    case SizeRole:
        return node.size;
    case SizeTextRole:
        return formatBytes(node.size);
    case IsDirectoryRole:
        return node.isDirectory;
    case IsOtherRole:
        return other;
    case PartialRole:
        return !node.coverage.unchecked.isEmpty() || node.coverage.cancelled;
    case ColorIndexRole:
        // Colours repeat after eight tiles: tile 9 gets colour 1, as tile 1 does.
        return cell.index % 8;
    default:
        return {};
    }
}

QHash<int, QByteArray> DiskMapTiles::roleNames() const
{
    return {
        {TileXRole, "tileX"},
        {TileYRole, "tileY"},
        {TileWidthRole, "tileWidth"},
        {TileHeightRole, "tileHeight"},
        {UrlRole, "url"},
        {NameRole, "name"},
        {SizeRole, "size"},
        {SizeTextRole, "sizeText"},
        {IsDirectoryRole, "isDirectory"},
        {IsOtherRole, "isOther"},
        {PartialRole, "partial"},
        {ColorIndexRole, "colorIndex"},
    };
}

void DiskMapTiles::recompute()
{
    TileSelection selection;
    // Without a map the selection stays default-constructed, and the comparison below still runs,
    // so tiles of a former map are replaced.
    if (m_map)
        selection = TileSelection::select(m_map->nodes(), m_map->currentURL());
    const QList<Treemap::Cell> cells = Treemap::layout(selection.values(), QRectF(0, 0, m_width, m_height));

    const bool sameTiles = selection.tiles == m_selection.tiles;
    if (sameTiles && cells == m_cells)
        return;
    if (sameTiles && cells.size() == m_cells.size()) {
        // Only the area changed: the delegates stay and move.
        m_cells = cells;
        if (!m_cells.isEmpty())
            emit dataChanged(index(0), index(int(m_cells.size()) - 1),
                             {TileXRole, TileYRole, TileWidthRole, TileHeightRole});
        return;
    }
    // Different tiles or another number of cells need a full reset. Both members change inside it,
    // so that no view reads new cells against old tiles.
    beginResetModel();
    m_selection = selection;
    m_cells = cells;
    endResetModel();
    emit tilesChanged();
}

#include "moc_DiskMapTiles.cpp"
