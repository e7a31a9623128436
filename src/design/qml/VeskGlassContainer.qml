import QtQuick

// Groups glass elements. On this system it adds nothing around its content.
Item {
    property real spacing: 0
    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height
}
