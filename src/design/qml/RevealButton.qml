import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Vesk.Design

// Shows one file or folder in the file manager.
T.Button {
    id: reveal
    property url url
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    contentItem: Symbol {
        name: "magnifyingglass.circle.fill"
        color: reveal.hovered ? Colors.primary : Colors.secondary
        size: Fonts.px(15)
    }
    background: Item {}
    ToolTip.visible: hovered
    ToolTip.text: Lang.pick("在访达中显示", "Show in Finder")
    Accessible.name: ToolTip.text
    onClicked: Files.reveal(url)
}
