import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Vesk.Design
import Vesk.Storage

// A borderless magnifying glass that shows an item in the file manager.
T.Button {
    id: reveal
    required property SpaceGrowthPage page
    property string path
    property real size: 13
    implicitWidth: implicitContentWidth + 4
    implicitHeight: implicitContentHeight + 4
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    contentItem: Symbol {
        name: "magnifyingglass"
        color: reveal.hovered ? Colors.primary : Colors.secondary
        size: Fonts.px(reveal.size)
    }
    background: Item {}
    ToolTip.visible: hovered
    ToolTip.text: Lang.pick("在访达中显示", "Show in Finder")
    Accessible.name: ToolTip.text
    onClicked: page.reveal(path)
}
