import QtQuick
import QtQuick.Controls
import Vesk.Design

// The orange "Partly unreadable" mark, with its explanation on hover.
Text {
    id: badge
    textFormat: Text.PlainText
    font: Fonts.scaledSystem10
    color: Colors.orange
    ToolTip.visible: hover.hovered
    ToolTip.text: Lang.pick("没有完全磁盘访问权限时，有些位置量不到，这一项的变化只供参考。",
                            "Without Full Disk Access some places can't be measured, so treat this change as approximate.")
    HoverHandler { id: hover }
}
