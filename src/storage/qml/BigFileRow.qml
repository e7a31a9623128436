import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Storage

// One large file: its checkbox, picture, name with its folder and last use
// (a click previews it, paging through the shown list), size and reveal.
Item {
    id: row
    required property int fileIndex
    required property string name
    required property url url
    required property string detail
    required property string sizeText
    required property bool selected
    required property string fallback
    required property string checkLabel
    property BigFilesModel bigFiles
    property BigFileList list

    implicitHeight: content.implicitHeight + 14

    Row {
        id: content
        x: 16
        width: row.width - 32
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        CheckBox {
            anchors.verticalCenter: parent.verticalCenter
            checked: row.selected
            Accessible.name: row.checkLabel
            onToggled: {
                row.bigFiles.setFileSelected(row.fileIndex, checked)
                checked = Qt.binding(() => row.selected)
            }
        }
        Thumbnail { anchors.verticalCenter: parent.verticalCenter; url: row.url; size: 40; fallback: row.fallback }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - 16 - 40 - sizeLabel.width - reveal.width - 4 * content.spacing
            spacing: 2
            Text { textFormat: Text.PlainText; width: parent.width; text: row.name; font: Fonts.system(13); color: Colors.primary; elide: Text.ElideMiddle; maximumLineCount: 1 }
            Text { textFormat: Text.PlainText; width: parent.width; text: row.detail; font: Fonts.scaledSystem10_5; color: Colors.secondary; elide: Text.ElideMiddle; maximumLineCount: 1 }
            HoverHandler { id: nameHover; cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: QuickLook.show(row.list.urls(), row.url) }
            ToolTip.visible: nameHover.hovered
            ToolTip.text: Lang.pick("点一下预览", "Click to preview")
            ToolTip.delay: 600
        }
        Text { id: sizeLabel; textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: row.sizeText; font: Fonts.digits(12, Font.DemiBold); color: Colors.primary }
        RevealButton { id: reveal; anchors.verticalCenter: parent.verticalCenter; url: row.url }
    }
}
