import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Storage

// The six categories with their counts and sizes; the chosen one in the accent.
CardSurface {
    id: list
    property BigFilesModel bigFiles
    objectName: "categoryList"
    radius: 22

    // A short window leaves less room than the six rows take: they scroll.
    Flickable {
        id: scroller
        objectName: "categoryScroller"
        anchors.fill: parent
        contentHeight: rows.implicitHeight + 20
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: rows
            x: 10; y: 10
            width: scroller.width - 20
            spacing: 4
            Repeater {
                model: list.bigFiles.categories
                delegate: Rectangle {
                    id: row
                    required property var modelData
                    readonly property bool current: list.bigFiles.category === modelData.kind // qmllint disable unqualified
                    objectName: "category_" + modelData.kind
                    width: parent.width
                    height: content.implicitHeight + 18
                    radius: 12
                    color: current ? Theme.palette.accent : "transparent"
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.accessibleName
                    Row {
                        id: content
                        x: 12
                        width: parent.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        Item {
                            width: 20; height: 20
                            anchors.verticalCenter: parent.verticalCenter
                            Symbol { anchors.centerIn: parent; name: row.modelData.symbol; size: Fonts.px(14); color: row.current ? "white" : Colors.primary }
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: content.width - 20 - bytes.width - 2 * content.spacing
                            spacing: 1
                            // A long title ("Installers & Images" beside "314.6 MB") takes a second line.
                            Text { textFormat: Text.PlainText; objectName: "categoryTitle"; width: parent.width; text: row.modelData.title; font: Fonts.system(12, Font.DemiBold); color: row.current ? "white" : Colors.primary; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight }
                            Text { textFormat: Text.PlainText; text: row.modelData.countText; font: Fonts.scaledSystem10; color: row.current ? Colors.alpha("white", 0.8) : Colors.secondary }
                        }
                        Text {
                            id: bytes
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.bytesText
                            font: Fonts.digits(10.5, Font.DemiBold)
                            color: row.current ? "white" : Colors.primary
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: list.bigFiles.setCategory(row.modelData.kind) // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
