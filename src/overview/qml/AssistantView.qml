pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Overview

// Ask Pemmo: the header with the small mascot, the conversation (replies
// with their buttons and plans, the typing row, suggestions while the chat
// is fresh) and the input bar. The shared assistant answers; the page sends,
// and forwards reply buttons to it. `planCard` shows a reply's free-up plan.
Item {
    id: view
    objectName: "page_assistant"
    property Component planCard: null
    readonly property alias input: field
    readonly property bool canSend: field.text.replace(/^[ \t]+|[ \t]+$/g, "").length > 0 && !Assistant.thinking
    readonly property var chips: [
        Lang.pick("你都能帮我做什么？", "What can you do?"),
        Lang.pick("现在有什么要处理的？", "What should I take care of?"),
        Lang.pick("帮我腾出 20GB", "Free up 20 GB for me"),
        Lang.pick("为什么风扇一直转？", "Why is my fan always on?"),
        Lang.pick("空间怎么又满了？", "Why is my storage full again?"),
        Lang.pick("电池还健康吗？", "Is my battery healthy?"),
        Lang.pick("微信占了多少空间？", "How much space does WeChat use?"),
        Lang.pick("开机变慢了", "Startup got slow"),
        Lang.pick("桌面好乱", "My desktop is a mess")
    ]

    // The field clears at once; the model decides whether the text counts.
    function submit(text) {
        field.text = ""
        Qt.callLater(() => Assistant.send(text))
    }

    AssistantTalking { id: talk }

    Component.onCompleted: {
        Assistant.greetIfEmpty()
        field.forceActiveFocus()
    }

    Connections {
        target: Assistant.messages
        function onCountChanged() {
            const last = Assistant.messages.get(Assistant.messages.count - 1)
            if (last.fromUser === false)
                talk.replied(last.text)
            Qt.callLater(() => list.positionViewAtEnd())
        }
    }
    Connections {
        target: Assistant
        function onThinkingChanged() {
            if (Assistant.thinking)
                Qt.callLater(() => list.positionViewAtEnd())
        }
    }

    Row {
        id: header
        x: 28
        y: 28
        width: parent.width - 56
        spacing: 14
        PemmoMini {
            objectName: "pemmoMini"
            size: 64
            anchors.verticalCenter: parent.verticalCenter
            mood: Assistant.thinking ? "focused" : "happy"
            thinking: Assistant.thinking
            talking: talk.talking
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            width: header.width - 64 - 14 - (startOver.visible ? startOver.width + 14 : 0)
            Text {
                text: Lang.pick("问Pemmo", "Ask Pemmo")
                font.family: Fonts.system(28).family
                font.pixelSize: Fonts.px(28)
                font.bold: true
                font.letterSpacing: -0.8
                color: Colors.primary
            }
            Text {
                width: parent.width
                text: Lang.pick("用大白话问就行，所有判断都在本机完成，不联网、不上传",
                                "Ask in plain words. Everything runs on this Mac — nothing is uploaded")
                font: Fonts.system(13)
                color: Colors.secondary
                wrapMode: Text.Wrap
            }
        }
        VeskButton {
            id: startOver
            objectName: "startOver"
            anchors.verticalCenter: parent.verticalCenter
            visible: Assistant.messages.count >= 2
            text: Lang.pick("重新开始", "Start Over")
            symbol: "arrow.counterclockwise"
            onClicked: Assistant.reset()
        }
    }

    ListView {
        id: list
        objectName: "conversation"
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.bottom: inputBar.top
        anchors.bottomMargin: 12
        width: Math.min(parent.width - 56, 860)
        anchors.horizontalCenter: parent.horizontalCenter
        clip: true
        spacing: 14
        topMargin: 8
        bottomMargin: 8
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        model: Assistant.messages
        delegate: AssistantBubble {
            width: list.width
            planCard: view.planCard
            onPerform: action => Assistant.perform(action)
        }
        // New rows rise in while fading in; under reduced motion they only fade.
        add: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250 }
            NumberAnimation {
                property: "y"
                from: ViewTransition.destination.y + (MotionPolicy.reduced ? 0 : 24)
                to: ViewTransition.destination.y
                duration: MotionPolicy.reduced ? 0 : 300
                easing.type: Easing.OutCubic
            }
        }
        footer: Column {
            width: list.width
            spacing: 14
            topPadding: 14
            Loader {
                active: Assistant.thinking
                visible: active
                sourceComponent: AssistantTyping {}
            }
            Column {
                objectName: "suggestions"
                visible: Assistant.messages.count <= 1
                x: 44
                width: parent.width - 44
                spacing: 8
                topPadding: 6
                Text {
                    text: Lang.pick("可以这样问", "Try asking")
                    font: Fonts.system(12)
                    color: Colors.secondary
                }
                FlowRow {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: view.chips
                        AbstractButton {
                            id: chip
                            required property string modelData
                            required property int index
                            objectName: "chip_" + index
                            text: modelData
                            implicitWidth: chipLabel.implicitWidth + 24
                            implicitHeight: chipLabel.implicitHeight + 12
                            onClicked: view.submit(modelData)
                            background: Rectangle {
                                radius: height / 2
                                color: Colors.alpha(Theme.palette.accent, chip.hovered ? 0.16 : 0.1)
                                border.width: 1
                                border.color: Colors.alpha(Theme.palette.accent, 0.25)
                            }
                            contentItem: Text {
                                id: chipLabel
                                text: chip.text
                                font: Fonts.system(12)
                                color: Colors.primary
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        id: inputBar
        objectName: "inputBar"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 56, 860)
        height: Math.max(44, field.implicitHeight + 16)
        radius: 22
        color: Theme.palette.surface
        border.width: 1
        border.color: Colors.alpha(Theme.palette.accent, field.activeFocus ? 0.45 : 0.15)
        TextField {
            id: field
            objectName: "assistantInput"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: send.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            background: Item {}
            font: Fonts.system(13)
            color: Colors.primary
            placeholderText: Lang.pick("问点什么… 比如「为什么风扇一直转」", "Ask anything… e.g. \"why is my fan on\"")
            placeholderTextColor: Colors.tertiary
            onAccepted: view.submit(text)
        }
        AbstractButton {
            id: send
            objectName: "sendButton"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: Fonts.px(24)
            height: width
            enabled: view.canSend
            Accessible.name: Lang.pick("发送", "Send")
            onClicked: view.submit(field.text)
            contentItem: Symbol {
                name: "arrow.up.circle.fill"
                size: Fonts.px(24) / 1.15
                color: view.canSend ? Theme.palette.accent : Colors.secondary
            }
        }
    }
}
