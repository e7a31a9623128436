import QtQuick
import Vesk.Design
import Vesk.Capture

// No image to mark: what the studio is for and an example to try.
Item {
    id: empty
    required property CaptureStudio studio

    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 16
        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "viewfinder"
            size: 44 * TextScale.current
            color: Colors.blue
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: Lang.pick("把参考留在手边", "Keep a reference nearby")
            font: Fonts.system(17, Font.DemiBold)
            color: Colors.primary
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Lang.pick("截取一个区域或导入图片，即可标注、导出和悬浮贴图。",
                            "Capture a region or import an image to annotate, export and pin.")
            font: Fonts.scaledSystem13Regular
            color: Colors.secondary
        }
        VeskButton {
            objectName: "captureExampleButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Lang.pick("打开示例体验", "Try an Example")
            onClicked: empty.studio.makeExample()
        }
    }
}
