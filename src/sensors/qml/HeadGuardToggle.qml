import QtQuick
import Vesk.Design

// A switch with its label on the right; `toggled` carries the new state.
Row {
    id: toggle
    property string label
    property bool checked: false
    property font font: Fonts.system(13, Font.Bold)
    signal toggled(bool checked)

    spacing: 10
    SmallSwitch {
        objectName: toggle.objectName + "Switch"
        anchors.verticalCenter: parent.verticalCenter
        checked: toggle.checked
        Accessible.name: toggle.label
        onToggled: toggle.toggled(checked)
    }
    Text {
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        text: toggle.label
        font: toggle.font
        color: Colors.primary
    }
}
