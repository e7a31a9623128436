pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Cleaning
import Vesk.Design

// The last look before removal: the plan's Trash, permanent and skipped
// sections, leave-out buttons, and the confirm button named after what will
// happen. It opens as soon as it is made; the page drops it when the review
// session ends.
PemmoDialog {
    id: sheet
    property JunkReviewSession review
    objectName: "junkReviewSheet"

    symbol: review.symbol
    tone: review.tone === JunkReviewSession.Danger ? "danger" : "normal"
    title: review.title
    subtitle: review.subtitle
    cancelTitle: review.cancelTitle
    confirmTitle: review.confirmTitle
    confirmDisabled: !review.confirmEnabled
    confirmIsDefault: review.confirmIsDefault
    dialogWidth: 560

    onCancel: review.cancel()
    onConfirm: review.confirm()
    Component.onCompleted: open()

    DialogList {
        width: parent.width
        maxHeight: 380
        plain: true

        Column {
            id: sections
            // A gutter for the scroll bar, so it never covers the leave-out buttons.
            width: parent.width - 12
            spacing: 10
            move: Transition {
                enabled: !MotionPolicy.reduced
                NumberAnimation { properties: "y"; duration: 300; easing.type: Easing.OutBack; easing.overshoot: 0.6 }
            }

            Repeater {
                model: sheet.review.sections
                delegate: Rectangle {
                    id: section
                    required property var modelData
                    readonly property color toneColor: Theme.toneColor(modelData.tone)
                    readonly property bool danger: modelData.tone === "danger"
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
                            objectName: "reviewSection_" + section.modelData.key
                            width: parent.width
                            // A caption that takes two lines at a larger text
                            // size makes the header taller.
                            height: Math.max(36, heading.implicitHeight)
                            Accessible.role: Accessible.Button
                            Accessible.name: section.modelData.accessibleLabel
                            Accessible.description: section.modelData.accessibleHint
                            Rectangle {
                                id: badge
                                anchors.verticalCenter: parent.verticalCenter
                                width: 34; height: 34; radius: 10
                                gradient: Gradient {
                                    GradientStop { position: 0; color: Qt.lighter(section.toneColor, 1.15) }
                                    GradientStop { position: 1; color: section.toneColor }
                                }
                                Symbol { anchors.centerIn: parent; name: section.modelData.symbol; size: Fonts.px(15); color: Theme.textOn(section.toneColor) }
                            }
                            Column {
                                id: heading
                                anchors.left: badge.right; anchors.leftMargin: 10
                                anchors.right: figures.left; anchors.rightMargin: 8
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 1
                                Row {
                                    spacing: 6
                                    Text { textFormat: Text.PlainText; text: section.modelData.title; font: Fonts.system(13, Font.Bold); color: section.danger ? section.toneColor : Colors.primary }
                                    Rectangle {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: countText.implicitWidth + 10; height: countText.implicitHeight + 2; radius: height / 2
                                        color: Colors.alpha(section.toneColor, 0.14)
                                        Text { id: countText; textFormat: Text.PlainText; anchors.centerIn: parent; text: section.modelData.countText; font: Fonts.digits(11, Font.DemiBold); color: section.toneColor }
                                    }
                                }
                                Text { textFormat: Text.PlainText; objectName: "reviewCaption_" + section.modelData.key; width: parent.width; text: section.modelData.caption; font: Fonts.scaledSystem10_5; color: Colors.secondary; wrapMode: Text.Wrap }
                            }
                            Row {
                                id: figures
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 8
                                Text { textFormat: Text.PlainText; text: section.modelData.sizeText; font: Fonts.digits(13, Font.Bold); color: section.danger ? section.toneColor : Colors.primary }
                                Symbol {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "chevron.down"; size: 12; color: Colors.secondary
                                    rotation: section.modelData.open ? 180 : 0
                                    Behavior on rotation { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: sheet.review.toggleSection(section.modelData.section)
                            }
                        }

                        Rectangle { visible: section.modelData.open; width: parent.width; height: 1; color: Colors.alpha(Colors.base, 0.08) }

                        Repeater {
                            model: section.modelData.rows
                            delegate: Item {
                                id: row
                                required property var modelData
                                width: sectionBody.width
                                height: rowTexts.implicitHeight
                                Column {
                                    id: rowTexts
                                    anchors.left: parent.left
                                    anchors.right: rowTrailing.left
                                    anchors.rightMargin: 8
                                    spacing: 1
                                    Text { textFormat: Text.PlainText; width: parent.width; text: row.modelData.name; font: Fonts.system(12, Font.Medium); color: Colors.primary; elide: Text.ElideRight }
                                    TextEdit { width: parent.width; text: row.modelData.path; readOnly: true; selectByMouse: true; font: Fonts.scaledSystem10_5; color: Colors.secondary; wrapMode: TextEdit.NoWrap; clip: true }
                                    Text { textFormat: Text.PlainText; visible: row.modelData.reason.length > 0; width: parent.width; text: row.modelData.reason; font: Fonts.scaledSystem10_5; color: Qt.rgba(0.88, 0.55, 0.20, 1); wrapMode: Text.Wrap }
                                }
                                Row {
                                    id: rowTrailing
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 8
                                    Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: row.modelData.sizeText; font: Fonts.digits(11); color: Colors.secondary }
                                    Symbol {
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: section.modelData.canLeaveOut
                                        name: "minus.circle.fill"; size: 14; color: Colors.tertiary
                                        Accessible.role: Accessible.Button
                                        Accessible.name: row.modelData.leaveOutLabel
                                        ToolTip.visible: leaveOutArea.containsMouse
                                        ToolTip.text: Lang.pick("这次不处理这一项", "Leave this one out")
                                        MouseArea { id: leaveOutArea; anchors.fill: parent; hoverEnabled: true; onClicked: sheet.review.leaveOut(row.modelData.url) }
                                    }
                                }
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            visible: section.modelData.open && section.modelData.moreText.length > 0
                            text: section.modelData.moreText
                            font: Fonts.scaledSystem10_5
                            color: Colors.secondary
                        }
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "reviewNothingLeft"
                visible: sheet.review.nothingLeft
                width: parent.width
                padding: 12
                text: sheet.review.nothingLeftText
                font: Fonts.system(13)
                color: Colors.secondary
                wrapMode: Text.Wrap
            }
        }
    }

    DialogNotice {
        width: parent.width
        visible: sheet.review.mixedNotice
        symbol: "exclamationmark.triangle.fill"
        tone: "danger"
        text: sheet.review.mixedNoticeText
    }
}
