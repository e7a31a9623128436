pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Vesk.Design
import Vesk.Mascot

// The care report as a 360 × 480 portrait card: title and dates, the space
// freed (or a check mark and the summary), four tiles and the footer, on the
// theme's background with two soft circles of colour. Drawn on screen as it
// is and exported at three times its size. `card` holds the texts
// (WeeklyReportModel.card).
Rectangle {
    id: root
    property var card: ({})
    readonly property var tiles: card.tiles ?? []

    function paletteColor(name) {
        switch (name) {
        case "clean": return Theme.palette.clean
        case "space": return Theme.palette.space
        case "apps": return Theme.palette.apps
        default: return Theme.palette.care
        }
    }

    width: 360
    height: 480
    radius: 28
    color: Theme.palette.background

    // The soft circles, each a radial fall-off filling the card's rounded
    // outline, so they end at its corners.
    component Glow: Shape {
        id: glow
        property color tint
        property real cx
        property real cy
        property real reach
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: glow.cx; centerY: glow.cy; centerRadius: glow.reach
                focalX: glow.cx; focalY: glow.cy
                GradientStop { position: 0; color: glow.tint }
                GradientStop { position: 0.55; color: Qt.rgba(glow.tint.r, glow.tint.g, glow.tint.b, glow.tint.a * 0.75) }
                GradientStop { position: 1; color: "transparent" }
            }
            PathSvg { path: "M28,0 H332 A28,28 0 0 1 360,28 V452 A28,28 0 0 1 332,480 H28 A28,28 0 0 1 0,452 V28 A28,28 0 0 1 28,0 Z" }
        }
    }
    Glow { tint: Colors.alpha(Theme.palette.highlight, 0.28); cx: 300; cy: 90; reach: 180 }
    Glow { tint: Colors.alpha(Theme.palette.soft, 0.22); cx: 50; cy: 410; reach: 160 }

    // The texts follow the text scale; where the largest sizes would push
    // the footer past the card's frame, the whole column shrinks evenly
    // (about its top centre) until it fits within the 24-point padding.
    readonly property real inner: root.height - 48
    readonly property real fit: content.implicitHeight > root.inner ? root.inner / content.implicitHeight : 1

    ColumnLayout {
        id: content
        objectName: "cardContent"
        x: 24
        y: 24
        width: root.width - 48
        height: root.inner / root.fit
        scale: root.fit
        transformOrigin: Item.Top
        spacing: 0

        RowLayout {
            spacing: 10
            Layout.fillWidth: true
            // The mascot artwork, where the program carries it.
            Image {
                objectName: "cardMascot"
                visible: PemmoBrand.available
                source: PemmoBrand.source
                Layout.preferredWidth: 46
                Layout.preferredHeight: 46
                sourceSize.width: 138
                sourceSize.height: 138
                fillMode: Image.PreserveAspectFit
                smooth: true
            }
            ColumnLayout {
                spacing: 1
                Layout.fillWidth: true
                Text {
                    textFormat: Text.PlainText
                    objectName: "cardTitle"
                    Layout.fillWidth: true
                    text: root.card.title ?? ""
                    font: Fonts.brand(15, Font.Bold)
                    color: Colors.primary
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "cardDates"
                    Layout.fillWidth: true
                    text: root.card.dates ?? ""
                    font: Fonts.brand(11, Font.Medium)
                    color: Colors.secondary
                    elide: Text.ElideRight
                }
            }
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 18 }

        Text {
            textFormat: Text.PlainText
            objectName: "cardHero"
            Layout.fillWidth: true
            Layout.preferredHeight: Fonts.px(58) * 1.2
            text: root.card.hero ?? ""
            font: Fonts.brand(58, Font.Black)
            color: Theme.palette.accent
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.round(Fonts.px(58) / 2)
            maximumLineCount: 1
            verticalAlignment: Text.AlignVCenter
        }
        Text {
            textFormat: Text.PlainText
            objectName: "cardCaption"
            Layout.fillWidth: true
            Layout.topMargin: 2
            text: root.card.caption ?? ""
            font: Fonts.system(16, Font.DemiBold)
            color: Colors.primary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 18 }

        GridLayout {
            columns: 2
            columnSpacing: 10
            rowSpacing: 10
            Layout.fillWidth: true
            Repeater {
                model: root.tiles
                delegate: Rectangle {
                    id: tile
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: tileColumn.implicitHeight + 24
                    radius: 16
                    color: Colors.alpha(Theme.palette.surface, 0.85)
                    ColumnLayout {
                        id: tileColumn
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 4
                        Symbol {
                            name: tile.modelData.symbol
                            size: Fonts.px(13)
                            color: root.paletteColor(tile.modelData.color)
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: tile.modelData.figure
                            font: Fonts.brand(18, Font.Bold)
                            color: Colors.primary
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: Math.round(Fonts.px(18) * 0.6)
                            maximumLineCount: 1
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: tile.modelData.label
                            font: Fonts.brand(10, Font.Medium)
                            color: Colors.secondary
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 16 }

        RowLayout {
            objectName: "cardFooter"
            Layout.fillWidth: true
            // Two lines where the text size leaves one too short for it.
            Text {
                textFormat: Text.PlainText
                objectName: "cardFooterText"
                Layout.fillWidth: true
                text: root.card.footer ?? ""
                font: Fonts.brand(10, Font.Medium)
                color: Colors.secondary
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
            Text {
                textFormat: Text.PlainText
                text: "Pemmo"
                font: Fonts.system(14)
                color: Colors.primary
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
