import QtQuick
import Vesk.Design
import Vesk.App

// Swells its item to 103.5 % and back after every clean-up (a new clean-up
// feedback message). Use it as a transform; set the origin to the centre.
Scale {
    id: pulse
    property real phase: 0
    readonly property string feedbackID: AppState.cleanupFeedback ? AppState.cleanupFeedback.id : ""
    xScale: 1 + phase * 0.035
    yScale: 1 + phase * 0.035

    onFeedbackIDChanged: {
        swell.stop()
        phase = 0
        if (feedbackID.length > 0 && !MotionPolicy.reduced)
            swell.start()
    }

    readonly property Animation swell: SequentialAnimation {
        NumberAnimation { target: pulse; property: "phase"; to: 1; duration: 220; easing.type: Easing.InOutQuad }
        NumberAnimation { target: pulse; property: "phase"; to: 0; duration: 220; easing.type: Easing.InOutQuad }
    }
}
