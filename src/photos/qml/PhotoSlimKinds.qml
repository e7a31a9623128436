pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design
import Vesk.Photos

// The left column of "Photos & Screenshots": one row per kind with its count
// and size, the chosen one filled, and the Photos library advice when a
// library was found.
Column {
    id: column
    property PhotoSlimModel slim
    spacing: 8

    function symbolOf(kind) {
        return kind === "screenshots" ? "camera.viewfinder" : kind === "recordings" ? "record.circle"
             : kind === "videos" ? "film" : "face.smiling"
    }

    Repeater {
        model: column.slim.kinds
        delegate: Rectangle {
            id: row
            required property var modelData
            readonly property bool current: row.modelData.kind === column.slim.kind
            objectName: "slimKind_" + row.modelData.kind
            width: column.width
            height: texts.implicitHeight + 18
            radius: 14
            gradient: Gradient {
                GradientStop { position: 0; color: row.current ? Theme.palette.clean : Theme.palette.surface }
                GradientStop { position: 1; color: row.current ? Qt.darker(Theme.palette.clean, 1.15) : Theme.palette.surface }
            }
            Accessible.role: Accessible.Button
            Accessible.name: row.modelData.title
            Symbol {
                id: icon
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                name: column.symbolOf(row.modelData.kind)
                size: Fonts.px(15)
                color: row.current ? "white" : Theme.palette.clean
            }
            Column {
                id: texts
                anchors.left: icon.right
                anchors.leftMargin: 8
                anchors.right: sizeText.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                // A long title at large text takes a second line instead of
                // running into the size beside it.
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: row.modelData.title
                    font: Fonts.system(12, Font.DemiBold)
                    color: row.current ? "white" : Colors.primary
                    wrapMode: Text.Wrap
                }
                Text {
                    textFormat: Text.PlainText
                    text: Lang.counted(row.modelData.count, "%1 个", "%1 file", "%1 files")
                    font: Fonts.scaledSystem10_5
                    opacity: 0.75
                    color: row.current ? "white" : Colors.primary
                }
            }
            Text {
                id: sizeText
                textFormat: Text.PlainText
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.bytes
                font: Fonts.digits(11)
                color: row.current ? "white" : Colors.primary
            }
            TapHandler { onTapped: column.slim.kind = row.modelData.kind }
        }
    }

    GlassCard {
        objectName: "slimLibraryCard"
        visible: column.slim.libraries.length > 0
        width: column.width
        padding: 14
        radius: 16
        Column {
            width: parent.width
            spacing: 6
            Row {
                spacing: 6
                Symbol { name: "photo.on.rectangle.angled"; size: Fonts.px(12); color: Colors.primary }
                Text { textFormat: Text.PlainText; text: Lang.pick("「照片」图库", "Photos Library"); font: Fonts.system(12, Font.DemiBold); color: Colors.primary }
            }
            Repeater {
                model: column.slim.libraries
                delegate: Text {
                    textFormat: Text.PlainText
                    required property var modelData
                    width: parent.width
                    text: modelData.name + " · " + modelData.size
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                    elide: Text.ElideMiddle
                }
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: Lang.pick("想省空间：打开「照片 › 设置 › iCloud」，选「优化 Mac 储存空间」，原图会留在 iCloud。",
                                "To save space, open Photos › Settings › iCloud and choose Optimize Mac Storage.")
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
                wrapMode: Text.Wrap
            }
        }
    }
}
