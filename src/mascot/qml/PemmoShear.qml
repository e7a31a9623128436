import QtQuick

// Leans its content sideways with the bottom edge fixed, as the mascot does
// while it is dragged: a point at height y moves right by lean × (height − y),
// so the top edge moves by lean × height.
Item {
    id: shear

    property real lean: 0

    transform: Matrix4x4 {
        matrix: Qt.matrix4x4(1, -shear.lean, 0, shear.lean * shear.height,
                             0, 1, 0, 0,
                             0, 0, 1, 0,
                             0, 0, 0, 1)
    }
}
