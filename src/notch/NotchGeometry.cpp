/*
 * Turns a display's record into the rectangles the notch is placed in and tested against.
 * geometry() finds the housing or falls back to a strip, notchScreen() runs it to choose a
 * display, and its centre feeds panelFrame(), whose result interactionRects() turns into pointer
 * zones. The functions keep no state, so a changed display needs them called again.
 */
#include "notch/NotchGeometry.h"

#include <algorithm>

namespace {

constexpr double kStripWidth = 180;
constexpr double kPanelWidth = 600;
constexpr double kPanelHeight = 440;

} // namespace

NotchGeometry geometry(const ScreenInfo &screen)
{
    const QRectF &frame = screen.frame;
    // The bar along the top edge, at least 24 high.
    const double bar = std::max(screen.available.top() - frame.top(), 24.0);

    NotchGeometry g;
    // The housing is the gap between the two top areas: a 1512 wide display with 656 on each side
    // gives 200, centred 756 from the left edge. A gap outside 60 to 400 falls through to the
    // strip.
    if (screen.topSafeInset > 0 && screen.auxiliaryTopLeft && screen.auxiliaryTopRight) {
        const double w = frame.width() - screen.auxiliaryTopLeft->width() - screen.auxiliaryTopRight->width();
        if (w >= 60 && w <= 400) {
            const double h = screen.topSafeInset;
            g.width = w;
            g.height = h;
            g.hasNotch = true;
            g.centerX = frame.left() + screen.auxiliaryTopLeft->width() + w / 2;
            // 12 beside the housing and 2 below it.
            g.hotRect = QRectF(g.centerX - w / 2 - 12, frame.top(), w + 24, h + 2);
            return g;
        }
    }
    g.width = kStripWidth;
    // With the floor above, the strip stays between 24 and 40 high.
    g.height = std::min(bar, 40.0);
    g.hasNotch = false;
    g.centerX = frame.center().x();
    g.hotRect = QRectF(g.centerX - kStripWidth / 2, frame.top(), kStripWidth, 2);
    return g;
}

std::optional<ScreenInfo> notchScreen(const QList<ScreenInfo> &screens)
{
    for (const ScreenInfo &screen : screens) {
        if (geometry(screen).hasNotch)
            return screen;
    }
    if (screens.isEmpty())
        return std::nullopt;
    return screens.first();
}

QRectF panelFrame(const ScreenInfo &screen, const NotchGeometry &geometry)
{
    return QRectF(geometry.centerX - kPanelWidth / 2, screen.frame.top(), kPanelWidth, kPanelHeight);
}

InteractionRects interactionRects(const QRectF &panelFrame, QSizeF notchSize, QSizeF panelSize)
{
    const double top = panelFrame.top();
    const double mid = panelFrame.center().x();
    const double nw = notchSize.width(), nh = notchSize.height();
    const double ew = panelSize.width(), eh = panelSize.height();
    // 16 beside the housing, 4 below and 2 above; 20 beside and below the content.
    return {QRectF(mid - nw / 2 - 16, top - 2, nw + 32, nh + 6), QRectF(mid - ew / 2 - 20, top, ew + 40, eh + 20)};
}
