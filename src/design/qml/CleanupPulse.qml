import QtQuick
import Vesk.Design

// Wraps a view so it swells to 103.5 % and back after each clean-up: the
// pulse runs when `feedbackId` changes while a feedback is present, unless
// motion is reduced.
Item {
    id: pulse
    // The id of the current clean-up feedback; empty when there is none.
    property string feedbackId
    default property alias content: holder.data
    property real phase: 0

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    onFeedbackIdChanged: {
        if (feedbackId.length > 0 && !MotionPolicy.reduced)
            swell.restart()
    }

    Item {
        id: holder
        anchors.fill: parent
        transform: Scale {
            origin.x: holder.width / 2
            origin.y: holder.height / 2
            xScale: pulse.feedbackId.length > 0 && !MotionPolicy.reduced ? 1 + pulse.phase * 0.035 : 1
            yScale: xScale
        }
    }

    SequentialAnimation {
        id: swell
        NumberAnimation { target: pulse; property: "phase"; from: 0; to: 1; duration: 220; easing.type: Easing.InOutQuad }
        NumberAnimation { target: pulse; property: "phase"; to: 0; duration: 220; easing.type: Easing.InOutQuad }
    }
}
