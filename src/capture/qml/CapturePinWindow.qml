import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Capture

// One pinned image above every window: a strip with the opacity slider
// (down to 25 %, the whole window fades) and the close button, then the
// image fitted in the rest. Drag the strip to move it, the corner to resize.
ThemedWindow {
    id: pin
    property alias image: picture.image
    flags: Qt.Window | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: 420
    height: 320
    minimumWidth: 180
    minimumHeight: 120
    color: Theme.palette.surface
    opacity: slider.value

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.04)
        border.width: 1
        border.color: Colors.alpha(Colors.base, 0.12)
    }
    Column {
        anchors.fill: parent
        Rectangle {
            id: strip
            width: parent.width
            height: stripRow.implicitHeight + 16
            color: Theme.palette.surface
            DragHandler {
                target: null
                onActiveChanged: {
                    if (active)
                        pin.startSystemMove()
                }
            }
            Row {
                id: stripRow
                x: 8
                y: 8
                spacing: 8
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "circle.lefthalf.filled"
                    size: 10.5 * TextScale.current
                    color: Colors.secondary
                }
                Slider {
                    id: slider
                    objectName: "pinOpacity"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(140, pin.width - 80)
                    from: 0.25
                    to: 1.0
                    value: 1.0
                    Accessible.name: Lang.pick("贴图透明度", "Pin opacity")
                }
            }
            ToolButton {
                objectName: "pinClose"
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: Lang.pick("关闭贴图", "Close Pin")
                background: Item {}
                contentItem: Symbol { name: "xmark.circle.fill"; size: 14 * TextScale.current; color: Colors.secondary }
                onClicked: pin.close()
            }
        }
        CaptureImageView {
            id: picture
            width: parent.width
            height: parent.height - strip.height
        }
    }
    MouseArea {
        width: 16
        height: 16
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        cursorShape: Qt.SizeFDiagCursor
        onPressed: pin.startSystemResize(Qt.RightEdge | Qt.BottomEdge)
    }
}
