import QtQuick
import Vesk.Design

// Opens a page: its title and a one-line description, and optional controls
// (the children) on the right. Where the title does not fit beside the
// controls, or the controls would leave the texts a narrow strip (a narrow
// window, large text), the controls go below the texts and the texts take
// the whole width; a title longer than that wraps.
Item {
    id: header
    property string title
    property string subtitle
    default property alias trailing: trailingRow.data
    // The controls sit under the texts rather than beside them.
    readonly property real besideWidth: width - trailingRow.implicitWidth - 16
    readonly property bool stacked: trailingRow.implicitWidth > 0
                                    && (titleText.implicitWidth > besideWidth || besideWidth < width * 0.4)

    implicitHeight: stacked ? texts.implicitHeight + 10 + trailingRow.implicitHeight
                            : Math.max(texts.implicitHeight, trailingRow.implicitHeight)
    implicitWidth: texts.implicitWidth + 16 + trailingRow.implicitWidth

    Column {
        id: texts
        width: header.stacked ? header.width : header.width - trailingRow.width - 16
        y: header.stacked ? 0 : header.height - height
        spacing: 4
        Text {
            id: titleText
            textFormat: Text.PlainText
            objectName: "pageHeaderTitle"
            width: parent.width
            text: header.title
            font: Fonts.brand(26, Font.Bold)
            color: Colors.primary
            wrapMode: Text.Wrap
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: header.subtitle
            visible: text.length > 0
            font: Fonts.system(13)
            color: Colors.secondary
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(Fonts.px(13) * 1.2) + 2
            wrapMode: Text.Wrap
        }
    }
    Row {
        id: trailingRow
        objectName: "pageHeaderControls"
        x: header.width - width
        y: header.height - height
        spacing: 8
    }
}
