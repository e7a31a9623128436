import QtQuick
import QtQuick.Controls
import Vesk.Design

// One settings row: a white symbol on a tinted tile, the title with an
// optional note below it, and the control on the right. A row whose
// feature is not part of this build (`available` false) or whose switch
// depends on another that is off (`active` false, with `inactiveReason`
// naming what to turn on) is dimmed and cannot be operated; hovered, it says
// why.
Item {
    id: row
    property string symbol
    property color tint: Theme.palette.accent
    property string title
    property string note
    property bool available: true
    property bool active: true
    property string inactiveReason
    default property alias trailing: trailingRow.data

    readonly property bool operable: available && active
    readonly property real ink: operable ? 1 : 0.45
    // Why the row cannot be operated; empty while it can.
    readonly property string reason: !available ? Lang.pick("此版本暂未提供这项功能", "Not available in this version yet")
                                   : !active ? inactiveReason : ""

    HoverHandler { id: hover }
    ToolTip.visible: row.reason.length > 0 && hover.hovered
    ToolTip.delay: 400
    ToolTip.text: row.reason

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(50, labels.implicitHeight + 20, trailingRow.implicitHeight + 20)

    Rectangle {
        id: tile
        opacity: row.ink
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 26
        height: 26
        radius: 7.5
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.lighter(row.tint, 1.15) }
            GradientStop { position: 1; color: row.tint }
        }
        Symbol {
            anchors.centerIn: parent
            name: row.symbol
            size: 12.5 * TextScale.current
            color: Theme.textOn(row.tint)
        }
    }
    Column {
        id: labels
        opacity: row.ink
        anchors.left: tile.right
        anchors.leftMargin: 14
        anchors.right: trailingRow.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Accessible.role: Accessible.StaticText
        Accessible.name: row.note.length > 0 ? row.title + ", " + row.note : row.title
        Accessible.description: row.reason
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: row.title
            font: Fonts.system(13.5, Font.Medium)
            color: Colors.primary
            wrapMode: Text.Wrap
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            visible: row.note.length > 0
            text: row.note
            font: Fonts.system(11.5)
            color: Colors.secondary
            wrapMode: Text.Wrap
        }
    }
    Row {
        id: trailingRow
        enabled: row.operable
        opacity: row.ink
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Accessible.name: row.title
    }
}
