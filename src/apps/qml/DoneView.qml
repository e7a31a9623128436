pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Apps
import Vesk.Design

// The result face: the emblem, the title and the line under it, the Trash
// note, the failures card, and the actions — Reclaim Space, Undo, and back
// to the list or on to the next queued application.
Item {
    id: done
    property UninstallerModel model
    property bool shown: false
    property bool appear: false
    objectName: "uninstallerDone"

    readonly property var result: model ? model.lastResult : ({})
    readonly property string name: model ? model.targetName : ""
    readonly property bool failed: (result.failedCount || 0) > 0
    readonly property bool hasNext: !!model && model.queueLength > 0

    onShownChanged: appear = shown
    Component.onCompleted: appear = shown

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 56, 620)
        spacing: 20

        // The emblem.
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 150; height: 150
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Theme.palette.surface
                border.width: 0.5
                border.color: Colors.alpha(Colors.primary, 0.07)
            }
            Repeater {
                model: 8
                delegate: Item {
                    id: sparkle
                    required property int index
                    anchors.fill: parent
                    rotation: index * 45
                    Symbol {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: parent.height / 2 - height / 2 - (done.appear ? 100 : 20)
                        name: "sparkle"
                        size: Fonts.px(18)
                        color: Colors.yellow
                        opacity: done.appear ? 0 : 1
                        Behavior on y { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 900; easing.type: Easing.OutCubic } }
                        Behavior on opacity { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 900 } }
                    }
                }
            }
            Symbol {
                anchors.centerIn: parent
                name: done.failed ? "exclamationmark.circle.fill" : "checkmark.circle.fill"
                size: Fonts.px(80)
                color: done.failed ? Colors.orange : Colors.green
                scale: done.appear ? 1 : 0.3
                Behavior on scale { enabled: !MotionPolicy.reduced; SpringAnimation { spring: 3; damping: 0.35 } }
            }
        }

        Text {
            textFormat: Text.PlainText
            objectName: "doneTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: done.model && done.model.reset
                  ? Lang.pick("「%1」已重置", "“%1” has been reset").arg(done.name)
                  : done.result.bundleFailed
                    ? Lang.pick("「%1」没有卸载完成", "“%1” was not fully removed").arg(done.name)
                    : Lang.pick("「%1」已清理干净", "“%1” is gone").arg(done.name)
            font: Fonts.system(22, Font.Bold)
            color: Colors.primary
        }
        Text {
            textFormat: Text.PlainText
            objectName: "doneLine"
            anchors.horizontalCenter: parent.horizontalCenter
            text: done.result.inTrash
                  ? Lang.counted(done.result.removedCount || 0, "已移到废纸篓 %2 · 共 %1 项", "Moved %2 to Trash · %1 item", "Moved %2 to Trash · %1 items").arg(Lang.formatBytes(done.result.freed || 0))
                  : Lang.counted(done.result.removedCount || 0, "释放了 %2 · 删除 %1 项", "Freed %2 · %1 item removed", "Freed %2 · %1 items removed").arg(Lang.formatBytes(done.result.freed || 0))
            font: Fonts.scaledSystem15
            color: Colors.secondary
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !!done.result.inTrash
            text: Lang.pick("文件在废纸篓里，可以撤销；点「释放空间」才会真正腾出磁盘空间", "Files are in the Trash and can be restored. Click Reclaim Space to free the disk space.")
            font: Fonts.scaledSystem10_5
            color: Colors.tertiary
        }

        // What could not be removed: the first six, under the count.
        GlassCard {
            objectName: "failuresCard"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: done.failed
            width: Math.min(520, parent.width)
            padding: 14
            radius: 16
            tint: Colors.orange
            Column {
                width: parent.width
                spacing: 4
                Text {
                    textFormat: Text.PlainText
                    text: Lang.counted(done.result.failedCount || 0, "以下 %1 项未能删除", "%1 item couldn't be removed", "%1 items couldn't be removed")
                    font: Fonts.brand(14, Font.Bold)
                    color: Colors.primary
                }
                Repeater {
                    model: (done.result.failures || []).slice(0, 6)
                    delegate: Text {
                        textFormat: Text.PlainText
                        required property var modelData
                        objectName: "failureLine"
                        width: parent.width
                        text: modelData.name + " — " + modelData.reason
                        font: Fonts.scaledSystem10_5
                        color: Colors.secondary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        // A cut reason is read whole on hover.
                        HoverHandler {
                            id: failureHover
                        }
                        ToolTip.visible: failureHover.hovered && truncated
                        ToolTip.text: Files.asWritten(text)
                    }
                }
            }
        }

        Row {
            objectName: "doneActions"
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 8
            spacing: 8
            VeskButton {
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: parent.topPadding / 2
                objectName: "reclaimButton"
                visible: !!done.result.canReclaim
                text: Lang.pick("释放空间", "Reclaim Space")
                symbol: "trash.slash"
                onClicked: purgeDialog.open()
            }
            VeskButton {
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: parent.topPadding / 2
                objectName: "undoButton"
                visible: !!done.result.canUndo
                text: Lang.pick("撤销", "Undo")
                symbol: "arrow.uturn.backward"
                onClicked: done.model.undo()
            }
            VeskButton {
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: parent.topPadding / 2
                objectName: "backButton"
                visible: !done.hasNext
                prominent: true
                text: Lang.pick("继续处理其他 App", "Back to Apps")
                symbol: "square.grid.2x2"
                onClicked: done.model.backToList(false)
            }
            VeskButton {
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: parent.topPadding / 2
                objectName: "stopButton"
                visible: done.hasNext
                text: Lang.pick("不卸了，回到列表", "Stop & Back")
                symbol: "square.grid.2x2"
                onClicked: done.model.backToList(false)
            }
            VeskButton {
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: parent.topPadding / 2
                objectName: "nextButton"
                visible: done.hasNext
                prominent: true
                text: Lang.pick("下一个：%1（还剩 %2 个）", "Next: %1 (%2 left)").arg(done.model ? done.model.nextQueuedName : "").arg(done.model ? done.model.queueLength : 0)
                symbol: "arrow.right"
                onClicked: done.model.advanceQueue()
            }
        }
    }

    PemmoDialog {
        id: purgeDialog
        symbol: "trash.slash.fill"
        tone: "danger"
        title: Lang.pick("永久删除这些文件？", "Permanently delete these files?")
        message: Lang.pick("本次卸载移入废纸篓的文件将被永久删除，无法撤销。", "Files moved to the Trash in this uninstall will be permanently deleted and cannot be restored.")
        confirmTitle: Lang.pick("永久删除", "Delete Permanently")
        cancelTitle: Lang.pick("取消", "Cancel")
        onCancel: close()
        onConfirm: {
            close()
            done.model.reclaim()
        }
    }
}
