/*
 * Lists the desktop's screens and mirrors points and rectangles on the vertical axis; applying the
 * same flip twice gives the input back.
 */
#include "tools/SnapScreens.h"

#include <QGuiApplication>
#include <QScreen>

namespace SnapScreens {

QList<SnapScreen> desktop()
{
    QList<SnapScreen> screens;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        screens.append({QRectF(primary->geometry()), QRectF(primary->availableGeometry())});
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            screens.append({QRectF(screen->geometry()), QRectF(screen->availableGeometry())});
    }
    return screens;
}

QRectF flipped(const QRectF &rect, double primaryBottom)
{
    // The edge farthest down becomes the new y: with primaryBottom 1080, y 100 and height 200 turn
    // into y 780.
    return {rect.x(), primaryBottom - rect.y() - rect.height(), rect.width(), rect.height()};
}

QPointF flipped(const QPointF &point, double primaryBottom)
{
    return {point.x(), primaryBottom - point.y()};
}

} // namespace SnapScreens
