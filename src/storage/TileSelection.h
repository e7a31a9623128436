#pragma once

#include "storage/DiskNode.h"

#include <QList>
#include <QString>

// Which children of the folder shown get a tile of their own on the space
// map: those of at least 1.5 % of the folder, at most 24 of them; the rest
// (except empty ones) merge into one "other items" tile, always the last.
struct TileSelection
{
    QList<DiskNode> tiles;   // in the order of the nodes; the other-items node last
    QList<DiskNode> smaller; // the children merged into the other-items node

    static constexpr double minimumShare = 0.015;
    static constexpr int maximumTiles = 24;

    // From a folder's nodes (largest first, as the scanner gives them).
    static TileSelection select(const QList<DiskNode> &nodes, const QString &currentURL);
    // The URL that stands for the other-items tile of `currentURL`.
    static QString otherItemsURL(const QString &currentURL);

    // The tiles' sizes, for the layout.
    QList<double> values() const;
    bool hasOtherItems() const { return !smaller.isEmpty(); }
};
