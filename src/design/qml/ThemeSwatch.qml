import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Vesk.Design

// One cell of the theme picker: a miniature window in the theme's colours
// and the theme's title. The automatic theme shows cream with a cocoa corner.
Column {
    id: swatch
    property string theme: "auto"
    property bool selected: false
    signal picked()

    readonly property var pal: Theme.paletteOf(theme === "auto" ? "pemmo" : theme)
    readonly property var cocoa: Theme.paletteOf("cocoa")
    spacing: 6

    Item {
        id: frame
        width: 92
        height: 60

        Rectangle { anchors.fill: parent; radius: 10; color: swatch.pal.background }
        // The sidebar strip, following the miniature's rounded left corners.
        Shape {
            anchors.fill: parent
            layer.enabled: true
            layer.samples: 4
            ShapePath {
                strokeWidth: -1
                fillColor: swatch.pal.sidebar
                startX: 10; startY: 0
                PathLine { x: 18; y: 0 }
                PathLine { x: 18; y: 60 }
                PathLine { x: 10; y: 60 }
                PathArc { x: 0; y: 50; radiusX: 10; radiusY: 10 }
                PathLine { x: 0; y: 10 }
                PathArc { x: 10; y: 0; radiusX: 10; radiusY: 10 }
            }
        }
        Column {
            x: 18 + 6
            y: 6
            width: frame.width - 18 - 12
            spacing: 4
            Rectangle { width: 26; height: 6; radius: 3; color: swatch.pal.accent }
            Rectangle { width: parent.width; height: 14; radius: 3; color: swatch.pal.surface }
            Row {
                spacing: 3
                Repeater {
                    model: [swatch.pal.clean, swatch.pal.space, swatch.pal.apps, swatch.pal.care]
                    Rectangle { required property color modelData; width: 6; height: 6; radius: 3; color: modelData }
                }
            }
        }
        // Auto: the lower-right half in cocoa, below the diagonal from the
        // lower-left corner to the upper-right one and inside the rounded
        // corners it touches: the diagonal starts and ends where it meets the
        // upper-right and lower-left arcs, not at the square corners outside them.
        Shape {
            anchors.fill: parent
            visible: swatch.theme === "auto"
            layer.enabled: true
            layer.samples: 4
            ShapePath {
                strokeWidth: -1
                fillColor: swatch.cocoa.background
                startX: 88.42; startY: 2.33
                PathArc { x: 92; y: 10; radiusX: 10; radiusY: 10 }
                PathLine { x: 92; y: 50 }
                PathArc { x: 82; y: 60; radiusX: 10; radiusY: 10 }
                PathLine { x: 10; y: 60 }
                PathArc { x: 3.58; y: 57.67; radiusX: 10; radiusY: 10 }
                PathLine { x: 88.42; y: 2.33 }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: "transparent"
            border.width: swatch.selected ? 2.5 : 1
            border.color: swatch.selected ? swatch.pal.accent : Colors.alpha(Colors.base, 0.12)
        }
        MouseArea {
            id: hover
            anchors.fill: parent
            hoverEnabled: true
            onClicked: swatch.picked()
        }
        ToolTip.visible: hover.containsMouse
        ToolTip.text: Theme.subtitleOf(swatch.theme)
    }
    Text {
        textFormat: Text.PlainText
        anchors.horizontalCenter: frame.horizontalCenter
        text: Theme.titleOf(swatch.theme)
        font: Fonts.system(10, swatch.selected ? Font.DemiBold : Font.Normal)
        color: Colors.primary
    }
}
