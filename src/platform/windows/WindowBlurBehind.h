#pragma once

class QWindow;

namespace platform {

// Asks the window manager to blur what lies behind the whole of `window`
// (`radius` > 0) or to stop (0). On X11 this is the
// _KDE_NET_WM_BLUR_BEHIND_REGION property, honoured only by managers that
// list it in _NET_SUPPORTED; the strength is theirs, the radius only says on
// or off. False when the window manager offers no blur (or there is no X
// server): the window then only dims.
bool setWindowBlurBehind(QWindow &window, int radius);

} // namespace platform
