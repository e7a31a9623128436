import QtQuick
import QtQuick.Templates as T
import Vesk.Design
import Vesk.Tools

// One screen of a cleaning run: opaque black (screen mode) or a darkened
// layer over the desktop (keyboard mode), with a card that says what is going
// on, counts down and offers Finish. A double click anywhere ends the run. In
// screen mode the pointer is hidden until it moves, and the card fades out
// 3 s after the pointer last moved.
Window {
    id: overlay
    required property CleaningMode mode
    readonly property bool screenMode: mode.screenMode
    property bool showHint: true
    property bool pointerHidden: screenMode
    // Where the pointer first showed up: hover reports it without a move.
    property point firstPointer: Qt.point(-1, -1)

    flags: Qt.Window | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: screenMode ? "black" : Qt.rgba(0, 0, 0, 0.55)
    title: Lang.pick("清洁模式", "Cleaning Mode")

    Timer {
        id: hintTimer
        interval: 3000
        running: overlay.screenMode
        onTriggered: overlay.showHint = false
    }

    MouseArea {
        objectName: "cleaningSurface"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: overlay.pointerHidden ? Qt.BlankCursor : Qt.ArrowCursor
        onDoubleClicked: overlay.mode.stop()
        onPositionChanged: mouse => {
            if (overlay.firstPointer.x < 0) {
                overlay.firstPointer = Qt.point(mouse.x, mouse.y)
                return
            }
            if (mouse.x === overlay.firstPointer.x && mouse.y === overlay.firstPointer.y)
                return
            overlay.pointerHidden = false
            overlay.showHint = true
            if (overlay.screenMode)
                hintTimer.restart()
        }
    }

    Rectangle {
        objectName: "cleaningHint"
        anchors.centerIn: parent
        width: card.implicitWidth + 80
        height: card.implicitHeight + 80
        radius: 30
        color: overlay.screenMode ? "transparent" : Qt.rgba(0, 0, 0, 0.35)
        opacity: !overlay.screenMode || overlay.showHint ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }

        Column {
            id: card
            anchors.centerIn: parent
            spacing: 18

            Symbol {
                anchors.horizontalCenter: parent.horizontalCenter
                name: overlay.screenMode ? "sparkles.tv" : "keyboard"
                size: 54
                color: "white"
            }
            Text {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: overlay.screenMode ? Lang.pick("屏幕清洁模式", "Screen Cleaning") : Lang.pick("键盘已锁定", "Keyboard Locked")
                font: Fonts.system(28, Font.DemiBold)
                color: "white"
            }
            Text {
                textFormat: Text.PlainText
                objectName: "cleaningLine"
                anchors.horizontalCenter: parent.horizontalCenter
                text: !overlay.screenMode ? Lang.pick("现在可以放心擦拭键盘，按键不会生效", "Wipe away — key presses are ignored")
                      : overlay.mode.keyboardLocked ? Lang.pick("键盘也已锁定，可以放心擦拭。双击屏幕任意位置结束", "Keyboard is locked too. Double-click anywhere to finish")
                      : Lang.pick("双击屏幕任意位置结束", "Double-click anywhere to finish")
                font: Fonts.system(16)
                color: Qt.rgba(1, 1, 1, 0.7)
            }
            Text {
                textFormat: Text.PlainText
                objectName: "cleaningCountdown"
                anchors.horizontalCenter: parent.horizontalCenter
                text: Lang.pick(overlay.mode.remainingSeconds + " 秒后自动结束", "Ends automatically in " + overlay.mode.remainingSeconds + "s")
                font: Fonts.digits(12)
                color: Qt.rgba(1, 1, 1, 0.5)
            }
            T.Button {
                id: finish
                objectName: "cleaningFinish"
                anchors.horizontalCenter: parent.horizontalCenter
                text: Lang.pick("结束清理", "Finish")
                font: Fonts.system(17, Font.DemiBold)
                leftPadding: 30
                rightPadding: 30
                topPadding: 10
                bottomPadding: 10
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                focusPolicy: Qt.NoFocus
                onClicked: overlay.mode.stop()
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: finish.text
                    font: finish.font
                    color: "white"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, finish.pressed ? 0.35 : 0.25)
                }
            }
        }
    }
}
