import QtQuick
import QtQuick.Controls
import Vesk.Design

// The last look before removal, over the whole page: the plan's Trash,
// permanent and skipped sections, leave-out buttons, and the confirm button
// named after what will happen.
Rectangle {
    id: sheet
    property var review
    objectName: "junkReviewSheet"
    color: Colors.alpha("black", 0.35)

    readonly property color dangerColor: Colors.red
    function toneColor(tone) { return tone === "danger" ? Colors.red : tone === "caution" ? Colors.orange : Theme.palette.accent }

    MouseArea { anchors.fill: parent } // keeps clicks off the page below

    Rectangle {
        id: dialog
        anchors.centerIn: parent
        width: Math.min(560, parent.width - 40)
        height: content.implicitHeight + 48
        radius: 18
        color: Theme.palette.surface

        Column {
            id: content
            x: 24; y: 24
            width: dialog.width - 48
            spacing: 14

            Row {
                spacing: 12
                IconBadge { symbol: sheet.review.symbol; color: sheet.toneColor(sheet.review.tone); size: 40 }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3
                    Text { text: sheet.review.title; font: Fonts.brand(17, Font.Bold); color: Colors.primary }
                    Text { objectName: "reviewSubtitle"; text: sheet.review.subtitle; font: Fonts.system(12); color: Colors.secondary }
                }
            }

            Flickable {
                width: parent.width
                height: Math.min(380, sections.implicitHeight)
                contentHeight: sections.implicitHeight
                clip: true
                Column {
                    id: sections
                    width: parent.width
                    spacing: 10
                    Repeater {
                        model: sheet.review.sections
                        delegate: Rectangle {
                            id: section
                            required property var modelData
                            width: sections.width
                            height: sectionBody.implicitHeight + 20
                            radius: 12
                            color: Colors.alpha(Theme.palette.accent, 0.07)
                            border.width: 1
                            border.color: Colors.alpha(Theme.palette.accent, modelData.open ? 0.35 : 0.16)
                            Column {
                                id: sectionBody
                                x: 10; y: 10
                                width: section.width - 20
                                spacing: 8
                                Item {
                                    width: parent.width
                                    height: 36
                                    Accessible.role: Accessible.Button
                                    Accessible.name: section.modelData.accessibleLabel
                                    Accessible.description: section.modelData.accessibleHint
                                    Rectangle {
                                        id: badge
                                        width: 34; height: 34; radius: 10
                                        color: sheet.toneColor(section.modelData.tone)
                                        Symbol { anchors.centerIn: parent; name: section.modelData.symbol; size: 15; color: "white" }
                                    }
                                    Column {
                                        anchors.left: badge.right; anchors.leftMargin: 10
                                        anchors.verticalCenter: parent.verticalCenter
                                        Row {
                                            spacing: 6
                                            Text { text: section.modelData.title; font: Fonts.system(13, Font.Bold); color: section.modelData.tone === "danger" ? Colors.red : Colors.primary }
                                            Rectangle {
                                                width: countText.implicitWidth + 10; height: countText.implicitHeight + 2; radius: height / 2
                                                color: Colors.alpha(sheet.toneColor(section.modelData.tone), 0.14)
                                                Text { id: countText; anchors.centerIn: parent; text: section.modelData.countText; font: Fonts.digits(11, Font.DemiBold); color: sheet.toneColor(section.modelData.tone) }
                                            }
                                        }
                                        Text { text: section.modelData.caption; font: Fonts.system(11); color: Colors.secondary }
                                    }
                                    Row {
                                        anchors.right: parent.right
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: 8
                                        Text { text: section.modelData.sizeText; font: Fonts.digits(13, Font.Bold); color: section.modelData.tone === "danger" ? Colors.red : Colors.primary }
                                        Symbol { name: "chevron.down"; size: 12; color: Colors.secondary; rotation: section.modelData.open ? 180 : 0 }
                                    }
                                    MouseArea { anchors.fill: parent; onClicked: sheet.review.toggleSection(section.modelData.key) }
                                }
                                Repeater {
                                    model: section.modelData.rows
                                    delegate: Item {
                                        required property var modelData
                                        width: sectionBody.width
                                        height: rowTexts.implicitHeight
                                        Column {
                                            id: rowTexts
                                            width: parent.width - 110
                                            Text { width: parent.width; text: modelData.name; font: Fonts.system(12, Font.Medium); color: Colors.primary; elide: Text.ElideRight }
                                            Text { width: parent.width; text: modelData.path; font: Fonts.system(11); color: Colors.secondary; elide: Text.ElideMiddle }
                                            Text { visible: modelData.reason.length > 0; width: parent.width; text: modelData.reason; font: Fonts.system(11); color: Qt.rgba(0.88, 0.55, 0.20, 1); wrapMode: Text.Wrap }
                                        }
                                        Row {
                                            anchors.right: parent.right
                                            anchors.verticalCenter: parent.verticalCenter
                                            spacing: 8
                                            Text { text: modelData.sizeText; font: Fonts.digits(11); color: Colors.secondary }
                                            Symbol {
                                                visible: section.modelData.canLeaveOut
                                                name: "minus.circle.fill"; size: 14; color: Colors.tertiary
                                                Accessible.name: modelData.leaveOutLabel
                                                ToolTip.text: Lang.pick("这次不处理这一项", "Leave this one out")
                                                MouseArea { anchors.fill: parent; onClicked: sheet.review.leaveOut(modelData.url) }
                                            }
                                        }
                                    }
                                }
                                Text { visible: section.modelData.open && section.modelData.moreText.length > 0; text: section.modelData.moreText; font: Fonts.system(11); color: Colors.secondary }
                            }
                        }
                    }
                    Text {
                        objectName: "reviewNothingLeft"
                        visible: sheet.review.nothingLeft
                        padding: 12
                        text: sheet.review.nothingLeftText
                        font: Fonts.system(13)
                        color: Colors.secondary
                    }
                }
            }

            Row {
                visible: sheet.review.mixedNotice
                width: parent.width
                spacing: 8
                Symbol { name: "exclamationmark.triangle.fill"; size: 13; color: Colors.red }
                Text { width: parent.width - 30; text: sheet.review.mixedNoticeText; font: Fonts.system(12); color: Colors.red; wrapMode: Text.Wrap }
            }

            Row {
                anchors.right: parent.right
                spacing: 10
                VeskButton { objectName: "reviewCancel"; text: sheet.review.cancelTitle; onClicked: sheet.review.cancel() }
                VeskButton {
                    objectName: "reviewConfirm"
                    prominent: true
                    destructive: sheet.review.tone === "danger"
                    text: sheet.review.confirmTitle
                    enabled: sheet.review.confirmEnabled
                    onClicked: sheet.review.confirm()
                }
            }
        }
    }
}
