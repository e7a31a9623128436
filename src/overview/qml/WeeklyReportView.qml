import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Overview

// The weekly report: this week's or this year's care report as a card to
// save, copy or share, and the switch of the Monday digest. The page and the
// journal's sheet show the same view.
Item {
    id: view
    objectName: "page_weeklyReport"
    property string title: Lang.pick("每周报告", "Weekly Report")
    readonly property alias model: report
    readonly property alias card: card

    WeeklyReportModel { id: report }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: content.implicitHeight + 56
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            x: 28
            y: 28
            width: flick.width - 56
            spacing: 20

            PageHeader {
                width: content.width
                title: view.title
                subtitle: Lang.pick("这段时间帮你做了什么，生成一张好看的卡片，存下来或分享出去",
                                    "What Pemmo did for you, as a card to keep or share")
                SegmentedPicker {
                    objectName: "reportPeriod"
                    width: Math.max(160, wholeWidth)
                    accessibleName: Lang.pick("时间范围", "Period")
                    segmentName: "period_"
                    options: [{ value: "week", label: Lang.pick("本周", "This Week") },
                              { value: "year", label: Lang.pick("今年", "This Year") }]
                    value: report.period
                    onPicked: chosen => report.period = chosen
                }
            }

            Row {
                spacing: 28

                Item {
                    width: card.width
                    height: card.height
                    SoftShadow {
                        anchors.fill: parent
                        anchors.margins: -blur
                        radius: 28
                        blur: 24
                        offsetY: 10
                        color: Colors.alpha(Theme.palette.accent, 0.18)
                    }
                    ReportCard {
                        id: card
                        objectName: "reportCard"
                        card: report.card
                    }
                    // A new report comes in with a soft spring of the card.
                    Connections {
                        target: report
                        function onReportChanged() {
                            if (!MotionPolicy.reduced)
                                spring.restart()
                        }
                    }
                    NumberAnimation {
                        id: spring
                        target: card
                        property: "scale"
                        from: 0.96
                        to: 1
                        duration: 500
                        easing.type: Easing.OutBack
                        easing.overshoot: 1.2
                    }
                }

                Column {
                    id: side
                    width: Math.min(280, Math.max(150, content.width - card.width - 28))
                    spacing: 14

                    Text {
                        textFormat: Text.PlainText
                        width: side.width
                        text: Lang.pick("分享卡片", "Share Card")
                        font: Fonts.system(15, Font.DemiBold)
                        color: Colors.primary
                        wrapMode: Text.Wrap
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: side.width
                        text: Lang.pick("竖版 3:4，适合小红书、朋友圈和微博。导出 1080×1440 高清图。",
                                        "Portrait 3:4, great for social posts. Exports at 1080×1440.")
                        font: Fonts.system(12)
                        color: Colors.secondary
                        wrapMode: Text.Wrap
                    }
                    VeskButton {
                        objectName: "reportSave"
                        prominent: true
                        width: Math.max(implicitWidth, 150)
                        text: Lang.pick("保存图片…", "Save Image…")
                        symbol: "square.and.arrow.down"
                        onClicked: report.save(card)
                    }
                    VeskButton {
                        objectName: "reportCopy"
                        width: Math.max(implicitWidth, 150)
                        text: Lang.pick("复制图片", "Copy Image")
                        symbol: "doc.on.doc"
                        onClicked: report.copy(card)
                    }
                    // Disabled where the system has no sharing services; the
                    // hover says why.
                    Item {
                        width: share.width
                        height: share.height
                        VeskButton {
                            id: share
                            objectName: "reportShare"
                            width: Math.max(implicitWidth, 150)
                            enabled: report.shareAvailable
                            text: Lang.pick("分享…", "Share…")
                            symbol: "square.and.arrow.up"
                            onClicked: report.share(card)
                        }
                        HoverHandler { id: shareHover }
                        ToolTip.visible: shareHover.hovered && report.shareHint.length > 0
                        ToolTip.delay: 400
                        ToolTip.text: report.shareHint
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "reportNotice"
                        width: side.width
                        visible: report.notice.length > 0
                        text: report.notice
                        font: Fonts.system(10.5)
                        color: Colors.secondary
                        wrapMode: Text.Wrap
                    }
                    Item {
                        width: side.width
                        height: 9
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            height: 1
                            color: Colors.alpha(Colors.base, 0.1)
                        }
                    }
                    Row {
                        spacing: 8
                        SmallSwitch {
                            id: digestSwitch
                            objectName: "reportDigest"
                            anchors.verticalCenter: parent.verticalCenter
                            checked: report.digest
                            onToggled: report.digest = checked
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            width: side.width - digestSwitch.width - 8
                            text: Lang.pick("每周一推送本周小结", "Weekly summary on Mondays")
                            font: Fonts.system(13)
                            color: Colors.primary
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }
}
