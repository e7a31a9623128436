import QtQuick
import Vesk.Notch

// The collapsed peek: the mascot peeking out of the left wing with the
// message's label, and the amount (or the whole title) on the right wing.
Item {
    id: peek

    property var message: null
    property size notchSize: Qt.size(180, 32)
    property real wing: 110

    readonly property var parts: NotchViewRules.splitAmount(message ? message.title : "")
    readonly property bool success: NotchViewRules.isSuccess(message ? message.symbol : "")
    readonly property real nw: notchSize.width
    readonly property real nh: notchSize.height

    width: nw + 2 * wing
    height: nh + 6
    Accessible.name: message ? message.title : ""

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: peek.wing - 14
        spacing: 6
        clip: true

        NotchPemmoPeek {
            anchors.verticalCenter: parent.verticalCenter
            size: peek.nh + 4
            success: peek.success
            symbol: peek.message ? peek.message.symbol : ""
            title: peek.message ? peek.message.title : ""
            key: peek.message ? peek.message.id : ""
        }
        Text {
            textFormat: Text.PlainText
            visible: peek.parts.hasAmount
            anchors.verticalCenter: parent.verticalCenter
            text: peek.parts.label
            font: NotchViewRules.labelFont()
            color: Qt.rgba(1, 1, 1, 0.75)
            elide: Text.ElideRight
        }
    }

    Text {
        textFormat: Text.PlainText
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: peek.wing - 14
        horizontalAlignment: Text.AlignRight
        text: peek.parts.hasAmount ? peek.parts.amount : peek.parts.label
        font: peek.parts.hasAmount ? NotchViewRules.amountFont() : NotchViewRules.wholeTitleFont()
        color: !peek.parts.hasAmount ? "white" : peek.success ? "#8EE6A0" : "orange"
        fontSizeMode: Text.HorizontalFit
        minimumPointSize: font.pointSize * 0.7
        elide: Text.ElideRight
    }
}
