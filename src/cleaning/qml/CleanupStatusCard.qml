pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Cleaning
import Vesk.Design

// What the last clean-up did, or which selected items will be skipped;
// opened, the applications to quit, the files left behind and Restore.
Rectangle {
    id: card
    property JunkStatusCard status
    property JunkPage page
    property bool expanded: false

    objectName: "cleanupStatusCard"
    visible: status.visible
    implicitHeight: visible ? body.implicitHeight + 32 : 0
    radius: 12
    color: Colors.alpha(Colors.orange, status.warns ? 0.07 : 0.025)

    Column {
        id: body
        x: 16; y: 16
        width: card.width - 32
        spacing: 10

        Row {
            width: parent.width
            spacing: 10
            Symbol {
                objectName: "statusSymbol"
                name: card.status.outcome === "none" ? "minus.circle" : card.status.warns ? "exclamationmark.circle" : "checkmark.circle"
                size: 16
                color: card.status.outcome === "none" ? Colors.secondary : card.status.warns ? Colors.orange : "#0a84ff"
            }
            Column {
                width: parent.width - 120
                spacing: 4
                Text { textFormat: Text.PlainText; objectName: "statusTitle"; text: card.status.title; font: Fonts.brand(14, Font.Bold); color: Colors.primary }
                Text { textFormat: Text.PlainText; objectName: "statusDetail"; width: parent.width; visible: text.length > 0; text: card.status.detail; font: Fonts.system(12); color: Colors.secondary; wrapMode: Text.Wrap }
            }
            JunkLink {
                text: card.expanded ? Lang.pick("收起", "Hide") : Lang.pick("查看详情", "Details")
                onClicked: card.expanded = !card.expanded
            }
        }

        Column {
            visible: card.expanded
            width: parent.width
            spacing: 6
            Text { textFormat: Text.PlainText; visible: card.status.skips; text: card.status.quitSentence; font: Fonts.system(12); color: Colors.primary }
            Repeater {
                model: card.status.skips ? card.status.runningApps : []
                delegate: JunkLink {
                    required property var modelData
                    text: "· " + modelData.name
                    active: false
                }
            }
            Repeater {
                model: card.status.failureRows
                delegate: Column {
                    id: failure
                    required property var modelData
                    spacing: 3
                    topPadding: 4; bottomPadding: 4
                    Text { textFormat: Text.PlainText; text: failure.modelData.name; font: Fonts.system(13, Font.Medium); color: Colors.primary }
                    Text { textFormat: Text.PlainText; text: failure.modelData.reason; font: Fonts.system(12); color: Colors.secondary }
                    // The path as it is, to be selected and copied: a line
                    // break in it shows as one, on a line of its own.
                    TextEdit { text: failure.modelData.path; readOnly: true; selectByMouse: true; font: Fonts.system(10.5); color: Colors.secondary }
                    JunkLink {
                        text: Lang.pick("在访达中查看", "Show in Finder")
                        onClicked: card.page.reveal(failure.modelData.path)
                    }
                }
            }
            JunkLink {
                visible: card.status.failures
                text: Lang.pick("检查磁盘访问权限", "Check Disk Access")
                onClicked: card.page.openFullDiskAccess()
            }
            Text {
                textFormat: Text.PlainText
                visible: card.status.failures && text.length > 0
                width: parent.width
                text: card.page.accessNote
                font: Fonts.system(12)
                color: Colors.secondary
                wrapMode: Text.Wrap
            }
            JunkLink {
                objectName: "restoreButton"
                visible: card.status.canRestore
                text: Lang.pick("恢复到原位置", "Restore Original Files")
                onClicked: card.status.restore()
            }
        }
    }
}
