import QtQuick
import QtQuick.Controls
import Vesk.Design

// One tuning value: its title and current value over a slider without
// steps, and a caption below.
Column {
    id: row
    property string title
    property string valueText
    property string caption
    property real from: 0
    property real to: 1
    property real value: 0
    signal moved(real value)

    spacing: 2

    Item {
        width: row.width
        height: Math.max(titleText.implicitHeight, valueLabel.implicitHeight)
        Text {
            id: titleText
            textFormat: Text.PlainText
            anchors.left: parent.left
            text: row.title
            font: Fonts.scaledSystem12
            color: Colors.primary
        }
        Text {
            id: valueLabel
            textFormat: Text.PlainText
            objectName: "sliderValue"
            anchors.right: parent.right
            text: row.valueText
            font: Fonts.digits(12)
            color: Colors.secondary
        }
    }
    Slider {
        id: slider
        objectName: "slider"
        width: row.width
        implicitHeight: 20
        from: row.from
        to: row.to
        value: row.value
        Accessible.name: row.title
        onMoved: row.moved(slider.value)
        background: Rectangle {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.availableWidth
            height: 4
            radius: 2
            color: Colors.alpha(Colors.base, 0.12)
            Rectangle {
                width: slider.visualPosition * parent.width
                height: parent.height
                radius: 2
                color: Theme.palette.accent
            }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: 14
            height: 14
            radius: 7
            color: Theme.palette.surface
            border.width: 1
            border.color: Colors.alpha(Colors.base, 0.25)
        }
    }
    Text {
        textFormat: Text.PlainText
        width: row.width
        text: row.caption
        font: Fonts.scaledSystem10_5
        color: Colors.secondary
        wrapMode: Text.Wrap
    }
}
