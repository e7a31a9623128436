/*
 * Splits a folder's children in two passes, first picking tiles, then summing whatever got none
 * into one extra node. The tile areas therefore still add up to the total of the non-empty
 * children.
 */
#include "storage/TileSelection.h"

#include <QSet>

TileSelection TileSelection::select(const QList<DiskNode> &nodes, const QString &currentURL)
{
    QList<DiskNode> positive;
    qint64 total = 0;
    for (const DiskNode &node : nodes) {
        if (node.size >= 1) {
            positive << node;
            total += node.size;
        }
    }
    const double divisor = double(total < 2 ? 1 : total);

    TileSelection out;
    QSet<QString> tiled;
    for (const DiskNode &node : std::as_const(positive)) {
        if (out.tiles.size() >= maximumTiles)
            break;
        // With a total of 1000, a node of 15 passes and one of 14 does not.
        if (double(node.size) / divisor >= minimumShare) {
            out.tiles << node;
            tiled.insert(node.url);
        }
    }
    qint64 rest = 0;
    // Small nodes and those beyond the cap both land here: 30 equal children hold 3.3 % each, so
    // 24 get tiles and 6 merge into a 25th.
    for (const DiskNode &node : std::as_const(positive)) {
        if (!tiled.contains(node.url)) {
            out.smaller << node;
            rest += node.size;
        }
    }
    if (!out.smaller.isEmpty()) {
        DiskNode other;
        other.url = otherItemsURL(currentURL);
        other.size = rest;
        out.tiles << other;
    }
    return out;
}

QString TileSelection::otherItemsURL(const QString &currentURL)
{
    QString base = currentURL;
    if (!base.endsWith(u'/'))
        base += u'/';
    return base + QStringLiteral(".quillor-map-other-items");
}

QList<double> TileSelection::values() const
{
    QList<double> out;
    out.reserve(tiles.size());
    for (const DiskNode &tile : tiles)
        out << double(tile.size);
    return out;
}
