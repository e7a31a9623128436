pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design
import Vesk.Storage

// A free-up plan under the reply that carries it: one row per step with its
// size and files, the total of the ticked steps, Start (with a confirmation
// when something is deleted for good), the step in progress, and at the end
// the result with a way to the journal. Everything shown is the plan's; the
// card keeps which file lists are open and the confirmation.
Item {
    id: card
    property FreeUpPlan plan
    property bool confirmPurge: false
    // Kinds of the steps whose file lists are open.
    property var openKinds: ({})

    readonly property bool locked: plan !== null && (plan.running || plan.finished)

    // Start: a ticked purge asks first.
    function start() {
        if (card.plan === null)
            return
        if (card.plan.purgeSelected)
            card.confirmPurge = true
        else
            card.plan.start()
    }
    function toggleOpen(kind) {
        const open = Object.assign({}, card.openKinds)
        open[kind] = !open[kind]
        card.openKinds = open
    }

    objectName: "freeUpPlanCard"
    implicitWidth: 560
    implicitHeight: column.implicitHeight + 24

    onConfirmPurgeChanged: confirmPurge ? purgeDialog.open() : purgeDialog.close()
    Component.onCompleted: {
        if (confirmPurge)
            purgeDialog.open()
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Colors.alpha(Colors.primary, 0.03)
    }

    Column {
        id: column
        x: 12
        y: 12
        width: card.width - 24
        spacing: 0

        Repeater {
            model: card.plan !== null ? card.plan.kinds : []
            delegate: FreeUpStepRow {
                id: stepRow
                width: column.width
                plan: card.plan
                open: card.openKinds[stepRow.kind] === true
                locked: card.locked
                onToggleOpen: card.toggleOpen(stepRow.kind)
            }
        }

        Item { width: 1; height: 4 }
        Rectangle { width: parent.width; height: 1; color: Colors.alpha(Colors.base, 0.1) }
        Item { width: 1; height: 8 }

        // Footer: finished, running or idle.
        Item {
            id: footer
            width: parent.width
            height: Math.max(startButton.implicitHeight, idleText.implicitHeight, resultRow.implicitHeight, runningRow.implicitHeight)

            Row {
                id: resultRow
                objectName: "freeUpFinished"
                visible: card.plan !== null && card.plan.finished
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                spacing: 10
                Symbol { id: doneMark; anchors.verticalCenter: parent.verticalCenter; name: "checkmark.circle.fill"; size: 15; color: Colors.green }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - doneMark.width - journalButton.width - 2 * parent.spacing
                    wrapMode: Text.Wrap
                    text: card.plan !== null ? card.plan.result : ""
                    font: Fonts.scaledSystem12
                    color: Colors.primary
                }
                VeskButton {
                    id: journalButton
                    objectName: "freeUpJournal"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("去撤回或查看", "Review / Undo")
                    onClicked: FreeUpPlans.openJournal()
                }
            }

            Row {
                id: runningRow
                objectName: "freeUpRunning"
                visible: card.plan !== null && card.plan.running
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Spinner { anchors.verticalCenter: parent.verticalCenter; size: 13 }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("正在处理：", "Working on: ") + (card.plan !== null ? card.plan.current : "")
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                }
            }

            Column {
                id: idleText
                objectName: "freeUpIdle"
                visible: card.plan !== null && !card.plan.running && !card.plan.finished
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - startButton.width - 10
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    objectName: "freeUpSelected"
                    text: card.plan === null ? "" : Lang.pick("已选 " + Lang.formatBytes(card.plan.selectedBytes),
                                                              Lang.formatBytes(card.plan.selectedBytes) + " selected")
                    font: Fonts.digits(12, Font.DemiBold)
                    color: Colors.primary
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "freeUpEstimate"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: card.plan === null ? ""
                          : card.plan.estimatedRecovery < 1
                            ? Lang.pick("先移进废纸篓，确认没问题再清空", "Moved to the Trash first; empty it once you're sure")
                            : Lang.pick("其中 " + Lang.formatBytes(card.plan.estimatedRecovery) + " 预计释放（实际可能延迟）",
                                        Lang.formatBytes(card.plan.estimatedRecovery) + " estimated recovery (may be delayed)")
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                }
            }
            VeskButton {
                id: startButton
                objectName: "freeUpStart"
                visible: idleText.visible
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                prominent: true
                enabled: card.plan !== null && card.plan.selectedBytes > 0
                text: Lang.pick("开始", "Start")
                onClicked: card.start()
            }
        }
    }

    PemmoDialog {
        id: purgeDialog
        objectName: "freeUpPurgeConfirm"
        symbol: "exclamationmark.triangle.fill"
        tone: "danger"
        title: Lang.pick("包含永久删除", "Includes permanent deletion")
        confirmTitle: Lang.pick("开始并永久清空", "Start and Delete for Good")
        message: card.plan !== null ? card.plan.purgeWarning : ""
        onCancel: card.confirmPurge = false
        onConfirm: {
            card.confirmPurge = false
            card.plan.start()
        }
    }
}
