pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vesk.Apps
import Vesk.Design

// The review face: the application's header card, the error line, the mode
// picker (or the leftovers notice), one card per kind of the found files
// with its own checkbox, the running notice, and the action bar that leads
// to the confirmation sheet.
Item {
    id: review
    property UninstallerModel model
    property bool shown: false
    property bool bounce: false
    objectName: "uninstallerReview"

    readonly property var target: model ? model.target : ({})
    readonly property bool reset: !!model && model.reset

    onShownChanged: bounce = shown
    Component.onCompleted: bounce = shown
    Shortcut {
        sequence: "Ctrl+Left"
        enabled: review.shown
        onActivated: review.model.backToList(false)
    }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        contentHeight: reviewColumn.height + 28 + 70
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: reviewColumn
            x: 28; y: 28
            width: flick.width - 56
            spacing: 18

            // Back to the list.
            Item {
                objectName: "backButton"
                width: backRow.width
                height: backRow.height
                Row {
                    id: backRow
                    spacing: 4
                    Symbol { anchors.verticalCenter: parent.verticalCenter; name: "chevron.left"; size: 12; color: Theme.palette.accent }
                    Text { textFormat: Text.PlainText; text: Lang.pick("返回应用列表", "Back to Apps"); font: Fonts.scaledSystem12; color: Theme.palette.accent }
                }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: review.model.backToList(false) }
            }

            // The application.
            GlassCard {
                objectName: "reviewHeader"
                width: parent.width
                padding: 22
                radius: 16
                tint: Colors.red
                Item {
                    width: parent.width
                    height: Math.max(84, names.height, totals.height)
                    Item {
                        id: iconBox
                        width: 84; height: 84
                        anchors.verticalCenter: parent.verticalCenter
                        scale: review.bounce ? 1 : 0.6
                        opacity: review.bounce ? 1 : 0
                        Behavior on scale { enabled: !MotionPolicy.reduced; SpringAnimation { spring: 3; damping: 0.3 } }
                        Behavior on opacity { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 300 } }
                        FileIconImage {
                            id: headerIcon
                            anchors.fill: parent
                            path: review.model && !review.model.appMissing ? (review.target.url || "") : ""
                        }
                        // The generic application icon: the bundle is gone or has none.
                        Symbol { anchors.centerIn: parent; visible: headerIcon.empty; name: "app.dashed"; size: 64; color: Colors.tertiary }
                    }
                    Column {
                        id: names
                        anchors.left: iconBox.right
                        anchors.leftMargin: 18
                        anchors.right: totals.left
                        anchors.rightMargin: 18
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: review.target.name || ""
                            font: Fonts.system(26, Font.Bold)
                            color: Colors.primary
                            elide: Text.ElideRight
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: (review.target.bundleID || "") + (review.target.version ? Lang.pick(" · 版本 %1", " · Version %1").arg(review.target.version) : "")
                            font: Fonts.scaledSystem12
                            color: Colors.secondary
                            elide: Text.ElideRight
                        }
                        Text {
                            textFormat: Text.PlainText
                            visible: !!review.target.teamID
                            text: Lang.pick("开发者 ID：%1", "Developer ID: %1").arg(review.target.teamID || "")
                            font: Fonts.scaledSystem10_5
                            color: Colors.tertiary
                        }
                    }
                    Row {
                        id: totals
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 14
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Text {
                                textFormat: Text.PlainText
                                anchors.right: parent.right
                                objectName: "totalSize"
                                text: Lang.formatBytes(review.model ? review.model.totalSize : 0)
                                font: Fonts.digits(30, Font.Bold)
                                color: Colors.primary
                            }
                            Text {
                                textFormat: Text.PlainText
                                anchors.right: parent.right
                                text: Lang.counted(review.model ? review.model.itemCount : 0, "共找到 %1 项相关文件", "%1 related item found", "%1 related items found")
                                font: Fonts.scaledSystem10_5
                                color: Colors.secondary
                            }
                        }
                        VeskButton {
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: "xmark"
                            Accessible.name: Lang.pick("取消", "Cancel")
                            onClicked: review.model.backToList(false)
                        }
                    }
                }
            }

            // The error line. It may name a file that came from outside (a
            // drop, a second launch, the file manager's menu): the name is
            // shown as it is, never read as markup, and a long one wraps.
            Row {
                id: reviewErrorLine
                objectName: "reviewError"
                width: parent.width
                visible: !!review.model && review.model.error.length > 0
                spacing: 6
                FontMetrics { id: reviewErrorMetrics; font: Fonts.scaledSystem12 }
                // Beside the first line, however many the text takes.
                Symbol { id: reviewErrorSymbol; y: Math.max(0, (reviewErrorMetrics.height - height) / 2); name: "exclamationmark.triangle"; size: 13; color: Colors.orange }
                Text {
                    width: reviewErrorLine.width - reviewErrorSymbol.width - reviewErrorLine.spacing
                    text: review.model ? review.model.error : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fonts.scaledSystem12
                    color: Colors.orange
                }
            }

            // An application the package manager installed: it removes the
            // application; the review offers what it keeps in the home.
            Row {
                objectName: "packageManagerNote"
                visible: !!review.target.managedNote
                width: parent.width
                spacing: 6
                Symbol { name: "info.circle.fill"; size: 13; color: Colors.blue }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width - 19
                    text: review.target.managedNote || ""
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                    wrapMode: Text.Wrap
                }
            }

            // The leftovers notice, or the mode picker.
            Row {
                visible: !!review.model && review.model.appMissing
                spacing: 6
                Symbol { anchors.verticalCenter: parent.verticalCenter; name: "info.circle.fill"; size: 13; color: Colors.secondary }
                Text { textFormat: Text.PlainText; text: Lang.pick("该 App 已被删除，以下是它留下的残留文件", "This app was already removed. These are the files it left behind."); font: Fonts.scaledSystem12; color: Colors.secondary }
            }
            // Two halves of one height: a title too long for its half (a
            // large text size, a narrow window) wraps inside it, in even lines.
            RowLayout {
                id: modePicker
                objectName: "modePicker"
                visible: !!review.model && !review.model.appMissing && !review.target.managedNote
                width: Math.min(560, parent.width)
                spacing: 0
                Repeater {
                    model: [
                        { reset: false, symbol: "trash", title: Lang.pick("彻底卸载", "Uninstall completely") },
                        { reset: true, symbol: "arrow.counterclockwise", title: Lang.pick("重置 App（保留 App，清除所有数据）", "Reset app (keep app, clear all data)") }
                    ]
                    delegate: Rectangle {
                        id: option
                        required property var modelData
                        readonly property bool current: review.reset === modelData.reset
                        objectName: modelData.reset ? "modeReset" : "modeUninstall"
                        Layout.preferredWidth: modePicker.width / 2
                        Layout.fillHeight: true
                        implicitHeight: Math.max(30, optionTitle.implicitHeight + 10)
                        radius: 8
                        color: current ? Theme.palette.accent : Colors.alpha(Colors.base, 0.06)
                        Row {
                            anchors.centerIn: parent
                            spacing: 6
                            Symbol { id: optionSymbol; anchors.verticalCenter: parent.verticalCenter; name: option.modelData.symbol; size: 12; color: option.current ? Theme.palette.onAccent : Colors.primary }
                            Text {
                                id: optionTitle
                                textFormat: Text.PlainText
                                objectName: "modeTitle"
                                anchors.verticalCenter: parent.verticalCenter
                                // Two about even lines when it wraps, rather
                                // than its last word alone on the second.
                                width: Math.min(implicitWidth, Fonts.evenWidth(text, font, option.width - optionSymbol.width - 6 - 20))
                                wrapMode: Text.Wrap
                                horizontalAlignment: Text.AlignHCenter
                                text: option.modelData.title
                                font: Fonts.scaledSystem12
                                color: option.current ? Theme.palette.onAccent : Colors.primary
                            }
                        }
                        MouseArea { anchors.fill: parent; onClicked: review.model.setMode(option.modelData.reset) }
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                visible: !!review.model && review.model.itemCount === 0
                text: Lang.pick("没有找到相关文件 🎉", "No related files found 🎉")
                font: Fonts.scaledSystem12
                color: Colors.secondary
            }

            // One card per kind.
            Repeater {
                model: review.model ? review.model.groups : []
                delegate: GlassCard {
                    id: group
                    required property var modelData
                    objectName: "group_" + modelData.kind
                    width: reviewColumn.width
                    padding: 16
                    radius: 16
                    opacity: modelData.locked ? 0.45 : 1
                    Column {
                        width: parent.width
                        spacing: 6
                        Item {
                            width: parent.width
                            height: 30
                            Row {
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 8
                                CheckBox {
                                    anchors.verticalCenter: parent.verticalCenter
                                    checked: group.modelData.selected
                                    enabled: !group.modelData.locked
                                    Accessible.name: Lang.pick("全选「%1」", "Select all %1").arg(group.modelData.title)
                                    onToggled: review.model.setGroupSelected(group.modelData.kind, checked)
                                }
                                IconBadge { anchors.verticalCenter: parent.verticalCenter; symbol: group.modelData.symbol; color: group.modelData.color; size: 28 }
                                Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: group.modelData.title; font: Fonts.brand(14, Font.Bold); color: Colors.primary }
                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: countText.implicitWidth + 14; height: countText.implicitHeight + 4; radius: height / 2
                                    color: Colors.quaternary
                                    Text { id: countText; textFormat: Text.PlainText; anchors.centerIn: parent; text: group.modelData.count; font: Fonts.system(10.5, Font.Bold); color: Colors.primary }
                                }
                            }
                            Text {
                                textFormat: Text.PlainText
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                text: Lang.formatBytes(group.modelData.size)
                                font: Fonts.digits(12, Font.DemiBold)
                                color: Colors.primary
                            }
                        }
                        Repeater {
                            model: review.model ? review.model.items : null
                            delegate: FileRow {
                                required property int index
                                required property var model
                                visible: model.kind === group.modelData.kind
                                height: visible ? implicitHeight : 0
                                width: parent ? parent.width : 0
                                item: ({ url: model.url, size: model.size, note: model.note, selected: model.selected })
                                onToggled: value => review.model.setItemSelected(index, value)
                            }
                        }
                    }
                }
            }

            // The running notice.
            Row {
                objectName: "runningNotice"
                visible: !!review.model && !review.model.appMissing && review.model.targetRunning
                spacing: 6
                Symbol { anchors.verticalCenter: parent.verticalCenter; name: "info.circle.fill"; size: 13; color: Colors.orange }
                Text { textFormat: Text.PlainText; text: Lang.pick("应用正在运行。确认时可选择正常退出；无法退出时不会删除。", "The app is running. Review before allowing it to quit; deletion stops if it cannot quit."); font: Fonts.scaledSystem12; color: Colors.orange }
            }
        }
    }

    ActionBar {
        id: bar
        objectName: "reviewBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        info: Lang.pick("已选 %1 项 · %2", "%1 selected · %2").arg(review.model ? review.model.selectedCount : 0).arg(Lang.formatBytes(review.model ? review.model.selectedSize : 0))
        buttonTitle: Lang.pick("核对所选项目…", "Review Selection…")
        symbol: review.reset ? "arrow.counterclockwise" : "trash.fill"
        tint: Theme.palette.accent
        disabled: !review.model || review.model.selectedCount === 0
        selectAll: review.model && review.model.selectAll !== undefined && review.model.selectAll !== null
                   ? { allSelected: review.model.selectAll, title: "", help: Lang.pick("带提醒标签的项目需要你逐个确认", "Flagged items must be checked one by one"), set: on => review.model.setAllSelected(on) }
                   : null
        onAction: review.model.requestReview()
    }

    // The confirmation sheet, open while a request is pending; the allow-quit
    // box starts unticked for every request.
    UninstallReviewSheet {
        id: sheet
        request: review.model ? review.model.pendingReview : ({})
        onCancel: review.model.cancelReview()
        onConfirm: review.model.confirmReview(sheet.quitRunning)
    }
    Connections {
        target: review.model
        function onPendingReviewChanged() {
            if (review.shown && review.model.hasPendingReview) {
                sheet.quitRunning = false
                sheet.open()
            } else {
                sheet.close()
            }
        }
    }
}
