import QtQuick
import Vesk.Design
import QtQuick.Controls.Basic

// One tile of the tools page: a tinted circle with the symbol (a spinner
// while its own action runs) above the title.
Rectangle {
    id: tile

    property string title
    property string symbol
    property color tint: "white"
    property bool active: false
    property bool busy: false

    signal clicked

    implicitHeight: content.implicitHeight + 16
    radius: 16
    color: Qt.rgba(1, 0.945, 0.863, active ? 0.12 : 0.075)
    opacity: enabled ? 1 : 0.5
    Accessible.role: Accessible.Button
    Accessible.name: title

    Behavior on color {
        enabled: !MotionPolicy.reduced
        ColorAnimation { duration: 200 }
    }

    Column {
        id: content
        anchors.centerIn: parent
        width: parent.width - 8
        spacing: 6
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 30
            height: 30
            radius: 15
            color: tile.active ? tile.tint : Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.16)
            Symbol {
                anchors.centerIn: parent
                visible: !tile.busy
                name: tile.symbol
                size: 13
                color: tile.active ? Qt.rgba(0, 0, 0, 0.8) : tile.tint
            }
            BusyIndicator {
                anchors.centerIn: parent
                visible: tile.busy
                running: tile.busy
                width: 18
                height: 18
            }
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.title
            elide: Text.ElideRight
            fontSizeMode: Text.HorizontalFit
            minimumPointSize: 8
            font.pointSize: 10
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.85)
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: tile.enabled
        onClicked: tile.clicked()
    }
}
