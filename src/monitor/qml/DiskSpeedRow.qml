import QtQuick
import Vesk.Design
import Vesk.Monitor

// The speed row of one disk card: its test running (with Stop), its last
// result, or the Test Speed button with the reason it cannot run.
Item {
    id: row
    required property DiskHealthPage page
    required property var card

    readonly property bool busy: row.page.testing.length > 0
    readonly property bool testingThis: row.page.testing === row.card.bsd
    readonly property var result: row.page.results[row.card.bsd]
    readonly property string face: row.testingThis ? "testing" : (row.result !== undefined ? "result" : "idle")

    implicitHeight: Math.max(status.implicitHeight, button.implicitHeight)

    Symbol {
        id: glyph
        anchors.verticalCenter: parent.verticalCenter
        x: (28 - width) / 2
        name: "speedometer"
        color: Colors.secondary
        size: Fonts.px(15)
    }

    Column {
        id: status
        anchors.left: parent.left
        anchors.leftMargin: 40
        anchors.right: button.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: row.face === "testing" ? 4 : 3

        Text {
            textFormat: Text.PlainText
            objectName: "speedStatus_" + row.card.bsd
            width: parent.width
            text: row.face === "testing" ? row.page.testingText
                  : row.face === "result" ? row.result.line
                  : Lang.pick("读写速度", "Read & Write Speed")
            font: row.face === "result" ? Fonts.digits(12, Font.Medium) : Fonts.scaledSystem12
            color: Colors.primary
            elide: Text.ElideRight
        }
        DiskMeter {
            objectName: "speedProgress_" + row.card.bsd
            visible: row.face === "testing"
            width: Math.min(260, parent.width)
            value: row.page.progress
        }
        Text {
            textFormat: Text.PlainText
            objectName: "speedNote_" + row.card.bsd
            width: parent.width
            visible: text.length > 0
            text: row.face === "result" ? row.result.verdict
                  : row.face === "idle" && row.page.speedError.length > 0 && !row.busy ? row.page.speedError
                  : row.face === "idle" && !row.card.canTest
                    ? Lang.pick("这块盘没有可写入的宗卷，不能测速", "No writable volume on this disk") : ""
            font: Fonts.scaledSystem10_5
            color: row.face === "idle" && row.page.speedError.length > 0 && !row.busy ? Colors.orange
                                                                                           : Colors.secondary
            wrapMode: Text.Wrap
        }
    }

    VeskButton {
        id: button
        objectName: "speedButton_" + row.card.bsd
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        font: Fonts.system(12)
        text: row.face === "testing" ? Lang.pick("停止", "Stop")
              : row.face === "result" ? Lang.pick("再测一次", "Test Again")
              : Lang.pick("测速", "Test Speed")
        enabled: row.face === "testing" || (!row.busy && row.card.canTest)
        onClicked: {
            if (row.face === "testing")
                row.page.stopTest()
            else
                row.page.startTest(row.card.bsd)
        }
    }
}
