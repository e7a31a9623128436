import QtQuick
import QtQuick.Controls
import Vesk.Design

// A list inside a dialog whose height follows its content, at least 44 and
// at most `maxHeight`, scrolling beyond that.
Rectangle {
    id: list
    property real maxHeight: 240
    property bool plain: false
    default property alias content: rows.data
    readonly property real contentHeight: rows.height + 8

    implicitWidth: 400
    implicitHeight: DialogRules.listHeight(contentHeight, maxHeight)
    height: implicitHeight
    radius: 14
    color: plain ? "transparent" : Colors.alpha(Colors.base, 0.03)
    border.width: plain ? 0 : 0.5
    border.color: Colors.alpha(Colors.base, 0.05)

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: list.contentHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
        Column {
            id: rows
            y: 4
            width: flick.width
            spacing: 0
        }
    }
}
