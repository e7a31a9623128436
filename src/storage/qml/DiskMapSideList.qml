import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Storage

// Every child of the folder shown, largest first, also the small and the
// empty ones: a row opens it like its tile does.
Item {
    id: side
    property DiskMapModel map
    property DiskMapPageState page

    CardSurface {
        anchors.fill: parent
        radius: 24
    }

    ListView {
        id: list
        objectName: "diskMapList"
        anchors.fill: parent
        anchors.margins: 8
        clip: true
        spacing: 6
        boundsBehavior: Flickable.StopAtBounds
        model: side.map === null ? [] : side.map.nodes
        ScrollBar.vertical: ScrollBar {}

        // qmllint disable unqualified
        header: Text {
            textFormat: Text.PlainText
            width: list.width
            padding: 8
            text: Lang.pick("全部项目 · 点击打开", "All Items · Click to Open")
            font: Fonts.system(10.5)
            color: Colors.secondary
        }

        delegate: Item {
            id: row
            required property var modelData
            readonly property bool hovered: side.page.hovered === modelData.url
            readonly property string sizeLine: modelData.partial ? Lang.pick("已扫描 %1 · 部分", "%1 scanned · partial").arg(modelData.sizeText) : modelData.sizeText
            width: list.width
            height: 34

            Accessible.role: Accessible.Button
            Accessible.name: modelData.partial ? Lang.pick("%1, 已扫描 %2，未完整检查", "%1, %2 scanned, partial").arg(modelData.name).arg(modelData.sizeText)
                                               : modelData.name + ", " + modelData.sizeText
            Accessible.description: modelData.isDirectory ? Lang.pick("进入文件夹", "Open folder") : Lang.pick("在访达中显示文件", "Show file in Finder")

            Rectangle {
                anchors.fill: parent
                radius: 8
                color: row.hovered ? Colors.quaternary : "transparent"
            }
            FileIconImage {
                id: icon
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                path: row.modelData.url
                Symbol {
                    anchors.centerIn: parent
                    visible: icon.empty
                    name: row.modelData.isDirectory ? "folder.fill" : "doc.fill"
                    size: 15
                    color: row.modelData.isDirectory ? Theme.palette.accent : Colors.secondary
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.left: icon.right
                anchors.leftMargin: 10
                anchors.right: size.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.name
                elide: Text.ElideMiddle
                font: Fonts.system(12)
                color: Colors.primary
            }
            Text {
                id: size
                textFormat: Text.PlainText
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: row.sizeLine
                font: Fonts.digits(10.5)
                color: row.modelData.partial ? Colors.orange : Colors.secondary
            }
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                cursorShape: Qt.PointingHandCursor
                onEntered: side.page.hovered = row.modelData.url
                onExited: {
                    if (side.page.hovered === row.modelData.url)
                        side.page.hovered = ""
                }
                onClicked: mouse => {
                    if (mouse.button === Qt.RightButton)
                        menu.popup()
                    else
                        side.map.openURL(row.modelData.url)
                }
            }
            DiskMapItemMenu {
                id: menu
                url: row.modelData.url
                name: row.modelData.name
                sizeText: row.modelData.sizeText
                isDirectory: row.modelData.isDirectory
                page: side.page
            }
        }
        // qmllint enable unqualified
    }
}
