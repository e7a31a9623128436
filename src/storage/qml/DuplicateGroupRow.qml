import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Storage

// One row of the duplicates list: a group's header (picture, name, copies,
// footprint, "Select Extra Copies", the project warning) or one of its copies
// (checkbox, name and folder, "Keep this path", the copy's menu, "Excluded").
Item {
    id: row
    required property bool header
    required property int group
    required property int copy
    required property string name
    required property url url
    required property string path
    required property string folder
    required property string copiesLine
    required property string footprint
    required property bool project
    required property string modified
    required property bool selected
    required property bool kept
    required property bool excluded
    required property bool checkable
    required property bool last
    property BigFilesModel bigFiles
    // What the group's name keeps at least in the header, however narrow.
    readonly property real titleRoom: 140
    // The footprint sits beside the name where it has room for a few words
    // (it wraps there); otherwise it takes a line of its own under them.
    readonly property real footprintRoom: headerRow.width - 40 - extraButton.width - 3 * headerRow.spacing - row.titleRoom
    readonly property bool footprintBeside: footprintRoom >= Math.min(footprintMetrics.advanceWidth + 2, Fonts.px(12) * 6)

    implicitHeight: (header ? headerColumn.implicitHeight + 10 : copyRow.implicitHeight + 6) + (last ? 11 : 0)

    Column {
        id: headerColumn
        visible: row.header
        x: 16; y: 10
        width: row.width - 32
        spacing: 6
        Row {
            id: headerRow
            width: parent.width
            spacing: 12
            Thumbnail { anchors.verticalCenter: parent.verticalCenter; url: row.url; size: 40; fallback: "doc.on.doc" }
            Column {
                objectName: "duplicateGroupTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: headerRow.width - 40 - (footprintText.visible ? footprintText.width + headerRow.spacing : 0)
                       - extraButton.width - 2 * headerRow.spacing
                spacing: 2
                Text { textFormat: Text.PlainText; width: parent.width; text: row.name; font: Fonts.system(12, Font.DemiBold); color: Colors.primary; elide: Text.ElideMiddle; maximumLineCount: 1 }
                Text { textFormat: Text.PlainText; width: parent.width; text: row.copiesLine; font: Fonts.scaledSystem10_5; color: Colors.secondary; elide: Text.ElideRight }
            }
            // In a narrow list the footprint wraps rather than take the room
            // of the group's name.
            Text {
                id: footprintText
                textFormat: Text.PlainText
                objectName: "duplicateFootprint"
                visible: row.footprintBeside
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, Math.min(footprintMetrics.advanceWidth + 2, row.footprintRoom))
                text: row.footprint
                font: Fonts.digits(12, Font.DemiBold)
                color: Colors.primary
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignRight
                TextMetrics { id: footprintMetrics; font: footprintText.font; text: footprintText.text }
            }
            VeskButton {
                id: extraButton
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.pick("选择多余副本", "Select Extra Copies")
                font: Fonts.system(11)
                enabled: !row.project
                ToolTip.visible: hovered
                ToolTip.text: Lang.pick("项目文件需要逐项确认，不能只按修改时间推荐", "Review project files individually; timestamps alone are insufficient")
                onClicked: row.bigFiles.selectExtraCopies(row.group)
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "duplicateFootprintLine"
            visible: !row.footprintBeside
            x: 40 + headerRow.spacing
            width: parent.width - x
            text: row.footprint
            font: footprintText.font
            color: Colors.primary
            wrapMode: Text.WordWrap
        }
        Row {
            visible: row.project
            spacing: 5
            Symbol { anchors.verticalCenter: parent.verticalCenter; name: "exclamationmark.triangle"; size: Fonts.px(10.5); color: Colors.orange }
            Text { textFormat: Text.PlainText; text: Lang.pick("项目或资源路径 · 需要逐项确认", "Project/resource paths · review individually"); font: Fonts.scaledSystem10_5; color: Colors.orange }
        }
    }

    Row {
        id: copyRow
        visible: !row.header
        x: 16 + 52
        y: 3
        width: row.width - 32 - 52
        spacing: 10
        CheckBox {
            anchors.verticalCenter: parent.verticalCenter
            checked: row.selected
            enabled: row.checkable
            opacity: enabled ? 1 : 0.4
            Accessible.name: Lang.pick("删除这一份：", "Delete this copy: ") + row.path
            onToggled: {
                row.bigFiles.setCopySelected(row.group, row.copy, checked)
                checked = Qt.binding(() => row.selected)
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: copyRow.width - 16 - (keptBadge.visible ? keptBadge.width + copyRow.spacing : 0) - menuButton.width
                   - (excludedText.visible ? excludedText.width + copyRow.spacing : 0) - reveal.width - 3 * copyRow.spacing
            spacing: 1
            Accessible.name: Lang.pick("预览 ", "Preview ") + row.path
            Text { textFormat: Text.PlainText; width: parent.width; text: row.name; font: Fonts.system(12, Font.Medium); color: Colors.primary; elide: Text.ElideMiddle; maximumLineCount: 1 }
            Text { textFormat: Text.PlainText; width: parent.width; text: row.folder; font: Fonts.scaledSystem10_5; color: Colors.secondary; elide: Text.ElideMiddle; maximumLineCount: 1 }
            Text { textFormat: Text.PlainText; visible: row.modified.length > 0; text: row.modified; font: Fonts.scaledSystem10; color: Colors.secondary }
            HoverHandler { id: copyHover; cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: QuickLook.show([row.url], row.url) }
            ToolTip.visible: copyHover.hovered
            ToolTip.text: Files.asWritten(row.path)
            ToolTip.delay: 600
        }
        Rectangle {
            id: keptBadge
            visible: row.kept
            anchors.verticalCenter: parent.verticalCenter
            width: keptText.implicitWidth + 14
            height: keptText.implicitHeight + 4
            radius: height / 2
            color: Colors.alpha(Colors.green, 0.12)
            Text { id: keptText; textFormat: Text.PlainText; anchors.centerIn: parent; text: Lang.pick("保留此路径", "Keep this path"); font: Fonts.system(10, Font.DemiBold); color: Colors.green }
        }
        Item {
            id: menuButton
            anchors.verticalCenter: parent.verticalCenter
            width: 20; height: 20
            Accessible.role: Accessible.ButtonMenu
            Accessible.name: Lang.pick("更多", "More")
            Symbol { anchors.centerIn: parent; name: "ellipsis.circle"; size: Fonts.px(14); color: Colors.secondary }
            TapHandler { onTapped: copyMenu.popup(menuButton, 0, menuButton.height + 2) }
            Menu {
                id: copyMenu
                MenuItem {
                    text: Lang.pick("保留这个位置", "Keep This Location")
                    onTriggered: row.bigFiles.keepThisLocation(row.group, row.copy)
                }
                MenuItem {
                    text: Lang.pick("排除此文件夹（本次结果）", "Exclude Folder (This Scan)")
                    onTriggered: row.bigFiles.excludeFolder(row.group, row.copy)
                }
            }
        }
        Text {
            id: excludedText
            textFormat: Text.PlainText
            visible: row.excluded
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.pick("已排除", "Excluded")
            font: Fonts.system(10)
            color: Colors.secondary
        }
        RevealButton { id: reveal; anchors.verticalCenter: parent.verticalCenter; url: row.url }
    }

    Rectangle {
        visible: row.last
        x: 68
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 5
        width: row.width - 68
        height: 1
        color: Colors.alpha(Colors.base, 0.1)
        opacity: 0.4
    }
}
