pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design

// A segmented picker without a visible label: one segment per option, the
// one whose value equals `value` highlighted. An option is an object whose
// `valueRole` and `labelRole` fields hold its value and its label ({ value,
// label } unless told otherwise). A value that no option holds highlights
// none. Choosing a segment announces `picked`; the owner stores the value and
// the binding follows. With `segmentName` each segment is named that
// followed by its value.
Rectangle {
    id: picker
    property var options: []
    property var value
    property string valueRole: "value"
    property string labelRole: "label"
    property string segmentName
    property string accessibleName
    signal picked(var value)

    // The width at which every label reads whole in its segment, chosen
    // (and so in the heavier weight) or not, at the current text size: the
    // picker's own width is at least this, and a caller that sets a width
    // for its layout keeps at least this much.
    readonly property real wholeWidth: {
        let widest = 0
        for (const option of picker.options)
            widest = Math.max(widest, chosenMetrics.advanceWidth(String(option[picker.labelRole])))
        return picker.options.length * (Math.ceil(widest) + 12) + 4
    }
    // Each label's own room, and all of them together: narrower than
    // `wholeWidth`, the segments are shared out by their labels rather than
    // evenly, so a long label ("Rename Copies") takes what a short one
    // ("Images") leaves. Narrower still, the labels are cut and a label's
    // whole text shows on hover.
    readonly property var labelWidths: {
        const widths = []
        for (const option of picker.options)
            widths.push(Math.ceil(chosenMetrics.advanceWidth(String(option[picker.labelRole]))) + 12)
        return widths
    }
    readonly property real labelsWidth: labelWidths.reduce((sum, w) => sum + w, 0)
    function segmentWidth(index) {
        const room = picker.width - 4
        const count = Math.max(picker.options.length, 1)
        if (room >= picker.wholeWidth - 4 || labelsWidth <= 0)
            return room / count
        if (room >= labelsWidth)
            return labelWidths[index] + (room - labelsWidth) / count
        return labelWidths[index] * room / labelsWidth
    }
    FontMetrics {
        id: chosenMetrics
        font: Fonts.system(12, Font.DemiBold)
    }

    implicitWidth: Math.max(220, wholeWidth)
    implicitHeight: 26
    radius: 7
    color: Colors.alpha(Colors.base, 0.06)
    border.width: 0.5
    border.color: Colors.alpha(Colors.base, 0.1)
    Accessible.role: Accessible.PageTabList
    Accessible.name: accessibleName

    // The picker is one stop of Tab, as a Mac's segmented control: the ring
    // goes round the chosen segment, Left and Right choose the one beside it
    // (nothing past either end).
    activeFocusOnTab: true
    Keys.onLeftPressed: step(-1)
    Keys.onRightPressed: step(1)
    function step(direction) {
        const at = options.findIndex(option => option[valueRole] === value) + direction
        if (at >= 0 && at < options.length)
            picked(options[at][valueRole])
    }

    Row {
        anchors.fill: parent
        anchors.margins: 2
        Repeater {
            model: picker.options
            delegate: AbstractButton {
                id: segment
                required property var modelData
                required property int index
                readonly property var optionValue: modelData[picker.valueRole]
                readonly property string labelText: modelData[picker.labelRole]
                readonly property bool chosen: optionValue === picker.value
                objectName: picker.segmentName.length > 0 ? picker.segmentName + optionValue : ""
                width: picker.segmentWidth(index)
                height: picker.height - 4
                focusPolicy: Qt.NoFocus
                checkable: false
                checked: chosen
                Accessible.role: Accessible.PageTab
                Accessible.name: labelText
                onClicked: picker.picked(optionValue)
                // Set by the label: whether it is cut short.
                property bool cut: false
                ToolTip.visible: hovered && cut
                ToolTip.text: labelText
                background: Rectangle {
                    radius: 5
                    color: segment.chosen ? Theme.palette.surface : "transparent"
                    border.width: segment.chosen ? 0.5 : 0
                    border.color: Colors.alpha(Colors.base, 0.12)
                    // Only Tab gives the picker the keyboard: a click leaves it.
                    FocusRing {
                        shown: picker.activeFocus && segment.chosen
                        shapeRadius: 5
                    }
                }
                contentItem: Text {
                    textFormat: Text.PlainText
                    objectName: "segmentLabel"
                    text: segment.labelText
                    font: Fonts.system(12, segment.chosen ? Font.DemiBold : Font.Normal)
                    color: segment.chosen ? Colors.primary : Colors.secondary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    onTruncatedChanged: segment.cut = truncated
                }
            }
        }
    }
}
