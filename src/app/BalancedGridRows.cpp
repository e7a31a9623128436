/*
 * Lays out the grid in steps: the width gives the columns, the columns give the number of rows,
 * and the cards are shared out over those rows.
 */
#include "app/BalancedGridRows.h"

#include <algorithm>
#include <cmath>

double BalancedGridRows::width(std::optional<double> offered, double minWidth, double spacing)
{
    return offered ? *offered : 4 * minWidth + 3 * spacing;
}

int BalancedGridRows::columns(double width, double minWidth, double spacing)
{
    // One spacing is added because n columns have n - 1 gaps: width 430, minimum 100 and spacing
    // 10 give 440 / 110 = 4.
    return std::max(1, int(std::floor((width + spacing) / (minWidth + spacing))));
}

QList<int> BalancedGridRows::rows(int count, std::optional<double> offered, double minWidth, double spacing)
{
    if (count <= 0)
        return {};
    const int c = columns(width(offered, minWidth, spacing), minWidth, spacing);
    // Rounds up: 10 cards in 4 columns need 3 rows of 10 / 3 = 3, and the 1 left over goes to the
    // first.
    const int r = (count + c - 1) / c;
    QList<int> lengths(r, count / r);
    for (int i = 0; i < count % r; ++i)
        ++lengths[i];
    return lengths;
}

double BalancedGridRows::cardWidth(double width, int cardsInRow, double spacing)
{
    if (cardsInRow <= 0)
        return 0;
    return (width - spacing * (cardsInRow - 1)) / cardsInRow;
}

QVariantList BalancedGridRows::rowLengths(int count, double width, double minWidth, double spacing) const
{
    QVariantList out;
    // A width of zero or less counts as none offered.
    for (int n : rows(count, width > 0 ? std::optional<double>(width) : std::nullopt, minWidth, spacing))
        out << n;
    return out;
}

#include "moc_BalancedGridRows.cpp"
