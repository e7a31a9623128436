import QtQuick
import Vesk.Design

// One photo of the privacy list: its picture and name, the chips of what it
// gives away (or "No private info found"), and "Done" or the failure.
Item {
    id: row
    required property int index
    required property url url
    required property string name
    required property bool hasReport
    required property bool nothingFound
    required property bool location
    required property string camera
    required property string taken
    required property bool authorOrApp
    required property string output
    required property string error
    property bool last: false
    signal reveal()
    objectName: "privacyRow"
    implicitHeight: Math.max(44, texts.implicitHeight) + 16

    Thumbnail { id: picture; x: 0; y: 8; url: row.url; size: 44; fallback: "doc.fill" }
    Column {
        id: texts
        anchors.left: picture.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        y: 8
        spacing: 3
        Text { textFormat: Text.PlainText; width: parent.width; text: row.name; font: Fonts.system(12, Font.Medium); color: Colors.primary; elide: Text.ElideMiddle; maximumLineCount: 1 }
        Text {
            textFormat: Text.PlainText
            objectName: "privacyNothing"
            visible: row.hasReport && row.nothingFound
            text: Lang.pick("没有发现隐私信息", "No private info found")
            font: Fonts.scaledSystem10_5
            color: Colors.green
        }
        Row {
            objectName: "privacyChips"
            visible: row.hasReport && !row.nothingFound
            spacing: 6
            Repeater {
                model: [
                    { shown: row.location, text: Lang.pick("含定位", "Location"), symbol: "location.fill", tint: Colors.red },
                    { shown: row.camera.length > 0, text: row.camera, symbol: "camera", tint: Colors.orange },
                    { shown: row.taken.length > 0, text: row.taken, symbol: "clock", tint: Colors.secondary },
                    { shown: row.authorOrApp, text: Lang.pick("作者/软件", "Author/app"), symbol: "person", tint: Colors.secondary }
                ]
                delegate: Rectangle {
                    id: chip
                    required property var modelData
                    visible: chip.modelData.shown
                    width: visible ? chipRow.implicitWidth + 14 : 0
                    height: chipRow.implicitHeight + 4
                    radius: height / 2
                    color: Colors.alpha(chip.modelData.tint, 0.12)
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 3
                        Symbol { anchors.verticalCenter: parent.verticalCenter; name: chip.modelData.symbol; size: Fonts.px(9); color: chip.modelData.tint }
                        Text { textFormat: Text.PlainText; text: chip.modelData.text; font: Fonts.scaledSystem10; color: chip.modelData.tint }
                    }
                }
            }
        }
        Item {
            objectName: "privacyDone"
            visible: row.output.length > 0
            width: doneRow.implicitWidth
            height: doneRow.implicitHeight
            Row {
                id: doneRow
                spacing: 4
                Symbol { anchors.verticalCenter: parent.verticalCenter; name: "checkmark.circle.fill"; size: Fonts.px(11); color: Colors.green }
                Text { textFormat: Text.PlainText; text: Lang.pick("已生成", "Done"); font: Fonts.scaledSystem10_5; color: Colors.green }
            }
            TapHandler { onTapped: row.reveal() }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "privacyError"
            visible: row.output.length === 0 && row.error.length > 0
            text: row.error
            font: Fonts.scaledSystem10_5
            color: Colors.orange
        }
    }
    Rectangle {
        visible: !row.last
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Colors.alpha(Colors.base, 0.1)
    }
}
