pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design
import Vesk.Security

// The won't-open fixer: drop an app or an archive; it says why it will not
// open and offers the one fix, which runs only after the user confirms.
Item {
    id: view
    required property OpenFixerModel model
    objectName: "page_openFixer"
    property bool confirming: false

    PageHeader {
        id: header
        x: 28; y: 28
        width: view.width - 56
        title: Lang.pick("打不开修复", "Won't Open Fixer")
        subtitle: Lang.pick("软件提示已损坏、解压乱码或解不开", "Apps that say damaged, archives that won't extract")
        VeskButton {
            objectName: "openFixerAnother"
            anchors.verticalCenter: parent.verticalCenter
            visible: view.model.phase !== "idle"
            text: Lang.pick("换一个", "Choose Another")
            onClicked: view.model.reset()
        }
    }

    DropArea {
        id: drop
        objectName: "openFixerDrop"
        anchors.top: header.bottom
        anchors.topMargin: 24
        anchors.left: parent.left
        anchors.leftMargin: 28
        anchors.right: parent.right
        anchors.rightMargin: 28
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 28
        onDropped: event => {
            if (view.model.loadDroppedURL(event.urls))
                event.accept()
        }

        CardSurface {
            anchors.fill: parent
            radius: 18
            tint: drop.containsDrag ? Colors.alpha(Theme.palette.accent, 0.12) : "transparent"
        }

        StartView {
            objectName: "openFixerIdle"
            anchors.fill: parent
            visible: view.model.phase === "idle"
            symbol: "bandage"
            title: Lang.pick("把打不开的 App 或压缩包拖到这里", "Drop an app or archive that won't open")
            detail: Lang.pick("提示「已损坏」「无法验证开发者」的 App，解压乱码的 zip，我先查原因，你确认后再修",
                              "Apps that say damaged or unidentified developer, zips with garbled names: I'll find the cause and fix it once you confirm")
        }

        Column {
            objectName: "openFixerResult"
            visible: view.model.phase !== "idle"
            x: 24; y: 24
            width: drop.width - 48
            spacing: 12

            Row {
                spacing: 12
                IconBadge {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: view.model.phase === "app" ? "app.dashed" : view.model.phase === "done" ? "checkmark.circle.fill" : "doc.zipper"
                    color: view.model.phase === "done" ? Colors.green : Theme.palette.accent
                    size: 40
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        objectName: "openFixerName"
                        text: view.model.itemName
                        font: Fonts.brand(15, Font.Bold)
                        color: Colors.primary
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: view.model.phase === "looking" ? Lang.pick("正在查看…", "Looking…") : view.model.itemPath
                        font: Fonts.scaledSystem10_5
                        color: Colors.secondary
                    }
                }
            }

            Repeater {
                model: view.model.reasons
                delegate: SecurityRow {
                    required property var modelData
                    objectName: "openFixerReason"
                    width: view.width - 104
                    tint: modelData.level === "warning" ? Colors.orange : Colors.secondary
                    symbol: modelData.level === "warning" ? "exclamationmark.triangle.fill" : "info.circle.fill"
                    title: modelData.text
                }
            }

            Column {
                visible: view.model.names.length > 0
                spacing: 4
                Text {
                    textFormat: Text.PlainText
                    text: Lang.pick("解压后的文件名：", "Names after extracting:")
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                }
                Repeater {
                    model: view.model.names
                    delegate: Text {
                        textFormat: Text.PlainText
                        required property string modelData
                        objectName: "openFixerEntry"
                        text: "· " + modelData
                        font: Fonts.scaledSystem12
                        color: Colors.primary
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "openFixerMessage"
                visible: text.length > 0
                width: parent.width
                text: view.model.message
                font: Fonts.scaledSystem12
                color: view.model.phase === "done" ? Colors.green : Colors.primary
                wrapMode: Text.WordWrap
            }

            VeskButton {
                objectName: "openFixerFix"
                visible: view.model.canFix
                enabled: !view.model.working
                prominent: true
                busy: view.model.working
                text: view.model.fixTitle
                onClicked: view.confirming = true
            }
        }
    }

    PemmoDialog {
        objectName: "openFixerConfirm"
        visible: view.confirming
        symbol: "bandage"
        title: view.model.fixTitle
        confirmTitle: Lang.pick("修复", "Fix")
        message: view.model.phase === "app"
                 ? Lang.pick("只去掉「" + view.model.itemName + "」的下载隔离标记，不改动它的内容。确认它来自你信任的地方再继续。",
                             "Only the download quarantine mark of “" + view.model.itemName + "” is removed; nothing in it changes. Go on only if it comes from a place you trust.")
                 : Lang.pick("解压到压缩包旁边的新文件夹，原压缩包保留，不覆盖任何东西。",
                             "It is extracted into a new folder beside the archive; the archive is kept and nothing is overwritten.")
        onCancel: view.confirming = false
        onConfirm: {
            view.confirming = false
            view.model.confirmFix()
        }
    }
}
