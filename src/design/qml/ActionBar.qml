import QtQuick
import QtQuick.Controls
import Vesk.Design

// The bar along the bottom of a result page: an optional select-all button,
// the selection summary and the page's main button, which shows a spinner
// while the page is busy. `selectAll`, when set, holds { allSelected, title,
// help, set } where `set(bool)` changes the selection. The bar never sets
// `busy` itself.
Rectangle {
    id: bar
    property string info
    property string buttonTitle
    property string symbol
    // The standard red gives the destructive look.
    property color tint: Theme.palette.accent
    property bool disabled: false
    property bool busy: false
    property var selectAll: null
    signal action()

    readonly property bool destructive: Colors.isStandardRed(tint)

    implicitWidth: 600
    implicitHeight: Math.max(mainButton.height, infoText.height, selectButton.visible ? selectButton.height : 0) + 24
    color: Theme.palette.sidebar

    // The bar lies over the end of the page's list: a click or hover on its
    // empty part stays with the bar, never reaching a row hidden below it.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
    }

    Rectangle {
        width: parent.width
        height: 1
        color: Colors.alpha(Colors.base, 0.1)
    }

    VeskButton {
        id: selectButton
        x: 22
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.selectAll !== null && bar.selectAll !== undefined
        readonly property bool all: visible && !!bar.selectAll.allSelected
        text: all ? Lang.pick("取消全选", "Deselect All")
                  : (visible && bar.selectAll.title ? bar.selectAll.title : Lang.pick("全选", "Select All"))
        symbol: all ? "checkmark.circle.fill" : "checkmark.circle"
        enabled: !bar.busy
        ToolTip.visible: hovered && visible && !!bar.selectAll.help
        ToolTip.text: visible && bar.selectAll.help ? bar.selectAll.help : ""
        onClicked: bar.selectAll.set(!bar.selectAll.allSelected)
    }
    Text {
        id: infoText
        textFormat: Text.PlainText
        anchors.left: selectButton.visible ? selectButton.right : parent.left
        anchors.leftMargin: selectButton.visible ? 16 : 22
        anchors.right: mainButton.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: bar.info
        font: Fonts.scaledSystem13Bold
        color: Colors.primary
        maximumLineCount: 2
        wrapMode: Text.Wrap
        elide: Text.ElideRight
    }
    VeskButton {
        id: mainButton
        anchors.right: parent.right
        anchors.rightMargin: 22
        anchors.verticalCenter: parent.verticalCenter
        prominent: true
        destructive: bar.destructive
        enabled: !bar.disabled && !bar.busy
        text: bar.buttonTitle
        symbol: bar.symbol
        busy: bar.busy
        font: Fonts.brand(14, Font.Bold)
        leftPadding: 12 + 14
        rightPadding: 12 + 14
        topPadding: 8 + 6
        bottomPadding: 8 + 6
        onClicked: bar.action()
    }
}
