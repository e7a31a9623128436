pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Mascot
import Vesk.Overview

// Ask Pemmo: the header with the small mascot, the conversation (replies
// with their buttons and plans, the typing row, suggestions while the chat
// is fresh) and the input bar. The shared assistant answers; the page sends,
// and forwards reply buttons to it. `planCard` shows a reply's free-up plan
// (a component whose root has a `plan` property).
Item {
    id: view
    objectName: "page_assistant"
    property Component planCard: null
    readonly property alias input: inputBar.field
    readonly property alias talking: talk.talking
    readonly property bool canSend: inputBar.canSend
    // True while the conversation's rows or the suggestions still settle.
    readonly property bool settling: settle.running || chipsFade.running || chipsScale.running

    // The field clears at once; the model decides whether the text counts,
    // on the next turn of the event loop rather than inside the key handler.
    function submit(text) {
        inputBar.field.text = ""
        sendLater.texts = sendLater.texts.concat([text])
        sendLater.start()
    }
    // The bottom of the conversation in view; animated (ease-out, 0.25 s)
    // after a new message, at once under reduced motion.
    function scrollToEnd(animated) {
        const end = Math.max(0, conversation.contentHeight - conversation.height)
        conversation.followsEnd = true
        scroll.stop()
        if (animated && !MotionPolicy.reduced) {
            scroll.to = end
            scroll.start()
        } else {
            conversation.contentY = end
        }
    }

    AssistantTalking { id: talk }

    Timer {
        id: sendLater
        property var texts: []
        interval: 0
        onTriggered: {
            const texts = sendLater.texts
            sendLater.texts = []
            for (const text of texts)
                Assistant.send(text)
        }
    }
    // The scroll waits for the new row's layout.
    Timer {
        id: scrollLater
        interval: 0
        onTriggered: view.scrollToEnd(true)
    }

    // The keyboard goes to the field each time the page shows, after
    // whatever gave the page its turn (a sidebar row keeps the keyboard for
    // its list when it is clicked) has finished.
    Timer {
        id: focusLater
        interval: 0
        onTriggered: inputBar.field.forceActiveFocus()
    }

    Component.onCompleted: {
        Assistant.greetIfEmpty()
        inputBar.field.forceActiveFocus()
        focusLater.start()
    }
    onVisibleChanged: {
        if (visible)
            focusLater.restart()
    }

    Connections {
        target: Assistant.messages
        function onCountChanged() {
            const count = Assistant.messages.count
            if (count > 0) {
                const last = Assistant.messages.get(count - 1)
                if (last.fromUser === false)
                    talk.replied(last.text)
            }
            scrollLater.restart()
        }
    }
    Connections {
        target: Assistant
        function onThinkingChanged() {
            if (Assistant.thinking)
                scrollLater.restart()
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
            followsMouse: true
            requireActive: true
            pokeable: true
            showsBubble: true
            bubbleOnRight: false
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            width: header.width - 64 - 14 - (startOver.visible ? startOver.width + 14 : 0)
            Text {
                textFormat: Text.PlainText
                text: Lang.pick("问Pemmo", "Ask Pemmo")
                font.family: Fonts.system(28).family
                font.pixelSize: Fonts.px(28)
                font.bold: true
                font.letterSpacing: -0.8
                color: Colors.primary
            }
            Text {
                textFormat: Text.PlainText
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

    Flickable {
        id: conversation
        objectName: "conversation"
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.bottom: inputBar.top
        anchors.bottomMargin: 12
        width: parent.width
        clip: true
        contentWidth: width
        contentHeight: column.height + 16
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        onHeightChanged: view.scrollToEnd(false)
        // Sent to the end, the view stays there while the rows below keep
        // growing (a reply's text and cards lay out after it is added, the
        // rows above settle on their spring), until the person scrolls.
        property bool followsEnd: true
        onMovementStarted: followsEnd = false
        onMovementEnded: followsEnd = atYEnd
        onContentHeightChanged: {
            if (followsEnd && !moving)
                view.scrollToEnd(scroll.running)
        }

        NumberAnimation {
            id: scroll
            target: conversation
            property: "contentY"
            duration: 250
            easing.type: Easing.OutCubic
        }

        Column {
            id: column
            y: 8
            width: Math.min(conversation.width - 56, 860)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 14
            // When the count of messages changes, what stays in the column
            // settles on a spring of response 0.35 s and damping fraction
            // 0.85 (Qt's spring steps every 16 ms: stiffness 5.15 and damping
            // 0.49 per step); under reduced motion it jumps.
            move: Transition {
                id: settle
                enabled: !MotionPolicy.reduced
                SpringAnimation { property: "y"; spring: 5.15; damping: 0.49; epsilon: 0.25 }
            }
            Repeater {
                model: Assistant.messages
                AssistantBubble {
                    width: column.width
                    planCard: view.planCard
                    onPerform: action => Assistant.perform(action)
                }
            }
            AssistantTyping {
                visible: Assistant.thinking
            }
            AssistantSuggestions {
                id: suggestions
                // Shown while the chat holds at most one message; they come
                // and go on the same spring, at once under reduced motion.
                readonly property bool wanted: Assistant.messages.count <= 1
                width: column.width
                opacity: wanted ? 1 : 0
                scale: wanted ? 1 : 0.96
                transformOrigin: Item.TopLeft
                visible: opacity > 0
                onPicked: text => view.submit(text)
                Behavior on opacity {
                    enabled: !MotionPolicy.reduced
                    SpringAnimation { id: chipsFade; spring: 5.15; damping: 0.49; epsilon: 0.01 }
                }
                Behavior on scale {
                    enabled: !MotionPolicy.reduced
                    SpringAnimation { id: chipsScale; spring: 5.15; damping: 0.49; epsilon: 0.005 }
                }
            }
        }
    }

    AssistantInputBar {
        id: inputBar
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 56, 860)
        thinking: Assistant.thinking
        onSubmitted: text => view.submit(text)
    }
}
