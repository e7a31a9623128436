import QtQuick
import Vesk.Design

// The start-up disk: a ring of the used share, used of total, and what is
// still available. A disk that reports no size shows "Capacity unavailable"
// over an empty ring.
Item {
    id: card
    property real total: 0
    property real free: 0

    readonly property bool known: total >= 1
    readonly property real used: Math.max(total - free, 0)
    readonly property real fraction: known ? Math.min(used / total, 1) : 0

    implicitHeight: 62 + 36

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Colors.alpha(Colors.primary, 0.025)
    }

    Row {
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        spacing: 20

        Item {
            width: 62
            height: 62
            Accessible.ignored: true
            Canvas {
                id: ring
                anchors.fill: parent
                readonly property color track: Colors.alpha(Colors.primary, 0.07)
                readonly property var stops: [Theme.palette.highlight, Theme.palette.accent, Theme.palette.soft]
                readonly property real fraction: card.fraction
                onTrackChanged: requestPaint()
                onStopsChanged: requestPaint()
                onFractionChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    const line = 7
                    const r = width / 2 - line / 2
                    ctx.lineWidth = line
                    ctx.strokeStyle = track
                    ctx.beginPath()
                    ctx.arc(width / 2, height / 2, r, 0, Math.PI * 2, false)
                    ctx.stroke()
                    if (fraction <= 0)
                        return
                    // The capacity gradient: leading to trailing edge.
                    const gradient = ctx.createLinearGradient(0, 0, width, 0)
                    gradient.addColorStop(0, stops[0])
                    gradient.addColorStop(0.5, stops[1])
                    gradient.addColorStop(1, stops[2])
                    ctx.strokeStyle = gradient
                    ctx.lineCap = "round"
                    ctx.beginPath()
                    ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + fraction * Math.PI * 2, false)
                    ctx.stroke()
                }
            }
            Symbol {
                anchors.centerIn: parent
                name: "internaldrive"
                size: 17
                color: Theme.palette.accent
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5
            Text {
                textFormat: Text.PlainText
                text: Lang.pick("启动磁盘", "Startup Disk")
                font: Fonts.system(13, Font.Bold)
                color: Colors.primary
            }
            Text {
                textFormat: Text.PlainText
                objectName: "diskMapCapacity"
                text: card.known ? Lang.pick("已用 %1，共 %2", "%1 used of %2").arg(Lang.formatBytes(card.used)).arg(Lang.formatBytes(card.total))
                                 : Lang.pick("容量暂不可用", "Capacity unavailable")
                font: Fonts.system(12)
                color: Colors.secondary
            }
        }
    }

    Column {
        visible: card.known
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            textFormat: Text.PlainText
            anchors.right: parent.right
            text: Lang.formatBytes(card.free)
            font: Fonts.digits(17, Font.DemiBold)
            color: Colors.primary
        }
        Text {
            textFormat: Text.PlainText
            anchors.right: parent.right
            text: Lang.pick("可用空间", "Available")
            font: Fonts.system(10.5)
            color: Colors.secondary
        }
    }
}
