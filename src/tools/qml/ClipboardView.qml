pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Tools

// The clipboard page: switches the history on and off, chooses how eagerly
// it records and how much it keeps, shows the panel's shortcut and the
// auto-paste switch, says what is never recorded and clears the history
// after asking.
Item {
    id: view
    required property ClipboardPage page
    objectName: "page_clipboard"

    component LabelledRow: Item {
        id: labelled
        property string label
        default property alias control: holder.data
        width: parent ? parent.width : 0
        implicitHeight: Math.max(labelText.implicitHeight, holder.childrenRect.height)
        Text {
            id: labelText
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: labelled.label
            font: Fonts.scaledSystem12
            color: Colors.secondary
        }
        Item {
            id: holder
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.height + 56
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { objectName: "pageScrollBar"; policy: size < 1.0 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

        Column {
            id: column
            x: 28
            y: 28
            width: scroll.width - 56
            spacing: 18

            PageHeader {
                width: column.width
                title: Lang.pick("剪贴板", "Clipboard")
                subtitle: Lang.pick("记住最近复制的文字、图片和文件，按快捷键随时找回",
                                    "Remembers what you copy — bring it back with a shortcut")
                VeskButton {
                    objectName: "openClipboard"
                    prominent: true
                    symbol: "doc.on.clipboard"
                    text: Lang.pick("打开剪贴板", "Open Clipboard")
                    onClicked: view.page.openPanel()
                }
            }

            GlassCard {
                width: column.width
                padding: 20
                radius: 16

                Column {
                    width: parent.width
                    spacing: 14

                    Item {
                        width: parent.width
                        height: enabledSwitch.height
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: Lang.pick("记录剪贴板历史", "Keep clipboard history")
                            font: Fonts.brand(14, Font.Bold)
                            color: Colors.primary
                        }
                        SmallSwitch {
                            id: enabledSwitch
                            objectName: "clipboardEnabled"
                            anchors.right: parent.right
                            checked: view.page.enabled
                            onToggled: view.page.enabled = checked
                        }
                    }

                    LabelledRow {
                        label: Lang.pick("记录策略", "Recording")
                        SegmentedPicker {
                            objectName: "recordingMode"
                            options: view.page.modeOptions
                            value: view.page.recordingMode
                            onPicked: value => view.page.recordingMode = value
                        }
                    }

                    Text {
                        textFormat: Text.PlainText
                        objectName: "modeNote"
                        width: parent.width
                        text: view.page.modeNote
                        font: Fonts.scaledSystem10_5
                        color: Colors.secondary
                        wrapMode: Text.Wrap
                    }

                    LabelledRow {
                        label: Lang.pick("图片容量上限", "Image budget")
                        SegmentedPicker {
                            options: view.page.budgetOptions
                            value: view.page.imageBudget
                            onPicked: value => view.page.imageBudget = value
                        }
                    }

                    LabelledRow {
                        label: Lang.pick("历史保留期限", "Retention")
                        SegmentedPicker {
                            options: view.page.retentionOptions
                            value: view.page.retentionDays
                            onPicked: value => view.page.retentionDays = value
                        }
                    }

                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        text: Lang.pick("置顶内容不受期限和容量上限淘汰；单张图片最多 1600 万像素。",
                                        "Pinned items are exempt from automatic quotas and expiry. Images are limited to 16 megapixels.")
                        font: Fonts.scaledSystem10_5
                        color: Colors.secondary
                        wrapMode: Text.Wrap
                    }

                    Text {
                        textFormat: Text.PlainText
                        objectName: "recordingNotice"
                        width: parent.width
                        visible: view.page.recordingNotice.length > 0
                        text: view.page.recordingNotice
                        font: Fonts.scaledSystem10_5
                        color: Colors.orange
                        wrapMode: Text.Wrap
                    }

                    LabelledRow {
                        label: Lang.pick("呼出快捷键", "Shortcut")
                        HotkeyRecorder {
                            action: "clipboard"
                        }
                    }

                    LabelledRow {
                        label: Lang.pick("最多保存", "Keep up to")
                        SegmentedPicker {
                            objectName: "limit"
                            width: 320
                            options: view.page.limitOptions
                            value: view.page.limit
                            onPicked: value => view.page.limit = value
                        }
                    }

                    Row {
                        spacing: 8
                        CheckBox {
                            objectName: "autoPaste"
                            anchors.verticalCenter: parent.verticalCenter
                            checked: view.page.autoPaste
                            onToggled: view.page.autoPaste = checked
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: Lang.pick("选中后直接粘贴到原来的 App", "Paste into the previous app after choosing")
                            font: Fonts.scaledSystem12
                            color: Colors.primary
                        }
                    }

                    Row {
                        objectName: "autoPasteNote"
                        visible: view.page.autoPaste && !view.page.canType
                        spacing: 6
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "exclamationmark.triangle.fill"
                            size: Fonts.px(12)
                            color: Colors.orange
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: Lang.pick("自动粘贴需要辅助功能权限；没开时只会复制",
                                            "Auto-paste needs Accessibility; otherwise it only copies")
                            font: Fonts.scaledSystem12
                            color: Colors.orange
                        }
                    }
                }
            }

            GlassCard {
                width: column.width
                padding: 20
                radius: 16

                Item {
                    width: parent.width
                    height: Math.max(privacyTexts.height, clearButton.height)

                    Symbol {
                        id: shield
                        anchors.verticalCenter: parent.verticalCenter
                        name: "lock.shield"
                        size: Fonts.px(17)
                        color: Colors.green
                    }
                    Column {
                        id: privacyTexts
                        anchors.left: shield.right
                        anchors.leftMargin: 14
                        anchors.right: countLabel.left
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 3
                        Text {
                            textFormat: Text.PlainText
                            text: Lang.pick("只保存在这台 Mac 上", "Stored only on this Mac")
                            font: Fonts.brand(14, Font.Bold)
                            color: Colors.primary
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: Lang.pick("1Password、钥匙串等密码工具复制的内容，以及标记为隐藏的内容不会被记录。",
                                            "Content from password managers and anything marked concealed is never recorded.")
                            font: Fonts.scaledSystem10_5
                            color: Colors.secondary
                            wrapMode: Text.Wrap
                        }
                    }
                    Text {
                        id: countLabel
                        textFormat: Text.PlainText
                        objectName: "clipboardCount"
                        anchors.right: clearButton.left
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        text: view.page.countText
                        font: Fonts.scaledSystem12
                        color: Colors.secondary
                    }
                    VeskButton {
                        id: clearButton
                        objectName: "clearHistory"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: Lang.pick("清空历史", "Clear History")
                        enabled: view.page.count > 0
                        onClicked: confirmClear.open()
                    }
                }
            }
        }
    }

    PemmoDialog {
        id: confirmClear
        objectName: "confirmClear"
        symbol: "doc.on.clipboard.fill"
        tone: "caution"
        title: Lang.pick("清空剪贴板历史？", "Clear clipboard history?")
        subtitle: Lang.pick("置顶的条目会保留。", "Pinned items are kept.")
        confirmTitle: Lang.pick("清空", "Clear")
        onCancel: close()
        onConfirm: {
            close()
            view.page.clearHistory()
        }
    }
}
