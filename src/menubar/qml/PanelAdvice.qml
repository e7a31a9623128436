import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Mascot
import Vesk.Menubar

// The mascot's one-line space advice; a click closes the panel and opens
// the advice's page in the main window. Orange while it warns.
AbstractButton {
    id: button
    required property MenuBarPanel panel
    readonly property var advice: panel.advice
    readonly property color tint: advice.warn === true ? Colors.orange : Theme.palette.accent
    objectName: "advice"
    visible: advice.shown === true
    focusPolicy: Qt.NoFocus
    implicitHeight: row.implicitHeight + 16
    scale: pressed ? 0.94 : 1
    opacity: pressed ? 0.85 : 1
    Accessible.name: (advice.title || "") + " " + (advice.detail || "")
    onClicked: panel.openAdvice()

    background: Rectangle {
        radius: 10
        color: Colors.alpha(button.tint, 0.1)
    }
    Row {
            id: row
            x: 10
            width: parent.width - 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            // The face is drawn 34 points wide and laid out 5 points
            // smaller on each side.
            Item {
                width: 24
                height: 24
                anchors.verticalCenter: parent.verticalCenter
                PemmoFace {
                    objectName: "adviceFace"
                    anchors.centerIn: parent
                    width: 34
                    height: 34
                    mood: button.advice.mood || "proud"
                    Accessible.ignored: true
                }
            }
            Column {
                width: row.width - 24 - chevron.width - 2 * row.spacing
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: button.advice.title || ""
                    font: Fonts.scaledSystem13Bold
                    color: button.advice.warn === true ? Colors.orange : Colors.primary
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: button.advice.detail || ""
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Math.round(Fonts.scaledSystem10_5.pixelSize * 0.85)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Symbol {
                id: chevron
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                size: 10 * TextScale.current
                color: Colors.tertiary
            }
        }
}
