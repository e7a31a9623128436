import QtQuick
import QtQuick.Templates as T
import Vesk.Design

// One entry of the clipboard panel: its picture or symbol, its title, its
// pin and age, and its Ctrl+number.
T.AbstractButton {
    id: row
    required property int index
    required property string title
    required property string symbol
    required property string thumbnail
    required property string file
    required property bool pinned
    required property string date
    required property int number
    required property string kind
    required property string app
    property bool selected: false
    signal menuRequested()

    readonly property color textColor: selected ? "white" : Colors.primary
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    leftPadding: 10
    rightPadding: 10
    topPadding: 6
    bottomPadding: 6
    implicitHeight: Math.max(36, texts.implicitHeight) + topPadding + bottomPadding

    background: Rectangle {
        radius: 10
        color: row.selected ? Theme.palette.accent : "transparent"
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: row.menuRequested()
    }

    Item {
        anchors.fill: parent
        anchors.leftMargin: row.leftPadding
        anchors.rightMargin: row.rightPadding
        anchors.topMargin: row.topPadding
        anchors.bottomMargin: row.bottomPadding

        Item {
            id: visual
            width: 36
            height: 36
            anchors.verticalCenter: parent.verticalCenter

            Rectangle {
                anchors.fill: parent
                radius: 8
                visible: badge.visible
                color: row.selected ? Colors.alpha("white", 0.2) : Colors.alpha(Theme.palette.accent, 0.12)
            }
            Symbol {
                id: badge
                anchors.centerIn: parent
                visible: row.kind === "text" || (row.kind === "image" && picture.status !== ThumbnailImage.Ready)
                name: row.symbol
                size: Fonts.px(14)
                color: row.selected ? "white" : Theme.palette.accent
            }
            ThumbnailImage {
                id: picture
                anchors.fill: parent
                radius: 6
                visible: row.kind === "image"
                source: row.thumbnail
            }
            FileIconImage {
                anchors.fill: parent
                visible: row.kind === "files"
                path: row.file
            }
        }

        Column {
            id: texts
            anchors.left: visual.right
            anchors.leftMargin: 12
            anchors.right: numberText.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: row.title
                // What was copied, as it was copied: "<b>" is three characters.
                textFormat: Text.PlainText
                font: Fonts.scaledSystem12
                color: row.textColor
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            Row {
                spacing: 6
                Symbol {
                    visible: row.pinned
                    name: "pin.fill"
                    size: Fonts.px(10)
                    color: row.selected ? "white" : Colors.orange
                }
                Text {
                    textFormat: Text.PlainText
                    visible: row.app.length > 0
                    text: row.app
                    font: Fonts.scaledSystem10
                    color: row.selected ? Colors.alpha("white", 0.8) : Colors.secondary
                }
                Text {
                    textFormat: Text.PlainText
                    text: row.date
                    font: Fonts.scaledSystem10
                    color: row.selected ? Colors.alpha("white", 0.8) : Colors.secondary
                }
            }
        }

        Text {
            id: numberText
            textFormat: Text.PlainText
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: row.number > 0
            width: visible ? implicitWidth : 0
            text: "⌘" + row.number
            font.family: "monospace"
            font.pixelSize: Fonts.px(11)
            color: row.selected ? Colors.alpha("white", 0.8) : Colors.secondary
        }
    }
}
