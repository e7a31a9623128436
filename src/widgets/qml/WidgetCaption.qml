import QtQuick

// A one-line caption in soft ink, shrinking to 0.8 before it truncates.
Text {
    id: caption
    textFormat: Text.PlainText
    required property WidgetLook look
    width: parent ? parent.width : implicitWidth
    color: caption.look.soft
    font.pixelSize: caption.look.pt(11)
    font.weight: Font.Medium
    maximumLineCount: 1
    elide: Text.ElideRight
    fontSizeMode: Text.HorizontalFit
    minimumPixelSize: Math.floor(caption.look.pt(11) * 0.8)
}
