import QtQuick
import Vesk.Design

// The three-state check box of a category header: on, mixed or off.
Item {
    id: box
    property int boxState: 2 // 0 on, 1 mixed, 2 off
    property bool disabled: false
    property string label
    signal toggle()

    implicitWidth: face.implicitWidth + 4
    implicitHeight: face.implicitHeight + 4
    opacity: disabled ? 0.45 : 1

    Accessible.role: Accessible.CheckBox
    Accessible.name: label
    Accessible.description: boxState === 0 ? Lang.pick("已全选", "All selected")
                          : boxState === 1 ? Lang.pick("部分选中", "Partly selected")
                          : Lang.pick("未选", "Not selected")

    Symbol {
        id: face
        anchors.centerIn: parent
        size: 15
        name: box.boxState === 0 ? "checkmark.square.fill" : box.boxState === 1 ? "minus.square.fill" : "square"
        color: box.boxState === 2 ? Colors.secondary : Theme.palette.accent
    }
    MouseArea {
        anchors.fill: parent
        enabled: !box.disabled
        cursorShape: Qt.PointingHandCursor
        onClicked: box.toggle()
    }
}
