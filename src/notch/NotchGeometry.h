#pragma once

#include "platform/windows/NotchSurface.h"

#include <QRectF>
#include <optional>

// Where the notch sits on one display: the camera housing when the display
// has one, else a 180-pt strip at the top centre. Coordinates are global,
// origin top left, y down.
struct NotchGeometry
{
    double width = 0;
    double height = 0;
    bool hasNotch = false;
    double centerX = 0;
    QRectF hotRect;
};

// The geometry of one display, from its record alone.
NotchGeometry geometry(const ScreenInfo &screen);
// The first display with a camera housing, else the first one; none without displays.
std::optional<ScreenInfo> notchScreen(const QList<ScreenInfo> &screens);
// The main panel's frame: 600 × 440, centred on the housing, its top on the display's top.
QRectF panelFrame(const ScreenInfo &screen, const NotchGeometry &geometry);

// The two rectangles the pointer rules test: around the housing, and around
// the open panel's content (of `panelSize`).
struct InteractionRects
{
    QRectF hot;
    QRectF content;
};
InteractionRects interactionRects(const QRectF &panelFrame, QSizeF notchSize, QSizeF panelSize);
