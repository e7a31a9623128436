#pragma once

#include <QString>

namespace platform {

// Whether a compositing manager runs on `display` (empty: $DISPLAY), so that
// translucent windows show what lies behind them: some client owns the
// `_NET_WM_CM_S0` selection. False where there is no such server.
bool compositingActive(const QString &display = QString());

// The desktop's answer to "reduce transparency": yes when nothing composites.
inline bool reduceTransparency(const QString &display = QString())
{
    return !compositingActive(display);
}

} // namespace platform
