import QtQuick
import Vesk.Design

// The backdrop of borderless floating tool windows: the theme's ground,
// slightly translucent, with a hairline edge. (Behind-window blur is not
// available on this desktop.)
Rectangle {
    color: Colors.alpha(Theme.palette.background, 0.94)
    radius: 12
    border.width: 0.5
    border.color: Colors.alpha(Colors.base, 0.12)
}
