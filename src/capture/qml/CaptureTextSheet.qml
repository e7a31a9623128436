import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Capture

// The recognised text of the flattened image, editable, to copy.
Popup {
    id: sheet
    required property CaptureStudio studio
    objectName: "captureTextSheet"
    visible: sheet.studio.showsText
    onClosed: sheet.studio.showsText = false
    modal: true
    closePolicy: Popup.CloseOnEscape
    // Escape closes only a popup that holds the keyboard.
    focus: true
    anchors.centerIn: Overlay.overlay
    width: 620
    height: 380
    padding: 24
    background: Rectangle {
        radius: 14
        color: Theme.palette.surface
        border.width: 0.5
        border.color: Colors.alpha(Colors.base, 0.1)
    }

    Column {
        anchors.fill: parent
        spacing: 14
        Text {
            textFormat: Text.PlainText
            text: Lang.pick("识别文字", "Recognized Text")
            font: Fonts.system(17, Font.DemiBold)
            color: Colors.primary
        }
        ScrollView {
            width: parent.width
            height: Math.max(240, parent.height - 17 * 2 - 60)
            TextArea {
                id: textArea
                objectName: "captureRecognizedText"
                text: sheet.studio.recognizedText
                font: Fonts.scaledSystem13Regular
                color: Colors.primary
                wrapMode: TextArea.Wrap
                onTextChanged: sheet.studio.recognizedText = textArea.text
            }
        }
        Item {
            width: parent.width
            height: done.implicitHeight
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - copyText.width - done.width - 32
                text: Lang.pick("文字识别在本机完成，基于已合并遮挡的图片。", "Recognized locally from the flattened, redacted image.")
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
                wrapMode: Text.Wrap
            }
            VeskButton {
                id: copyText
                anchors.right: done.left
                anchors.rightMargin: 8
                text: Lang.pick("复制文字", "Copy Text")
                onClicked: sheet.studio.copyRecognizedText()
            }
            VeskButton {
                id: done
                anchors.right: parent.right
                prominent: true
                text: Lang.pick("完成", "Done")
                onClicked: sheet.studio.showsText = false
            }
        }
    }
}
