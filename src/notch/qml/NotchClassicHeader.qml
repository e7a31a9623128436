import QtQuick
import Vesk.Design
import Vesk.Mascot
import Vesk.Notch

// The classic layout's header: the mascot and the name on the left, the
// battery on the right, a gap under the housing between them.
Row {
    id: header

    property real gap: 204
    property real batteryLevel: -1
    property bool charging: false
    readonly property string batterySymbol: NotchViewRules.batterySymbol(batteryLevel, charging)

    Row {
        width: 90
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
        PemmoMini {
            anchors.verticalCenter: parent.verticalCenter
            size: 24
            mood: "happy"
            followsMouse: false
            pokeable: false
            showsBubble: false
            requireActive: false
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: "Pemmo"
            font.pointSize: 12
            font.weight: Font.DemiBold
            color: Qt.rgba(1, 1, 1, 0.8)
        }
    }
    Item {
        width: header.gap
        height: 1
    }
    Row {
        width: 90
        anchors.verticalCenter: parent.verticalCenter
        layoutDirection: Qt.RightToLeft
        spacing: 4
        visible: header.batterySymbol !== ""
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: Math.round(header.batteryLevel) + "%"
            font.pointSize: 12
            font.weight: Font.DemiBold
            color: Qt.rgba(1, 1, 1, 0.8)
        }
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: header.batterySymbol
            size: 12
            color: Qt.rgba(1, 1, 1, 0.8)
        }
    }
}
