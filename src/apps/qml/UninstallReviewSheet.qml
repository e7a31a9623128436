pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design

// The last confirmation before the uninstaller removes anything: what goes
// where, how much, Trash or for good, and — for a running application — the
// permission to ask it to quit. `request` is the model's pending request as
// a map; the sheet changes nothing itself.
PemmoDialog {
    id: sheet
    property var request: ({})
    property bool quitRunning: false
    objectName: "uninstallReviewSheet"

    readonly property bool permanent: !!request.permanent
    readonly property bool reset: !!request.reset

    symbol: reset ? "arrow.counterclockwise" : (permanent ? "exclamationmark.triangle.fill" : "trash.fill")
    tone: permanent ? "danger" : "caution"
    title: reset ? Lang.pick("确认重置应用", "Confirm App Reset") : Lang.pick("确认处理所选文件", "Confirm Selected Files")
    subtitle: request.name || ""
    cancelTitle: Lang.pick("取消", "Cancel")
    confirmTitle: request.confirmTitle || ""
    confirmDisabled: !!request.running && !quitRunning
    confirmIsDefault: true
    dialogWidth: 540

    DialogSummary {
        width: parent.width
        value: Lang.formatBytes(sheet.request.totalSize || 0)
        caption: sheet.permanent ? Lang.pick("将永久删除", "To be deleted") : Lang.pick("将移到废纸篓", "To Trash")
        stats: [[String(sheet.request.count || 0), Lang.pick("项文件", "Items")]]
    }
    DialogNotice {
        width: parent.width
        symbol: sheet.permanent ? "exclamationmark.triangle.fill" : "arrow.uturn.backward.circle.fill"
        tone: sheet.permanent ? "danger" : "normal"
        text: (sheet.reset ? Lang.pick("保留应用程序，删除所选设置与数据。", "Keep the application; remove selected settings and data. ") : "")
              + (sheet.permanent ? Lang.pick("永久删除，无法撤销。", "Permanent deletion, cannot undo.") : Lang.pick("移到废纸篓，可在清理记录中恢复。", "Move to Trash, restore from What Pemmo Did."))
    }
    DialogList {
        width: parent.width
        maxHeight: 230
        Column {
            width: parent.width
            Repeater {
                model: sheet.request.items || []
                delegate: Column {
                    id: line
                    required property int index
                    required property var modelData
                    width: parent.width
                    Rectangle {
                        visible: line.index > 0
                        x: 54; width: parent.width - 54; height: 1
                        color: Colors.alpha(Colors.base, 0.08)
                    }
                    DialogRow {
                        width: parent.width
                        symbol: line.modelData.symbol
                        color: Theme.palette.accent
                        title: line.modelData.name
                        detail: Files.tildePath(line.modelData.url)
                        trailing: Lang.formatBytes(line.modelData.size)
                    }
                }
            }
        }
    }
    Rectangle {
        objectName: "allowQuitBox"
        visible: !!sheet.request.running
        width: parent.width
        height: visible ? quitColumn.height + 24 : 0
        radius: 12
        color: Qt.rgba(0.88, 0.55, 0.20, 0.10)
        Column {
            id: quitColumn
            x: 12; y: 12
            width: parent.width - 24
            spacing: 6
            Row {
                spacing: 8
                CheckBox {
                    id: allowQuit
                    objectName: "allowQuit"
                    anchors.verticalCenter: parent.verticalCenter
                    checked: sheet.quitRunning
                    onToggled: sheet.quitRunning = checked
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("我已保存工作，允许正常退出此应用", "I saved my work. Allow this app to quit normally.")
                    font: Fonts.scaledSystem12
                    color: Colors.primary
                    MouseArea { anchors.fill: parent; onClicked: sheet.quitRunning = !sheet.quitRunning }
                }
            }
            Text {
                textFormat: Text.PlainText
                leftPadding: 20
                width: parent.width
                wrapMode: Text.Wrap
                text: Lang.pick("如果应用拒绝退出，将停止操作，不会强制退出。", "If the app refuses to quit, deletion stops. It will not be force-quit.")
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
            }
        }
    }
}
