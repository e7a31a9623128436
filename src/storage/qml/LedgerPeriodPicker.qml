pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design

// The comparison period as segments: `options` holds { raw, title }, the
// segment whose raw value equals `value` is highlighted; choosing one
// announces `picked` and the owner stores it.
Rectangle {
    id: picker
    property var options: []
    property string value
    signal picked(string raw)

    implicitWidth: 300
    implicitHeight: 26
    radius: 7
    color: Colors.alpha(Colors.base, 0.06)
    border.width: 0.5
    border.color: Colors.alpha(Colors.base, 0.1)
    Accessible.role: Accessible.PageTabList
    Accessible.name: Lang.pick("对比", "Compare with")

    Row {
        anchors.fill: parent
        anchors.margins: 2
        Repeater {
            model: picker.options
            delegate: AbstractButton {
                id: segment
                required property var modelData
                readonly property bool chosen: modelData.raw === picker.value
                objectName: "ledgerPeriod_" + modelData.raw
                width: (picker.width - 4) / Math.max(picker.options.length, 1)
                height: picker.height - 4
                focusPolicy: Qt.NoFocus
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.title
                onClicked: picker.picked(modelData.raw)
                background: Rectangle {
                    radius: 5
                    color: segment.chosen ? Theme.palette.surface : "transparent"
                    border.width: segment.chosen ? 0.5 : 0
                    border.color: Colors.alpha(Colors.base, 0.12)
                }
                contentItem: Text {
                    text: segment.modelData.title
                    font: Fonts.system(12, segment.chosen ? Font.DemiBold : Font.Normal)
                    color: segment.chosen ? Colors.primary : Colors.secondary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
            }
        }
    }
}
