import QtQuick

// The mascot's profile card. The mascot is not part of this build, so the
// card has nothing to show yet.
Item {
    objectName: "pemmoProfileCard"
    implicitHeight: 0
}
