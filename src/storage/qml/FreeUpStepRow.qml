pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Storage

// One step of a free-up plan: its tick, symbol, title and explanation and
// size; below it the files it touches, each with its own tick (for the
// purge, the earlier clean-ups' items in the Trash); a divider unless it is
// the plan's last step.
Column {
    id: row
    // The step's kind; what the row shows is read from the plan (kind, title,
    // detail, symbol, sizeText, bytes, selected, permanent, checkable, files,
    // undoLines, last), so the row stays while ticks change.
    required property string modelData
    property FreeUpPlan plan
    readonly property string kind: modelData
    readonly property var step: plan !== null && plan.steps.length >= 0 ? plan.stepRow(kind) : ({})
    property bool open: false
    property bool locked: false

    signal toggleOpen()

    readonly property bool permanent: step.permanent === true
    objectName: "freeUpStep_" + kind

    Item { width: 1; height: 8 }
    Item {
        width: row.width
        height: Math.max(texts.implicitHeight, box.implicitHeight)
        CheckBox {
            id: box
            objectName: "freeUpStepBox_" + row.step.kind
            y: 1
            checked: row.step.selected
            enabled: row.step.checkable
            onToggled: {
                row.plan.setStepSelected(row.step.kind, checked)
                checked = Qt.binding(() => row.step.selected)
            }
        }
        Symbol {
            id: icon
            x: box.width + 10
            width: 20
            name: row.step.symbol
            size: 15
            color: row.permanent ? Colors.red : Theme.palette.accent
        }
        Column {
            id: texts
            x: icon.x + icon.width + 10
            width: row.width - x - size.width - 10
            spacing: 2
            Text {
                textFormat: Text.PlainText
                width: parent.width
                wrapMode: Text.Wrap
                text: row.step.title
                font: Fonts.system(12, Font.Medium)
                color: Colors.primary
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                wrapMode: Text.Wrap
                text: row.step.detail
                font: Fonts.scaledSystem10_5
                color: row.permanent ? Colors.alpha(Colors.red, 0.85) : Colors.secondary
            }
        }
        Text {
            id: size
            textFormat: Text.PlainText
            objectName: "freeUpStepSize_" + row.step.kind
            anchors.right: parent.right
            text: row.step.sizeText
            font: Fonts.digits(12)
            color: row.step.bytes !== 0 ? Colors.primary : Colors.secondary
        }
    }
    Item { width: 1; height: 8 }

    // "Review Files": the step's files, collapsed at first.
    Row {
        objectName: "freeUpReview_" + row.step.kind
        x: box.width + 10
        spacing: 4
        enabled: !row.locked
        opacity: enabled ? 1 : 0.5
        Symbol { anchors.verticalCenter: parent.verticalCenter; name: row.open ? "chevron.down" : "chevron.right"; size: 10; color: Colors.secondary }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.pick("文件明细与选择", "Review Files")
            font: Fonts.scaledSystem10_5
            color: Colors.secondary
        }
        TapHandler { onTapped: row.toggleOpen() }
    }
    Item { width: 1; height: 6 }

    Flickable {
        id: fileScroll
        visible: row.open && !row.locked
        x: box.width + 10
        width: row.width - x
        height: visible ? Math.min(fileColumn.implicitHeight, 220) : 0
        contentHeight: fileColumn.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: fileScroll.contentHeight > fileScroll.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

        Column {
            id: fileColumn
            width: fileScroll.width - 12
            spacing: 6
            Repeater {
                model: row.step.files
                delegate: Row {
                    id: fileRow
                    required property var modelData
                    width: fileColumn.width
                    spacing: 6
                    CheckBox {
                        id: fileBox
                        checked: fileRow.modelData.selected
                        onToggled: {
                            row.plan.setFile(row.step.kind, fileRow.modelData.url, checked)
                            checked = Qt.binding(() => fileRow.modelData.selected)
                        }
                    }
                    TextEdit {
                        width: fileRow.width - fileBox.width - fileRow.spacing
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.WrapAnywhere
                        text: fileRow.modelData.line
                        font: Fonts.scaledSystem10_5
                        color: Colors.primary
                    }
                }
            }
            Repeater {
                model: row.step.undoLines
                delegate: TextEdit {
                    required property string modelData
                    width: fileColumn.width
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    text: modelData
                    font: Fonts.scaledSystem10_5
                    color: Colors.primary
                }
            }
            Text {
                textFormat: Text.PlainText
                visible: row.step.kind === "purge"
                width: fileColumn.width
                wrapMode: Text.Wrap
                text: Lang.pick("还包括本次所选并成功移入废纸篓的文件。取消此分类可保留这些文件。",
                                "Also includes selected files successfully trashed in this run. Deselect this category to keep them.")
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
            }
        }
    }
    Item { width: 1; height: fileScroll.visible ? 6 : 0 }

    Rectangle {
        visible: !row.step.last
        x: 30
        width: row.width - 30
        height: 1
        color: Colors.alpha(Colors.base, 0.08)
    }
}
