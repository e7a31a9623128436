import QtQuick
import Vesk.Design
import Vesk.Storage

// One file of the offload list: its tick, the path inside iCloud Drive
// (shortened in the middle), when it was last used and its size.
Item {
    id: row
    required property string url
    required property string displayPath
    required property string sizeText
    required property string lastUsedText
    required property bool selected

    objectName: "iCloudRow_" + displayPath
    // Room for the list's scroll bar on the right.
    width: ListView.view ? ListView.view.width - 12 : 0
    height: Math.max(box.implicitHeight, path.implicitHeight) + 2

    CheckBox {
        id: box
        anchors.verticalCenter: parent.verticalCenter
        checked: row.selected
        onToggled: {
            ICloudOffloadModel.setSelected(row.url, checked)
            checked = Qt.binding(() => row.selected)
        }
    }
    Text {
        id: path
        textFormat: Text.PlainText
        anchors.left: box.right
        anchors.leftMargin: 8
        anchors.right: used.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.displayPath
        elide: Text.ElideMiddle
        maximumLineCount: 1
        font: Fonts.scaledSystem11
        color: Colors.primary
    }
    Text {
        id: used
        textFormat: Text.PlainText
        anchors.right: size.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.lastUsedText
        font: Fonts.scaledSystem10
        color: Colors.secondary
    }
    Text {
        id: size
        textFormat: Text.PlainText
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 70
        horizontalAlignment: Text.AlignRight
        text: row.sizeText
        font: Fonts.digits(11)
        color: Colors.primary
    }
}
