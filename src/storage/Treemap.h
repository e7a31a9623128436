#pragma once

#include <QList>
#include <QRectF>

// The squarified treemap: cuts a rectangle into one cell per value, each
// with an area proportional to its value and a shape as close to a square as
// filling row by row allows. Pure geometry, cheap enough for every layout
// pass of the map.
namespace Treemap {

struct Cell
{
    int index = 0; // position of the value in the input list
    QRectF rect;   // origin top left, y growing downwards; fractional

    bool operator==(const Cell &other) const = default;
};

// One cell per value, in the order the rows were filled (the input order:
// values are not sorted here). No cells for no values, a sum that is not
// positive or a rectangle without area.
QList<Cell> layout(const QList<double> &values, const QRectF &rect);

} // namespace Treemap
