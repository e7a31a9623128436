import QtQuick
import QtQuick.Templates as T
import Vesk.Design

// Keeps the stock tooltip of the window it sits in on the current theme.
// Qt shows every `ToolTip.text` of an engine through one shared tooltip,
// which takes its colours from the control it is shown for only when it
// moves to another control: shown again over the same control after a
// change of theme, it kept the old theme's colours. Letting go of its
// control while it is hidden makes its next showing take the window's
// colours anew; a tooltip on screen follows the window's palette by itself.
// An empty item: Qt's tooltips attach to items only. The shared tooltip is
// asked for only when the theme changes: asking makes it, and a window that
// has shown no tooltip yet need not build one as it opens.
Item {
    id: follower

    function letGoWhileHidden() {
        const tip = T.ToolTip.toolTip
        if (tip !== null && !tip.visible)
            tip.parent = null
    }

    Connections {
        target: Theme
        function onChanged() {
            follower.letGoWhileHidden()
        }
    }
}
