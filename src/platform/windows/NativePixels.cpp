/*
 * Converts points and rectangles between X device pixels and Qt's device-independent coordinates.
 * Each conversion picks one screen with screenAt, then scales the distance from that screen's
 * top-left corner, which is the same in both systems. A rectangle is scaled as a whole by one
 * screen, even when it spans two. Without screens, or with a ratio of zero or less, the input
 * comes back unchanged.
 */
#include "platform/windows/NativePixels.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace platform {

namespace {

QRectF nativeArea(const ScreenScale &screen)
{
    return QRectF(screen.geometry.topLeft(), QSizeF(screen.geometry.size()) * screen.ratio);
}

// The screen whose area (device pixels when `native`) holds `point`, else the first.
const ScreenScale *screenAt(QPointF point, const QList<ScreenScale> &screens, bool native)
{
    // QRectF counts its edges as inside, so on a shared border the earlier screen in the list
    // wins.
    for (const ScreenScale &screen : screens) {
        const QRectF area = native ? nativeArea(screen) : QRectF(screen.geometry);
        if (area.contains(point))
            return &screen;
    }
    return screens.isEmpty() ? nullptr : &screens.first();
}

} // namespace

QList<ScreenScale> screenScales()
{
    QList<ScreenScale> scales;
    const QScreen *primary = QGuiApplication::primaryScreen();
    // The primary screen goes first because screenAt falls back to the first entry.
    if (primary)
        scales.append({primary->geometry(), primary->devicePixelRatio()});
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            scales.append({screen->geometry(), screen->devicePixelRatio()});
    }
    return scales;
}

QPointF fromNativePixels(QPointF point, const QList<ScreenScale> &screens)
{
    const ScreenScale *screen = screenAt(point, screens, true);
    if (!screen || screen->ratio <= 0)
        return point;
    const QPointF origin = screen->geometry.topLeft();
    // With a screen at (1920, 0) and ratio 2, device pixel (2120, 100) lies 200 by 100 from the
    // corner and becomes (2020, 50).
    return origin + (point - origin) / screen->ratio;
}

QRect fromNativePixels(const QRect &rect, const QList<ScreenScale> &screens)
{
    const ScreenScale *screen = screenAt(rect.topLeft(), screens, true);
    if (!screen || screen->ratio <= 0)
        return rect;
    const QPointF origin = screen->geometry.topLeft();
    const QPointF topLeft = origin + (QPointF(rect.topLeft()) - origin) / screen->ratio;
    const QSizeF size = QSizeF(rect.size()) / screen->ratio;
    // toRect rounds to whole units, so a fractional ratio may not survive a round trip exactly.
    return QRectF(topLeft, size).toRect();
}

QRect toNativePixels(const QRect &rect, const QList<ScreenScale> &screens)
{
    const ScreenScale *screen = screenAt(QRectF(rect).center(), screens, false);
    if (!screen || screen->ratio <= 0)
        return rect;
    const QPointF origin = screen->geometry.topLeft();
    const QPointF topLeft = origin + (QPointF(rect.topLeft()) - origin) * screen->ratio;
    const QSizeF size = QSizeF(rect.size()) * screen->ratio;
    return QRectF(topLeft, size).toRect();
}

} // namespace platform
