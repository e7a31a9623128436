import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Vesk.Design

// Shows one file or folder in the file manager: `url`, or `path` when set.
// The glass comes in two forms: the filled circle of file rows, and a plain
// glass (`plain`) of `symbolSize` for lines of text.
T.Button {
    id: reveal
    property url url
    property string path
    property bool plain: false
    property real symbolSize: plain ? 13 : 15
    implicitWidth: implicitContentWidth + (plain ? 4 : 0)
    implicitHeight: implicitContentHeight + (plain ? 4 : 0)
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    contentItem: Symbol {
        name: reveal.plain ? "magnifyingglass" : "magnifyingglass.circle.fill"
        color: reveal.hovered ? Colors.primary : Colors.secondary
        size: Fonts.px(reveal.symbolSize)
    }
    background: Item {}
    ToolTip.visible: hovered
    ToolTip.text: Lang.pick("在访达中显示", "Show in Finder")
    Accessible.name: ToolTip.text
    onClicked: {
        if (path.length > 0)
            Files.revealPath(path)
        else
            Files.reveal(url)
    }
}
