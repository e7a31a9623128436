import QtQuick
import QtQuick.Controls
import Vesk.Design

// A thin slider in the theme's accent, for the image quality.
Slider {
    id: slider
    implicitHeight: 20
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
