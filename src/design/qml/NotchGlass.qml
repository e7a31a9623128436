import QtQuick

// The dark glass behind the notch panel. Clicks pass through it. This desktop
// offers no blur of what lies behind a window, so it is a deep translucent tint.
Rectangle {
    property bool active: true
    visible: active
    color: Qt.rgba(0.07, 0.07, 0.08, 0.88)
    enabled: false
}
