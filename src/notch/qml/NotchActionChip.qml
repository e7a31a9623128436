import QtQuick
import Vesk.Design
import Vesk.Notch

// One quick action in the notch settings: its place in the chosen list as a
// numbered badge (or its symbol), then its title. Dimmed and inert while four
// others are chosen.
Rectangle {
    id: chip

    required property string action
    property var chosen: []

    readonly property int place: chosen.indexOf(action)
    readonly property bool isChosen: place >= 0
    // The width that shows the whole title beside its badge or symbol.
    readonly property real wholeWidth: Math.ceil(title.implicitWidth) + 16 + 6 + 20

    objectName: "notchChip_" + action
    enabled: isChosen || chosen.length < NotchActions.limit
    opacity: enabled ? 1 : 0.4
    implicitHeight: row.implicitHeight + 14
    radius: 9
    color: isChosen ? Colors.alpha(Theme.palette.accent, 0.12) : Colors.alpha(Colors.primary, 0.05)
    border.width: isChosen ? 1 : 0
    border.color: Colors.alpha(Theme.palette.accent, 0.6)
    Accessible.role: Accessible.CheckBox
    Accessible.checked: isChosen
    Accessible.name: title.text

    Row {
        id: row
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Rectangle {
            visible: chip.isChosen
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            radius: 8
            color: Theme.palette.accent
            Text {
                textFormat: Text.PlainText
                objectName: "notchChipBadge"
                anchors.centerIn: parent
                text: chip.place + 1
                font: Fonts.system(10, Font.Bold)
                color: "white"
            }
        }
        Symbol {
            visible: !chip.isChosen
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            name: NotchActions.symbol(chip.action)
            size: 12
            color: Colors.primary
        }
        Text {
            id: title
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            objectName: "notchChipTitle"
            width: Math.min(implicitWidth, chip.width - 16 - 6 - 20)
            text: NotchActions.title(chip.action)
            elide: Text.ElideRight
            font: Fonts.system(12)
            color: Colors.primary
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: chip.enabled
        onClicked: NotchActions.toggle(chip.action)
    }
}
