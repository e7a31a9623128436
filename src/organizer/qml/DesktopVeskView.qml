pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Organizer

// Desktop Vesk: the folder to organize, the categories to file, the preview
// with a tick per file, the run and its notice, the screenshot auto-filing
// switch and the history of runs in this folder with their Undo.
Item {
    id: view
    required property FolderOrganizer model
    required property ScreenshotAutoVesk autoFiler
    objectName: "page_desktopVesk"

    Flickable {
        id: scroll
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.height + 56
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: 28
            y: 28
            width: scroll.width - 56
            spacing: 18

            PageHeader {
                width: column.width
                title: Lang.pick("桌面收纳", "Desktop Vesk")
                subtitle: Lang.pick("把截图、图片、文档和安装包分门别类收进「Pemmo收纳」，随时一键撤销",
                                    "Files screenshots, images, docs and installers into \"Pemmo收纳\" — undo anytime")
                VeskButton {
                    objectName: "organizerFolder"
                    text: view.model.rootName
                    symbol: "folder"
                    onClicked: folderPanel.choose(view.model.rootUrl)
                }
            }

            OrganizeControls {
                width: column.width
                model: view.model
            }

            GlassCard {
                objectName: "organizerPreview"
                width: column.width
                padding: 0
                radius: 16
                visible: view.model.previewRows.length > 0
                Column {
                    width: parent.width
                    Repeater {
                        model: view.model.previewRows
                        delegate: OrganizePreviewRow {
                            required property var modelData
                            required property int index
                            width: column.width
                            row: modelData
                            last: index === view.model.previewRows.length - 1
                            onToggled: on => view.model.setMoveSelected(modelData.id, on)
                        }
                    }
                }
            }

            GlassCard {
                width: column.width
                padding: 18
                radius: 16
                Column {
                    width: parent.width
                    spacing: 8
                    Row {
                        spacing: 10
                        SmallSwitch {
                            objectName: "autoFileSwitch"
                            anchors.verticalCenter: parent.verticalCenter
                            checked: view.autoFiler.enabled
                            onToggled: view.autoFiler.enabled = checked
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: Lang.pick("自动收纳截图", "Auto-file screenshots")
                            font: Fonts.brand(14, Font.Bold)
                            color: Colors.primary
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        text: Lang.pick("每半小时把桌面上 5 分钟前的截图收进「Pemmo收纳/截图」，刚截的图不会被动。每次都会记录，可以撤销。",
                                        "Every 30 minutes, screenshots older than 5 minutes move into \"Pemmo收纳/Screenshots\". Each run is recorded and can be undone.")
                        font: Fonts.scaledSystem12
                        color: Colors.secondary
                        wrapMode: Text.Wrap
                    }
                }
            }

            OrganizeHistory {
                width: column.width
                model: view.model
            }
        }
    }

    ChooseFolderPanel {
        id: folderPanel
        onChosen: path => view.model.setRoot(path)
    }
}
