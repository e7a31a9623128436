#pragma once

#include <QList>
#include <QPointF>
#include <QRect>

namespace platform {

// The X server counts in device pixels; Qt's screens, windows and items count
// in device-independent pixels. The two differ on a scaled screen (a
// high-density one, or QT_SCALE_FACTOR): at a ratio of 2 the pointer at
// device pixel (1600, 2) is at (800, 1) for the windows, and a window meant
// to fill the left half of a 1600-point screen needs 1600 device pixels.
// Each screen keeps its top-left corner in both; inside it, lengths are the
// screen's ratio times as long in device pixels.
struct ScreenScale
{
    QRect geometry; // device-independent, as QScreen gives it
    double ratio = 1;
};

// Qt's screens, the primary one first.
QList<ScreenScale> screenScales();

// A point of the X server as Qt's windows see it: in the screen whose device
// pixels hold it (else the first screen's scale).
QPointF fromNativePixels(QPointF point, const QList<ScreenScale> &screens = screenScales());
// A rectangle of the X server (a window's frame) as Qt's windows see it.
QRect fromNativePixels(const QRect &rect, const QList<ScreenScale> &screens = screenScales());
// A rectangle of Qt's windows in the X server's device pixels: scaled by the
// screen that holds its centre (else the first screen).
QRect toNativePixels(const QRect &rect, const QList<ScreenScale> &screens = screenScales());

} // namespace platform
