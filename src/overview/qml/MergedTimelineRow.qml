pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design

// Same-titled clean-ups of one day that have nothing left in the Trash,
// folded into one row: the title with the number of records, the items and
// bytes freed, the time range; tapping opens the list of the records.
Column {
    id: merged
    // {id, open, title, summary, timeRange, rows}
    property var run: ({})
    signal toggle(string runID)

    AbstractButton {
        id: header
        objectName: "journalMergedHeader"
        width: merged.width
        implicitHeight: Math.max(30, headerTexts.implicitHeight) + 20
        hoverEnabled: true
        onClicked: merged.toggle(merged.run.id)
        background: Rectangle {
            color: header.hovered ? Colors.alpha(Colors.base, 0.03) : "transparent"
        }
        // The header's layout, a child rather than the content item (ids
        // inside a deferred content item would be assigned at once).
        Item {
            anchors.fill: parent
            Rectangle {
                id: icon
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                radius: 8
                color: Colors.alpha(Theme.palette.accent, 0.12)
                Symbol {
                    anchors.centerIn: parent
                    name: "checkmark.seal"
                    size: 13 * TextScale.current
                    color: Theme.palette.accent
                }
            }
            Column {
                id: headerTexts
                anchors.left: icon.right
                anchors.leftMargin: 12
                anchors.right: range.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: merged.run.title || ""
                    font.family: Fonts.scaledSystem13Regular.family
                    font.pixelSize: Fonts.scaledSystem13Regular.pixelSize
                    font.weight: Font.Medium
                    color: Colors.primary
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: merged.run.summary || ""
                    font: Fonts.scaledSystem11
                    color: Colors.secondary
                    elide: Text.ElideRight
                }
            }
            Text {
                id: range
                textFormat: Text.PlainText
                anchors.right: chevron.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                visible: text.length > 0
                text: merged.run.timeRange || ""
                font: Fonts.digits(11)
                color: Colors.tertiary
            }
            Symbol {
                id: chevron
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                name: merged.run.open ? "chevron.up" : "chevron.down"
                size: 11
                color: Colors.secondary
            }
        }
    }

    Repeater {
        model: merged.run.open ? merged.run.rows : []
        delegate: Column {
            id: folded
            required property var modelData
            width: merged.width
            Rectangle {
                x: 58
                width: folded.width - 58
                height: 0.5
                color: Colors.alpha(Colors.base, 0.08)
            }
            TimelineRow {
                width: folded.width
                entry: folded.modelData
            }
        }
    }
}
