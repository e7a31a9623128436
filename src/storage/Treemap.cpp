#include "storage/Treemap.h"

#include <algorithm>
#include <limits>

namespace Treemap {
namespace {

// The worst aspect ratio of a row of areas laid along `side`; +inf when the
// row has no area or holds an empty cell.
double worstRatio(double side, double sum, double largest, double smallest)
{
    if (!(sum > 0) || !(smallest > 0))
        return std::numeric_limits<double>::infinity();
    const double side2 = side * side;
    return std::max(side2 * largest / (sum * sum), (sum * sum) / (side2 * smallest));
}

} // namespace

QList<Cell> layout(const QList<double> &values, const QRectF &rect)
{
    QList<Cell> cells;
    const qsizetype n = values.size();
    if (n == 0)
        return cells;
    double total = 0;
    for (double v : values)
        total += v;
    if (!(total > 0) || !(rect.width() > 0) || !(rect.height() > 0))
        return cells;

    const double scale = rect.width() * rect.height() / total;
    QList<double> areas;
    areas.reserve(n);
    for (double v : values)
        areas << v * scale;

    cells.reserve(n);
    double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    qsizetype k = 0;
    while (k < n) {
        const double side = std::min(w, h);
        const qsizetype first = k;
        double sum = areas[k];
        double largest = areas[k], smallest = areas[k];
        double worst = worstRatio(side, sum, largest, smallest);
        ++k;
        while (k < n) {
            const double a = areas[k];
            const double grown = worstRatio(side, sum + a, std::max(largest, a), std::min(smallest, a));
            // An equal ratio joins the row, and so does anything while the
            // row is still degenerate (both infinite).
            if (worst < grown)
                break;
            sum += a;
            largest = std::max(largest, a);
            smallest = std::min(smallest, a);
            worst = grown;
            ++k;
        }

        if (w >= h) {
            // A column at the left edge, cells stacked from the top.
            const double t = h > 0 ? sum / h : 0;
            double cy = y;
            for (qsizetype i = first; i < k; ++i) {
                const double ch = t > 0 ? areas[i] / t : 0;
                cells << Cell{int(i), QRectF(x, cy, t, ch)};
                cy += ch;
            }
            x += t;
            w = std::max(w - t, 0.0);
        } else {
            // A strip along the top edge, cells running from the left.
            const double t = w > 0 ? sum / w : 0;
            double cx = x;
            for (qsizetype i = first; i < k; ++i) {
                const double cw = t > 0 ? areas[i] / t : 0;
                cells << Cell{int(i), QRectF(cx, y, cw, t)};
                cx += cw;
            }
            y += t;
            h = std::max(h - t, 0.0);
        }
    }
    return cells;
}

} // namespace Treemap
