pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Menubar

// The drawer's row: the tucked-away icons as buttons (or a line while there
// are none), a divider and the button that opens the icons page.
Rectangle {
    id: content
    required property MenuBarDrawer drawer
    objectName: "drawerContent"
    implicitWidth: row.implicitWidth + 12
    implicitHeight: Math.max(34, row.implicitHeight + 10)
    radius: 12
    color: Colors.windowBackground
    border.color: Colors.alpha(Colors.primary, 0.1)
    border.width: 0.5

    Row {
        id: row
        x: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            textFormat: Text.PlainText
            objectName: "drawerEmpty"
            visible: content.drawer.icons.length === 0
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 8
            rightPadding: 8
            text: content.drawer.loading ? Lang.pick("正在读取…", "Loading…")
                                         : Lang.pick("收纳区还是空的", "Nothing tucked away yet")
            font: Fonts.scaledSystem12
            color: Colors.secondary
        }
        Repeater {
            model: content.drawer.icons
            delegate: AbstractButton {
                id: button
                required property var modelData
                objectName: "drawerIcon_" + modelData.id
                // A cell that goes with a change of the icons has no parent.
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                implicitWidth: Math.max(28, picture.implicitWidth + 10)
                implicitHeight: 24
                hoverEnabled: true
                focusPolicy: Qt.NoFocus
                Accessible.name: modelData.name
                ToolTip.visible: hovered
                ToolTip.text: modelData.help
                ToolTip.delay: 600
                onClicked: content.drawer.openIcon(modelData.id)
                background: Rectangle {
                    radius: 6
                    color: button.hovered ? Colors.alpha(Colors.primary, 0.1) : "transparent"
                }
                MenuBarIconImage {
                    id: picture
                    anchors.centerIn: parent
                    width: implicitWidth
                    height: implicitHeight
                    size: 18
                    source: button.modelData.image
                    monochrome: button.modelData.monochrome
                    color: Colors.primary
                    fallbackColor: Colors.secondary
                }
            }
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 7
            height: 16
            color: "transparent"
            Rectangle {
                x: 3
                width: 1
                height: parent.height
                color: Colors.alpha(Colors.primary, 0.15)
            }
        }
        AbstractButton {
            id: arrange
            objectName: "drawerArrange"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 26
            implicitHeight: 24
            focusPolicy: Qt.NoFocus
            hoverEnabled: true
            Accessible.name: Lang.pick("整理菜单栏图标", "Arrange menu bar icons")
            ToolTip.visible: hovered
            ToolTip.text: Accessible.name
            ToolTip.delay: 600
            onClicked: content.drawer.arrange()
            background: null
            Symbol {
                anchors.centerIn: parent
                name: "slider.horizontal.3"
                size: 12
                color: Colors.secondary
            }
        }
    }
}
