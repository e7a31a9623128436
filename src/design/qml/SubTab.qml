import QtQuick
import Vesk.Design

// One tab of `SubTabs`: symbol, title and unread badge on a pill (the
// highlight behind the selected pill belongs to `SubTabs`). Becoming selected bounces the pill and its symbol.
Item {
    id: pill
    property var tab: ({})
    property bool selected: false
    // Room left and right of the label, together; the strip narrows it when
    // the tabs do not fit.
    property real sidePadding: 28
    readonly property real labelWidth: label.implicitWidth
    signal activated()

    implicitWidth: label.implicitWidth + sidePadding
    implicitHeight: label.implicitHeight + 16
    width: implicitWidth
    height: implicitHeight

    transform: JellyScale {
        id: pillBounce
        amount: 0.5
        origin.x: pill.width / 2
        origin.y: pill.height / 2
    }
    onSelectedChanged: {
        if (selected) {
            pillBounce.bounce()
            iconBounce.bounce()
        }
    }

    Row {
        id: label
        anchors.centerIn: parent
        spacing: 7
        Symbol {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            name: pill.tab.symbol || ""
            color: title.color
            size: title.font.pixelSize
            transform: JellyScale {
                id: iconBounce
                amount: 1.5
                origin.x: icon.width / 2
                origin.y: icon.height
            }
        }
        SteadyLabel {
            id: title
            anchors.verticalCenter: parent.verticalCenter
            text: pill.tab.title || ""
            font: Fonts.brand(13.5)
            heavyFont: Fonts.brand(13.5, Font.Bold)
            heavy: pill.selected
            color: pill.selected ? Theme.palette.accentText : Colors.secondary
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            visible: (pill.tab.unreadCount || 0) >= 1
            width: Math.max(height, count.implicitWidth + 10)
            height: count.implicitHeight + 2
            radius: height / 2
            color: Colors.red
            Text {
                id: count
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: String(pill.tab.unreadCount || 0)
                font: Fonts.system(10, Font.Bold)
                color: Theme.textOn(Colors.red)
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: pill.activated()
    }
    Accessible.role: Accessible.PageTab
    Accessible.name: pill.tab.title || ""
    Accessible.selected: pill.selected
}
