import QtQuick
import Vesk.Design
import Vesk.Notch

// The open panel's header: the page tabs on the left, a gap under the
// housing, and the battery, pin and collapse buttons on the right.
Item {
    id: header

    property NotchState notch: null
    property real batteryLevel: -1
    property bool charging: false

    signal pinToggled
    signal collapseRequested

    readonly property real nw: notch ? notch.notchSize.width : 180
    readonly property var pageList: NotchViewRules.pages()
    readonly property int selectedIndex: {
        for (let i = 0; i < pageList.length; ++i) {
            if (notch && pageList[i].name === notch.page)
                return i;
        }
        return -1;
    }

    // One highlight behind the selected tab that slides between tabs.
    Rectangle {
        objectName: "notchTabHighlight"
        visible: header.selectedIndex >= 0
        anchors.verticalCenter: tabs.verticalCenter
        x: tabs.x + header.selectedIndex * 30
        width: 28
        height: 24
        radius: height / 2
        color: Qt.rgba(Theme.notchAccent.r, Theme.notchAccent.g, Theme.notchAccent.b, 0.18)
        Behavior on x {
            enabled: !MotionPolicy.reduced
            SpringAnimation { spring: 4; damping: 0.4 }
        }
    }
    readonly property string batterySymbol: NotchViewRules.batterySymbol(batteryLevel, charging)

    Row {
        id: tabs
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Repeater {
            model: header.pageList

            delegate: Item {
                id: tab
                required property var modelData
                // Qt 6.4 has no bound components, so the delegate reaches the header by id.
                readonly property bool selected: header.notch && header.notch.page === modelData.name // qmllint disable unqualified
                width: 28
                height: 24
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.title
                Accessible.selected: selected
                objectName: "notchTab_" + modelData.name

                Symbol {
                    anchors.centerIn: parent
                    name: tab.modelData.symbol
                    size: 11
                    color: tab.selected ? Theme.notchAccent : Qt.rgba(1, 1, 1, 0.45)
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: header.notch.page = tab.modelData.name // qmllint disable unqualified
                }
            }
        }
    }

    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5

        Row {
            visible: header.batterySymbol !== ""
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: header.batterySymbol
                size: 10
                color: Qt.rgba(1, 1, 1, 0.7)
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: Math.round(header.batteryLevel) + "%"
                font.pointSize: 10
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.7)
            }
        }
        Item {
            objectName: "notchPin"
            readonly property bool pinned: header.notch && header.notch.pinned
            width: 26
            height: 26
            Accessible.role: Accessible.Button
            Accessible.name: pinned ? Lang.pick("取消固定刘海", "Unpin notch") : Lang.pick("固定刘海", "Pin notch")
            Symbol {
                anchors.centerIn: parent
                name: parent.pinned ? "pin.fill" : "pin"
                size: 11
                color: parent.pinned ? Theme.notchAccent : Qt.rgba(1, 1, 1, 0.6)
            }
            MouseArea {
                anchors.fill: parent
                onClicked: header.pinToggled()
            }
        }
        Item {
            objectName: "notchCollapse"
            width: 26
            height: 26
            Accessible.role: Accessible.Button
            Accessible.name: Lang.pick("收起刘海", "Collapse notch")
            Symbol {
                anchors.centerIn: parent
                name: "chevron.up"
                size: 11
                color: Qt.rgba(1, 1, 1, 0.7)
            }
            MouseArea {
                anchors.fill: parent
                onClicked: header.collapseRequested()
            }
        }
    }
}
