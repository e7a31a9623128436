import QtQuick
import Vesk.Design

// One available update: the app's icon and name, installed → latest version
// with its source, and the button that opens the store page or the app.
Item {
    id: row
    property var entry: ({})
    signal open()

    implicitHeight: 44 + 28

    CardSurface { anchors.fill: parent; radius: 18 }

    FileIconImage {
        id: icon
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 44; height: 44
        path: row.entry.path || ""
        Symbol { anchors.centerIn: parent; visible: icon.empty; name: "app.fill"; size: 32; color: Colors.tertiary }
    }
    Column {
        anchors.left: icon.right
        anchors.leftMargin: 14
        anchors.right: button.left
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: row.entry.name || ""
            font: Fonts.brand(14, Font.Bold)
            color: Colors.primary
            elide: Text.ElideRight
        }
        Row {
            id: versions
            width: parent.width
            spacing: 6
            // The versions are the application's and the source's own texts:
            // each on one line, cut at its end when the two do not fit
            // beside the arrow and the badge (the shorter kept whole).
            readonly property real room: Math.max(0, width - arrow.width - badge.width - 3 * spacing)
            Text {
                id: installed
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, Math.max(versions.room / 2, versions.room - latest.implicitWidth))
                text: row.entry.installed || ""
                font: Fonts.scaledSystem12
                color: Colors.secondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Symbol { id: arrow; anchors.verticalCenter: parent.verticalCenter; name: "arrow.right"; size: 10.5 * TextScale.current; color: Colors.secondary }
            Text {
                id: latest
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, versions.room - installed.width)
                elide: Text.ElideRight
                maximumLineCount: 1
                text: row.entry.latest || ""
                font.family: Fonts.scaledSystem12.family
                font.pixelSize: Fonts.scaledSystem12.pixelSize
                font.bold: true
                color: Colors.blue
            }
            Text {
                id: badge
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 6; rightPadding: 6; topPadding: 1; bottomPadding: 1
                text: row.entry.appStore ? "App Store" : Lang.pick("开发者更新", "Developer")
                font: Fonts.scaledSystem10
                color: Colors.secondary
                Rectangle {
                    z: -1
                    anchors.fill: parent
                    radius: height / 2
                    color: Colors.quaternary
                }
            }
        }
    }
    VeskButton {
        id: button
        objectName: "updateButton"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        prominent: true
        text: row.entry.appStore ? Lang.pick("前往更新", "Update") : Lang.pick("打开 App 更新", "Open to Update")
        onClicked: row.open()
    }
}
