/*
 * Works out where a widget can stand on a grid. Window rectangles are first filtered and flipped
 * by occupiedRects into coordinates with y growing upward; freeOrigin then takes its grid corner
 * from gridAnchor and tests slots against the shrunk rectangles of foreign windows and other
 * widgets. The functions keep no state, so callers must pass current rectangles each time.
 */
#include "widgets/WidgetPlacement.h"

#include <cmath>
#include <limits>

namespace WidgetPlacement {

namespace {

double maxX(const QRectF &r)
{
    return r.x() + r.width();
}
double maxY(const QRectF &r)
{
    return r.y() + r.height();
}

} // namespace

QList<QRectF> occupiedRects(const QList<platform::ListedWindow> &windows, qint64 ownPid, double primaryHeight)
{
    QList<QRectF> rects;
    for (const platform::ListedWindow &window : windows) {
        // A pid of 0 means the owner is unknown, and such a window is kept even if ownPid is 0
        // too.
        if (!window.below || window.hidden || (window.pid != 0 && window.pid == ownPid))
            continue;
        if (window.type == platform::ListedWindow::Type::desktop)
            continue;
        const QRect g = window.geometry;
        if (g.width() < foreignMinimum || g.height() < foreignMinimum)
            continue;
        // Flips the y axis and moves the origin to the bottom edge: on a 1080 high screen, y 100
        // and height 200 give 1080 - 100 - 200 = 780.
        rects.append(QRectF(g.x(), primaryHeight - g.y() - g.height(), g.width(), g.height()));
    }
    return rects;
}

QPointF gridAnchor(const QRectF &visible, const QList<QRectF> &foreign)
{
    for (const QRectF &r : foreign) {
        if (!r.intersects(visible))
            continue;
        // Steps back by whole slots: with the frame at 0 and the window at 400, 400 - 2 × 180 =
        // 40. Rounding down also handles a window sticking out on the left: -20 gives 160, inside
        // the frame.
        const double x = r.x() - std::floor((r.x() - visible.x()) / slotSize) * slotSize;
        const double top = maxY(r) + std::floor((maxY(visible) - maxY(r)) / slotSize) * slotSize;
        return {x, top};
    }
    return {visible.x() + margin, maxY(visible) - margin};
}

QRectF shrunk(const QRectF &rect)
{
    return rect.adjusted(collisionShrink, collisionShrink, -collisionShrink, -collisionShrink);
}

QPointF freeOrigin(const Desk &desk, WidgetSize size, const QList<QRectF> &avoiding, std::optional<QPointF> near)
{
    if (!desk.visibleFrame)
        return {0, 0};
    const QRectF v = *desk.visibleFrame;
    const QPointF anchor = gridAnchor(v, desk.foreign);
    QList<QRectF> blocking;
    for (const QRectF &r : desk.foreign)
        blocking.append(shrunk(r));
    for (const QRectF &r : avoiding)
        blocking.append(shrunk(r));
    const QSizeF window = WidgetSizes::windowSize(size);
    const double w = window.width();
    const double h = window.height();

    std::optional<QPointF> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int i = 0;; ++i) {
        const double x = anchor.x() + i * slotSize;
        // One point of tolerance here and at the bottom keeps a slot that overshoots the frame by
        // a rounding error.
        if (x + w > maxX(v) + 1)
            break;
        for (int j = 0;; ++j) {
            const double y = anchor.y() - h - j * slotSize;
            if (y < v.y() - 1)
                break;
            // The candidate has the widget's full size while the steps are one slot, so a large
            // widget is tested against everything it would cover.
            const QRectF candidate(x, y, w, h);
            bool free = true;
            for (const QRectF &block : blocking) {
                if (block.intersects(candidate)) {
                    free = false;
                    break;
                }
            }
            if (!free)
                continue;
            if (!near)
                return {x, y};
            const double distance = std::hypot(x - near->x(), y - near->y());
            // Strictly less, so the earlier slot wins a tie.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = QPointF(x, y);
            }
        }
    }
    if (best)
        return *best;
    // The fallback ignores blocking and may overlap other widgets.
    return {v.center().x() - w / 2, v.center().y() - h / 2};
}

} // namespace WidgetPlacement
