#pragma once

#include "storage/DiskMapModel.h"
#include "storage/TileSelection.h"
#include "storage/Treemap.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantList>

// The space map's tiles for a map area of a given size: the tile selection
// of the model's nodes laid out as a squarified treemap, each rectangle inset
// by 2 points. Recomputed whenever the nodes or the area's size change.
class DiskMapTiles : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DiskMapModel *map READ map WRITE setMap NOTIFY mapChanged)
    Q_PROPERTY(qreal areaWidth READ areaWidth WRITE setAreaWidth NOTIFY areaChanged)
    Q_PROPERTY(qreal areaHeight READ areaHeight WRITE setAreaHeight NOTIFY areaChanged)
    Q_PROPERTY(int count READ count NOTIFY tilesChanged)
    // The children merged into the other-items tile: url, name, size, sizeText.
    Q_PROPERTY(QVariantList smallerItems READ smallerItems NOTIFY tilesChanged)
    Q_PROPERTY(int smallerCount READ smallerCount NOTIFY tilesChanged)
public:
    enum Role {
        TileXRole = Qt::UserRole + 1,
        TileYRole,
        TileWidthRole,
        TileHeightRole,
        UrlRole,
        NameRole,
        SizeRole,
        SizeTextRole,
        IsDirectoryRole,
        IsOtherRole,
        PartialRole,
        ColorIndexRole,
    };

    explicit DiskMapTiles(QObject *parent = nullptr);

    DiskMapModel *map() const { return m_map; }
    void setMap(DiskMapModel *map);
    qreal areaWidth() const { return m_width; }
    void setAreaWidth(qreal width);
    qreal areaHeight() const { return m_height; }
    void setAreaHeight(qreal height);
    int count() const { return int(m_cells.size()); }
    QVariantList smallerItems() const;
    int smallerCount() const { return int(m_selection.smaller.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The tile's rectangle as drawn: the cell inset by 2 on every side,
    // negative sizes clamped to 0.
    static QRectF tileRect(const QRectF &cell);

signals:
    void mapChanged();
    void areaChanged();
    void tilesChanged();

private:
    void recompute();

    QPointer<DiskMapModel> m_map;
    qreal m_width = 0;
    qreal m_height = 0;
    TileSelection m_selection;
    QList<Treemap::Cell> m_cells;
};
