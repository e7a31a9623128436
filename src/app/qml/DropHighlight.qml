import QtQuick
import Vesk.Design

// Shown while files are dragged over the detail column: where they will go.
Item {
    id: highlight
    property bool workbench: false

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.08)
    }
    CardSurface {
        anchors.fill: parent
        anchors.margins: 40
        radius: 32
        tint: Qt.rgba(1, 0.23, 0.19, 0.15)
    }
    Column {
        anchors.centerIn: parent
        spacing: 14
        Symbol {
            id: symbol
            anchors.horizontalCenter: parent.horizontalCenter
            name: highlight.workbench ? "tray.and.arrow.down.fill" : "trash.square.fill"
            size: 64 * TextScale.current
            color: highlight.workbench ? "#0A84FF" : "#FF3B30"
            SequentialAnimation on scale {
                running: highlight.visible && !MotionPolicy.reduced
                loops: Animation.Infinite
                NumberAnimation { to: 1.08; duration: 500; easing.type: Easing.InOutQuad }
                NumberAnimation { to: 1.0; duration: 500; easing.type: Easing.InOutQuad }
            }
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: highlight.workbench ? Lang.pick("松手加入文件工作台", "Release to add to Workbench")
                                      : Lang.pick("松手检查此 App 的卸载文件", "Release to Review App Files")
            font: Fonts.system(17, Font.Bold)
            color: Colors.primary
        }
    }
}
