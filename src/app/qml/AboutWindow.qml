pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.App

// The About window: icon, name and version with the update badge, the
// release notes, four actions and the footer links. 420 pt wide, as tall as
// its content, not resizable; closing it hides it (AboutPanel keeps it).
ThemedWindow {
    id: about
    objectName: "about"
    readonly property real contentWidth: 420
    width: contentWidth
    height: page.implicitHeight
    minimumWidth: contentWidth
    maximumWidth: contentWidth
    minimumHeight: page.implicitHeight
    maximumHeight: page.implicitHeight
    flags: Qt.Dialog | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    title: AboutPanel.windowTitle
    color: Theme.palette.background

    // The window outlives language changes: its texts follow the setting.
    readonly property bool english: Lang.english
    function pick(zh, en) {
        return about.english ? en : zh
    }

    // The icon floats 3 pt up and down while the window is open.
    property bool bob: false
    onVisibleChanged: bob = visible

    SpaceBackground {
        anchors.fill: parent
        stars: false
    }

    Column {
        id: page
        width: about.contentWidth
        topPadding: 34

        // Header.
        Column {
            width: parent.width
            spacing: 6
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 96
                height: 96 + 6
                BrandMark {
                    id: icon
                    width: 96
                    height: 96
                    y: 3 + floatOffset
                    property real floatOffset: about.bob ? -3 : 3
                    SequentialAnimation on floatOffset {
                        running: about.bob && !MotionPolicy.reduced
                        loops: Animation.Infinite
                        NumberAnimation { from: 3; to: -3; duration: 1800; easing.type: Easing.InOutQuad }
                        NumberAnimation { from: -3; to: 3; duration: 1800; easing.type: Easing.InOutQuad }
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Pemmo"
                font: Fonts.brand(24, Font.Bold)
                color: Colors.primary
            }
            Text {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: about.pick("Q 弹的 Mac 管家", "Your cozy Mac helper")
                font: Fonts.system(13)
                color: Colors.secondary
            }
            Row {
                objectName: "aboutVersion"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                topPadding: 2
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: AboutPanel.versionText
                    font: Fonts.system(13, Font.Medium)
                    color: Colors.primary
                }
                TextEdit {
                    anchors.verticalCenter: parent.verticalCenter
                    readOnly: true
                    selectByMouse: true
                    text: AboutPanel.buildText
                    font: Fonts.digits(11)
                    color: Colors.tertiary
                }
                BusyIndicator {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: AboutPanel.badge === "checking"
                    running: visible
                    implicitWidth: 14
                    implicitHeight: 14
                }
                Rectangle {
                    id: badgeCapsule
                    anchors.verticalCenter: parent.verticalCenter
                    visible: AboutPanel.badge === "available" || AboutPanel.badge === "upToDate"
                    readonly property color tone: AboutPanel.badge === "available" ? Theme.palette.accent : Colors.green
                    width: badgeRow.implicitWidth + 16
                    height: badgeRow.implicitHeight + 6
                    radius: height / 2
                    color: Colors.alpha(badgeCapsule.tone, 0.14)
                    Row {
                        id: badgeRow
                        anchors.centerIn: parent
                        spacing: 4
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: AboutPanel.badge === "available" ? "arrow.down.circle.fill" : "checkmark.circle.fill"
                            size: 11
                            color: badgeCapsule.tone
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: AboutPanel.badgeText
                            font: Fonts.system(11, Font.DemiBold)
                            color: badgeCapsule.tone
                        }
                    }
                }
            }
        }

        Item { width: 1; height: 20 }

        // Release notes and the action row.
        Column {
            x: 24
            width: parent.width - 48
            spacing: 12

            Rectangle {
                objectName: "releaseNotes"
                width: parent.width
                height: notesColumn.implicitHeight + 28
                radius: 14
                color: Theme.palette.surface
                Column {
                    id: notesColumn
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 8
                    Item {
                        width: parent.width
                        height: heading.implicitHeight
                        Row {
                            id: heading
                            spacing: 5
                            Symbol {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "sparkles"
                                size: 13
                                color: Theme.palette.accent
                            }
                            Text {
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                text: AboutPanel.notesHeading
                                font: Fonts.system(13, Font.DemiBold)
                                color: Theme.palette.accent
                            }
                        }
                        AbstractButton {
                            objectName: "notesToggle"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            visible: AboutPanel.notesToggleTitle.length > 0
                            focusPolicy: Qt.NoFocus
                            onClicked: AboutPanel.toggleNotes()
                            background: null
                            contentItem: Text {
                                textFormat: Text.PlainText
                                text: AboutPanel.notesToggleTitle
                                font: Fonts.system(11)
                                color: Colors.secondary
                            }
                        }
                    }
                    Repeater {
                        model: AboutPanel.visibleNotes
                        delegate: Row {
                            id: noteRow
                            required property string modelData
                            width: notesColumn.width
                            spacing: 6
                            Rectangle {
                                y: noteText.baselineOffset - 4 - height
                                width: 4
                                height: 4
                                radius: 2
                                color: Colors.alpha(Theme.palette.accent, 0.7)
                            }
                            Text {
                                id: noteText
                                textFormat: Text.PlainText
                                width: parent.width - 10
                                text: noteRow.modelData
                                wrapMode: Text.Wrap
                                font: Fonts.system(13)
                                color: Colors.primary
                            }
                        }
                    }
                    AbstractButton {
                        objectName: "changelogLink"
                        visible: AboutPanel.notes.length === 0
                        focusPolicy: Qt.NoFocus
                        onClicked: AboutPanel.openWebsite("/#changelog")
                        background: null
                        contentItem: Text {
                            textFormat: Text.PlainText
                            text: about.pick("到官网看更新日志 →", "See the changelog on our website →")
                            font: Fonts.system(13)
                            color: Colors.secondary
                        }
                    }
                }
            }

            Row {
                id: actions
                width: parent.width
                spacing: 10
                readonly property real buttonWidth: (width - 3 * spacing) / 4
                component ActionButton: AbstractButton {
                    id: action
                    property string symbol
                    width: actions.buttonWidth
                    focusPolicy: Qt.NoFocus
                    hoverEnabled: true
                    topPadding: 12
                    bottomPadding: 12
                    background: Rectangle {
                        radius: 12
                        color: action.hovered ? Qt.tint(Theme.palette.surface, Colors.alpha(Theme.palette.accent, 0.06)) : Theme.palette.surface
                    }
                    contentItem: Column {
                        spacing: 6
                        Symbol {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: action.symbol
                            size: 17
                            color: Theme.palette.accent
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: action.availableWidth
                            horizontalAlignment: Text.AlignHCenter
                            text: action.text
                            font: Fonts.system(11, Font.Medium)
                            color: Colors.primary
                            elide: Text.ElideRight
                        }
                    }
                }
                ActionButton {
                    objectName: "aboutUpdate"
                    text: AboutPanel.updateTitle
                    symbol: AboutPanel.updateSymbol
                    onClicked: AboutPanel.update()
                }
                ActionButton {
                    objectName: "aboutWebsite"
                    text: about.pick("访问官网", "Website")
                    symbol: "safari"
                    onClicked: AboutPanel.openWebsite("")
                }
                ActionButton {
                    objectName: "aboutFeedback"
                    text: about.pick("问题反馈", "Feedback")
                    symbol: "bubble.left.and.text.bubble.right"
                    onClicked: AboutPanel.feedback()
                }
                ActionButton {
                    objectName: "aboutShare"
                    text: AboutPanel.shareTitle
                    symbol: AboutPanel.shareSymbol
                    onClicked: AboutPanel.share()
                }
            }
        }

        Item { width: 1; height: 18 }

        // Footer.
        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 6
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                component FooterLink: AbstractButton {
                    id: link
                    property string path
                    focusPolicy: Qt.NoFocus
                    onClicked: AboutPanel.openWebsite(link.path)
                    background: null
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: link.text
                        font: Fonts.system(11)
                        color: Colors.secondary
                    }
                }
                FooterLink { text: about.pick("更新日志", "Changelog"); path: "/#changelog" }
                Text { textFormat: Text.PlainText; text: "·"; font: Fonts.system(11); color: Colors.secondary }
                FooterLink { text: about.pick("常见问题", "FAQ"); path: "/#faq" }
                Text { textFormat: Text.PlainText; text: "·"; font: Fonts.system(11); color: Colors.secondary }
                FooterLink { text: about.pick("许愿新功能", "Wishlist"); path: "/#wish" }
            }
            Text {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: AboutPanel.rightsLine
                font: Fonts.system(10)
                color: Colors.tertiary
            }
        }

        Item { width: 1; height: 18 }
    }
}
