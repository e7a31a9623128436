import QtQuick
import QtQuick.Controls
import Vesk.Design

// A rounded-border text field of the workbench's options.
TextField {
    id: field
    height: 28
    leftPadding: 8
    rightPadding: 8
    verticalAlignment: TextInput.AlignVCenter
    font: Fonts.scaledSystem12
    color: Colors.primary
    placeholderTextColor: Colors.tertiary
    selectByMouse: true
    Accessible.name: placeholderText
    background: Rectangle {
        radius: 6
        color: Theme.palette.surface
        border.width: field.activeFocus ? 1.5 : 1
        border.color: field.activeFocus ? Theme.palette.accent : Colors.alpha(Colors.base, 0.18)
    }
}
