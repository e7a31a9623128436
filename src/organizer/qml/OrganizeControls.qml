pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design
import Vesk.Organizer

// The organizer's controls: the categories to file, Preview, the run button
// with its count, a spinner while busy and the one-line notice.
GlassCard {
    id: controls
    required property FolderOrganizer model
    padding: 18
    radius: 16

    Column {
        width: parent.width
        spacing: 12

        Text {
            textFormat: Text.PlainText
            text: Lang.pick("收纳哪些", "What to file")
            font: Fonts.brand(14, Font.Bold)
            color: Colors.primary
        }

        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: controls.model.categories
                delegate: Row {
                    id: category
                    required property var modelData
                    width: Math.max(120, implicitWidth)
                    spacing: 6
                    CheckBox {
                        objectName: "category_" + category.modelData.category
                        anchors.verticalCenter: parent.verticalCenter
                        checked: category.modelData.enabled
                        onToggled: controls.model.setCategoryEnabled(category.modelData.category, checked)
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: category.modelData.title
                        font: Fonts.scaledSystem12
                        color: Colors.primary
                    }
                }
            }
        }

        Row {
            spacing: 10
            VeskButton {
                anchors.verticalCenter: parent.verticalCenter
                objectName: "organizerPreviewButton"
                text: Lang.pick("预览", "Preview")
                symbol: "eye"
                enabled: !controls.model.busy && controls.model.anyEnabled
                onClicked: controls.model.preview()
            }
            VeskButton {
                anchors.verticalCenter: parent.verticalCenter
                objectName: "organizerRun"
                visible: controls.model.previewRows.length > 0
                prominent: true
                text: Lang.counted(controls.model.selectedCount, "收纳 %1 个文件", "File %1 item", "File %1 items")
                symbol: "tray.and.arrow.down"
                enabled: !controls.model.busy && controls.model.selectedCount > 0
                onClicked: controls.model.runPlan()
            }
            Spinner {
                anchors.verticalCenter: parent.verticalCenter
                visible: controls.model.busy
                size: 14
            }
        }

        Text {
            textFormat: Text.PlainText
            objectName: "organizerNotice"
            width: parent.width
            visible: text.length > 0
            text: controls.model.notice
            font: Fonts.scaledSystem10_5
            color: Colors.secondary
            wrapMode: Text.Wrap
        }
    }
}
