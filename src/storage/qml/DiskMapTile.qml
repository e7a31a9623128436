import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Storage

// One tile of the space map, placed where the layout put it. Folders drill
// in, files are shown in the file manager, the other-items tile opens the
// list of smaller items. Labelled only when there is room for the label.
Item {
    id: tile
    required property real tileX
    required property real tileY
    required property real tileWidth
    required property real tileHeight
    required property string url
    required property string name
    required property string sizeText
    required property bool isDirectory
    required property bool isOther
    required property bool partial
    required property int colorIndex
    property var tileColors: []
    property int smallerCount: 0
    property DiskMapPageState page
    property DiskMapModel map

    readonly property bool hovered: page.hovered === url
    readonly property string title: isOther ? Lang.pick("其他 %1 项", smallerCount === 1 ? "%1 Other Item" : "%1 Other Items").arg(smallerCount) : name
    readonly property string sizeLine: partial ? Lang.pick("已检查 %1 · 部分", "%1 checked · partial").arg(sizeText) : sizeText

    x: tileX
    y: tileY
    width: tileWidth
    height: tileHeight
    Behavior on x { enabled: !MotionPolicy.reduced; SpringAnimation { spring: 4; damping: 1 } }
    Behavior on y { enabled: !MotionPolicy.reduced; SpringAnimation { spring: 4; damping: 1 } }
    Behavior on width { enabled: !MotionPolicy.reduced; SpringAnimation { spring: 4; damping: 1 } }
    Behavior on height { enabled: !MotionPolicy.reduced; SpringAnimation { spring: 4; damping: 1 } }

    Accessible.role: Accessible.Button
    Accessible.name: isOther ? Lang.pick("其他 %1 项，%2，点击展开列表", smallerCount === 1 ? "%1 other item, %2, expand list" : "%1 other items, %2, expand list").arg(smallerCount).arg(sizeText)
                             : name + ", " + sizeText + ", " + (partial ? Lang.pick("未完整检查", "Partial scan") : Lang.pick("已检查", "Checked"))
    Accessible.description: isDirectory ? Lang.pick("进入文件夹", "Open folder") : Lang.pick("在访达中显示文件", "Show file in Finder")

    Rectangle {
        anchors.fill: parent
        radius: Math.min(Math.min(tile.width, tile.height) * 0.25, 14)
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.lighter(tile.tileColors[tile.colorIndex], 1.08) }
            GradientStop { position: 1; color: tile.tileColors[tile.colorIndex] }
        }
        opacity: tile.hovered ? 0.95 : 0.72
        Behavior on opacity { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
    }
    Rectangle {
        anchors.fill: parent
        radius: Math.min(Math.min(tile.width, tile.height) * 0.25, 14)
        color: "transparent"
        border.width: tile.hovered ? 2 : 1
        border.color: Colors.alpha("white", tile.hovered ? 0.9 : 0.25)
    }

    // The label on a chip, only where it fits.
    Rectangle {
        visible: tile.width > 70 && tile.height > 36
        x: 6
        y: 6
        width: Math.min(labelColumn.implicitWidth, tile.width - 12) + 12
        height: labelColumn.implicitHeight + 8
        radius: 6
        color: Colors.alpha(Theme.palette.surface, 0.94)
        Column {
            id: labelColumn
            readonly property real room: tile.width - 24
            x: 6
            y: 4
            spacing: 1
            Row {
                spacing: 4
                Symbol {
                    id: folderSymbol
                    anchors.verticalCenter: parent.verticalCenter
                    visible: tile.isDirectory
                    name: "folder.fill"
                    size: 10
                    color: Colors.primary
                }
                Text {
                    textFormat: Text.PlainText
                    width: Math.min(implicitWidth, labelColumn.room - (tile.isDirectory ? folderSymbol.width + 4 : 0))
                    text: tile.title
                    elide: Text.ElideRight
                    font: Fonts.system(10.5, Font.DemiBold)
                    color: Colors.primary
                }
            }
            Text {
                textFormat: Text.PlainText
                width: Math.min(implicitWidth, labelColumn.room)
                text: tile.sizeLine
                elide: Text.ElideRight
                font: Fonts.digits(10)
                color: Colors.primary
                opacity: 0.85
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        ToolTip.visible: containsMouse && tile.width > 0
        ToolTip.delay: 600
        ToolTip.text: tile.isOther ? Lang.pick("点击展开 %1 个较小项目；右侧列表也可查看全部文件。", tile.smallerCount === 1 ? "Click to expand %1 smaller item; all files are also in the list." : "Click to expand %1 smaller items; all files are also in the list.").arg(tile.smallerCount)
                                   : tile.name + " — " + tile.sizeText
        onEntered: tile.page.hovered = tile.url
        onExited: {
            if (tile.page.hovered === tile.url)
                tile.page.hovered = ""
        }
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton) {
                if (!tile.isOther)
                    menu.popup()
            } else if (tile.isOther) {
                tile.page.showSmallItems = true
            } else {
                tile.map.openURL(tile.url)
            }
        }
    }

    DiskMapItemMenu {
        id: menu
        url: tile.url
        name: tile.name
        sizeText: tile.sizeText
        isDirectory: tile.isDirectory
        page: tile.page
    }
}
