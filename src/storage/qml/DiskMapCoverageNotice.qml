import QtQuick
import Vesk.Design
import Vesk.Storage

// What the last measurement could not read: a collapsed line that opens to
// every path with its reason, the Full Disk Access settings and a retry.
Column {
    id: notice
    property DiskMapModel map
    property bool expanded: false
    signal openFullDiskAccess()

    spacing: 8

    Row {
        objectName: "diskMapCoverage"
        spacing: 6
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: notice.expanded ? "chevron.down" : "chevron.right"
            size: 10
            color: Colors.secondary
        }
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "exclamationmark.triangle"
            size: 12
            color: Colors.orange
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: notice.map === null ? "" : notice.map.coverageSummary
            font: Fonts.system(12)
            color: Colors.orange
        }
        TapHandler { onTapped: notice.expanded = !notice.expanded }
        Accessible.role: Accessible.Button
        Accessible.name: notice.map === null ? "" : notice.map.coverageSummary
    }

    Column {
        visible: notice.expanded
        width: parent.width
        spacing: 6
        // qmllint disable unqualified
        Repeater {
            model: notice.map === null ? [] : notice.map.coverageEntries
            delegate: Column {
                id: entry
                required property var modelData
                width: notice.width
                spacing: 3
                TextEdit {
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    text: entry.modelData.path
                    font: Fonts.system(10.5)
                    color: Colors.primary
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: entry.modelData.reason
                    font: Fonts.system(10.5)
                    color: Colors.secondary
                }
            }
        }
        // qmllint enable unqualified
        Row {
            spacing: 16
            Text {
                textFormat: Text.PlainText
                text: Lang.pick("检查磁盘访问权限", "Disk Access Settings")
                font: Fonts.system(12)
                color: Theme.palette.accent
                Accessible.role: Accessible.Link
                Accessible.name: text
                TapHandler { onTapped: notice.openFullDiskAccess() }
            }
            Text {
                textFormat: Text.PlainText
                text: Lang.pick("重新检查", "Retry")
                font: Fonts.system(12)
                color: Theme.palette.accent
                Accessible.role: Accessible.Link
                Accessible.name: text
                TapHandler { onTapped: notice.map.scan(true) }
            }
        }
    }
}
