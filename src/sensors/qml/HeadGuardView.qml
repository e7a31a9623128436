pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Sensors

// The head-guard page: the two switches, the sensor's state with its
// action, the live head turn, the tuning of both effects and their
// previews. With a system that cannot read headphone motion only the notice.
Item {
    id: view
    required property HeadGuardPage page
    readonly property HeadGuardSettings settings: page.settings
    readonly property HeadGuardStatus status: page.status
    objectName: "page_headGuard"

    Flickable {
        id: scroll
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.height + 56
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { objectName: "pageScrollBar"; policy: size < 1.0 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

        Column {
            id: column
            x: 28
            y: 28
            width: scroll.width - 56
            spacing: 18

            PageHeader {
                objectName: "headGuardHeader"
                width: column.width
                title: Lang.pick("转头防窥", "Head-Turn Privacy")
                subtitle: Lang.pick("戴着 AirPods 转头和别人说话时，屏幕自动模糊；塌腰仰头太久会提醒坐直。不用摄像头",
                                    "Wearing AirPods: turn away and the screen blurs; slouch too long and you're nudged to sit up. No camera needed")
                Column {
                    objectName: "headerAngle"
                    visible: view.page.live
                    Text {
                        textFormat: Text.PlainText
                        anchors.right: parent.right
                        text: view.page.yawText
                        font: Fonts.digits(28, Font.DemiBold)
                        color: Colors.primary
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.right: parent.right
                        text: Lang.pick("当前转头角度", "Head turn")
                        font: Fonts.scaledSystem10_5
                        color: Colors.secondary
                    }
                }
            }

            GlassCard {
                objectName: "unsupportedNotice"
                visible: view.status.state === "unsupported"
                width: column.width
                padding: 20
                radius: 16
                Row {
                    width: parent.width
                    spacing: 8
                    Symbol {
                        id: noticeSymbol
                        anchors.verticalCenter: parent.verticalCenter
                        name: "airpodspro"
                        color: Colors.secondary
                        size: Fonts.px(13)
                    }
                    // Wraps inside the card in a narrow window or at large text.
                    Text {
                        textFormat: Text.PlainText
                        objectName: "unsupportedText"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - noticeSymbol.width - parent.spacing
                        wrapMode: Text.Wrap
                        text: Lang.pick("这台 Mac 的系统不支持读取耳机头部运动。需要 macOS 14 或更新。",
                                        "This macOS can't read headphone motion. macOS 14 or later is required.")
                        font: Fonts.system(13)
                        color: Colors.secondary
                    }
                }
            }

            HeadGuardCards {
                visible: view.status.state !== "unsupported"
                width: column.width
                page: view.page
            }
        }
    }
}
