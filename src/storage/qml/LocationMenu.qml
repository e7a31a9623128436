import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Storage

// The folders to check and the size threshold: the four usual folders
// (checked or not) and every other root, "Add Folder…", and the sizes. A
// change here does not start a scan; the user rescans.
VeskButton {
    id: menuButton
    property BigFilesModel bigFiles
    objectName: "locationMenu"
    text: Lang.pick("位置", "Location")
    symbol: "folder"
    ToolTip.visible: hovered && !popup.visible
    ToolTip.text: Lang.pick("选择要检查的文件夹和大小，改完点「重新扫描」", "Choose folders and size, then rescan")
    onClicked: popup.open()

    Popup {
        id: popup
        objectName: "locationPopup"
        // Escape closes only a popup that holds the keyboard.
        focus: true
        y: menuButton.height + 6
        x: menuButton.width - width
        padding: 14
        background: CardSurface { radius: 14 }
        Column {
            spacing: 6
            Text { textFormat: Text.PlainText; text: Lang.pick("检查这些位置", "Check these folders"); font: Fonts.system(11, Font.DemiBold); color: Colors.secondary }
            Repeater {
                model: menuButton.bigFiles.locationFolders
                delegate: Row {
                    id: folderRow
                    required property var modelData
                    spacing: 8
                    CheckBox {
                        anchors.verticalCenter: parent.verticalCenter
                        checked: folderRow.modelData.checked
                        onToggled: menuButton.bigFiles.toggleRoot(folderRow.modelData.path, checked) // qmllint disable unqualified
                        Accessible.name: folderRow.modelData.title
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: folderRow.modelData.title
                        font: Fonts.system(12)
                        color: Colors.primary
                    }
                }
            }
            VeskButton {
                objectName: "addFolder"
                text: Lang.pick("添加其他文件夹…", "Add Folder…")
                font: Fonts.system(12)
                onClicked: {
                    popup.close()
                    folderDialog.open()
                }
            }
            Item { width: 1; height: 4 }
            Text { textFormat: Text.PlainText; text: Lang.pick("大文件指大于", "Large means bigger than"); font: Fonts.system(11, Font.DemiBold); color: Colors.secondary }
            Row {
                spacing: 4
                Repeater {
                    model: [50, 100, 500, 1000]
                    delegate: VeskButton {
                        id: sizeChoice
                        required property int modelData
                        // The chosen size is filled in, at the size of the others.
                        prominent: menuButton.bigFiles.minSizeMB === modelData // qmllint disable unqualified
                        leftPadding: 12
                        rightPadding: 12
                        topPadding: 8
                        bottomPadding: 8
                        font: Fonts.system(12)
                        text: modelData < 1000 ? modelData + " MB" : "1 GB"
                        onClicked: menuButton.bigFiles.minSizeMB = sizeChoice.modelData // qmllint disable unqualified
                    }
                }
            }
        }
    }

    FolderPicker {
        id: folderDialog
        title: Lang.pick("选择", "Choose")
        acceptLabel: Lang.pick("选择", "Choose")
        currentFolder: Files.urlOf(menuButton.bigFiles.homeFolder())
        onAccepted: menuButton.bigFiles.addRoot(String(selectedFolder))
    }
}
