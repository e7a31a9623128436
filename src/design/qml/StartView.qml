import QtQuick
import QtQuick.Controls
import Vesk.Design

// What a feature page shows before its first scan: its symbol in a tinted
// circle, a title, a short description and an optional start button,
// centred in the view. A view too short for them (a small window, large
// text) scrolls them instead of cutting them or spilling over what is above.
Item {
    id: start
    property string symbol
    property color color: Theme.palette.accent
    property string title
    property string detail
    // The start button's title; empty: no button.
    property string button
    signal action()

    // The height the texts and the button take: a caller inside a page that
    // scrolls gives the view at least this much.
    implicitHeight: column.height

    Flickable {
        id: scroll
        objectName: "startViewScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        interactive: contentHeight > height
        clip: interactive
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: (scroll.width - width) / 2
            y: Math.max(0, (scroll.height - height) / 2)
            width: Math.min(scroll.width, 460)
            spacing: 14

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 96
                height: 96
                CardSurface {
                    anchors.fill: parent
                    radius: 48
                    tint: Colors.alpha(start.color, 0.12)
                }
                Symbol {
                    id: glyph
                    anchors.centerIn: parent
                    name: start.symbol
                    color: start.color
                    size: 40 * TextScale.current
                    transform: Scale {
                        id: pulse
                        origin.x: glyph.width / 2
                        origin.y: glyph.height / 2
                    }
                    // One pulse when the view appears.
                    SequentialAnimation {
                        running: !MotionPolicy.reduced
                        NumberAnimation { target: pulse; properties: "xScale,yScale"; to: 1.15; duration: 220; easing.type: Easing.OutQuad }
                        NumberAnimation { target: pulse; properties: "xScale,yScale"; to: 1; duration: 260; easing.type: Easing.InOutQuad }
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width
                text: start.title
                font: Fonts.system(17, Font.Bold)
                color: Colors.primary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(420, parent.width)
                text: start.detail
                visible: text.length > 0
                font: Fonts.scaledSystem12
                color: Colors.secondary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: start.button.length > 0
                width: startButton.width
                height: startButton.height + 6
                VeskButton {
                    id: startButton
                    y: 6
                    prominent: true
                    symbol: "play.fill"
                    text: start.button
                    font: Fonts.brand(14, Font.Bold)
                    leftPadding: 22
                    rightPadding: 22
                    topPadding: 8
                    bottomPadding: 8
                    onClicked: start.action()
                }
            }
        }
    }
}
