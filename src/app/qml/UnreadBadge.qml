import QtQuick
import Vesk.Design

// The red "n unread" capsule of toolbox cards and the group header.
Rectangle {
    id: badgeRoot
    property int count: 0
    implicitWidth: unreadText.implicitWidth + 14
    implicitHeight: unreadText.implicitHeight + 2
    radius: height / 2
    color: Colors.red
    Text {
        id: unreadText
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: badgeRoot.count + Lang.pick(" 条未读", " unread")
        color: "white"
        font: Fonts.digits(11, Font.DemiBold)
    }
}
