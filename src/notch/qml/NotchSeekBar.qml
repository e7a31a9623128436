import QtQuick
import QtQuick.Controls.Basic
import Vesk.Design
import Vesk.Notch

// A thin seek bar: drag anywhere on it, or step 5 s with the arrow keys.
// It reports the new position with `moved` and the start and end of an
// edit with `editing`; the page sends the seek when the edit ends.
Item {
    id: bar

    property real value: 0
    property real duration: 0
    property color tint: "white"

    signal moved(real value)
    signal editing(bool on)

    property bool hovering: false
    property bool dragging: false
    readonly property real fraction: NotchMusicRules.fraction(value, duration)
    readonly property bool handleShown: enabled && (hovering || dragging || activeFocus)
    readonly property string help: enabled ? Lang.pick("拖动调整进度，方向键每次调整 5 秒", "Drag to seek; arrow keys adjust by 5 seconds")
                                           : Lang.pick("这个音源暂不支持调整进度", "Seeking is unavailable for this source")

    height: 22
    activeFocusOnTab: enabled
    Accessible.role: Accessible.Slider
    Accessible.name: Lang.pick("播放进度", "Playback position")
    Accessible.description: NotchMusicRules.positionText(value, duration)
    ToolTip.visible: hovering && !dragging
    ToolTip.delay: 800
    ToolTip.text: help

    function step(seconds) {
        bar.editing(true);
        bar.moved(NotchMusicRules.stepped(bar.value, bar.duration, seconds));
        bar.editing(false);
    }

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 3
        radius: 1.5
        color: Qt.rgba(1, 1, 1, 0.12)
    }
    Rectangle {
        objectName: "seekProgress"
        anchors.verticalCenter: parent.verticalCenter
        width: bar.fraction * bar.width
        height: 3
        radius: 1.5
        color: bar.tint
    }
    Rectangle {
        objectName: "seekHandle"
        visible: bar.handleShown
        anchors.verticalCenter: parent.verticalCenter
        x: NotchMusicRules.handleX(bar.value, bar.duration, bar.width)
        width: 7
        height: 7
        radius: 3.5
        color: "white"
    }
    Rectangle {
        anchors.fill: parent
        radius: 5
        color: "transparent"
        border.width: 1
        border.color: bar.activeFocus ? Qt.rgba(bar.tint.r, bar.tint.g, bar.tint.b, 0.65) : "transparent"
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        onEntered: bar.hovering = true
        onExited: bar.hovering = false
        function follow(x) {
            if (!bar.enabled || bar.width <= 0)
                return;
            if (!bar.dragging) {
                bar.dragging = true;
                bar.editing(true);
            }
            bar.moved(NotchMusicRules.dragValue(x, bar.width, bar.duration));
        }
        onPressed: mouse => follow(mouse.x)
        onPositionChanged: mouse => {
            if (pressed)
                follow(mouse.x);
        }
        onReleased: {
            if (!bar.dragging)
                return;
            bar.dragging = false;
            bar.editing(false);
        }
    }
    Keys.onLeftPressed: event => {
        event.accepted = bar.enabled;
        if (bar.enabled)
            bar.step(-5);
    }
    Keys.onRightPressed: event => {
        event.accepted = bar.enabled;
        if (bar.enabled)
            bar.step(5);
    }
}
