pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Apps

// The system plug-ins page: the header with the show-all switch and reload,
// then the scanning state, the list (summary and one card per kind, with the
// action bar) or the empty state; and the removal confirmation.
Item {
    id: view
    required property SystemPluginsModel plugins
    objectName: "page_plugins"

    // The removal confirmation is shown.
    property bool confirm: false
    // Fixed when the confirmation opens: what it says follows the delete setting.
    property bool permanent: false

    readonly property bool scanning: view.plugins.loading && !view.plugins.loaded
    readonly property bool hasList: view.plugins.pluginCount > 0 && !view.scanning

    Component.onCompleted: {
        if (!view.plugins.loaded && !view.plugins.loading)
            view.plugins.load()
    }

    PageHeader {
        id: header
        x: 28; y: 28
        width: view.width - 56
        title: Lang.pick("扩展插件", "Plug-ins")
        subtitle: Lang.pick("App 装进系统的插件、驱动和输入法；卸载 App 时它们常常被落下",
                            "Plug-ins, drivers and input methods apps put into the system — often left behind on uninstall")
        Row {
            spacing: 8
            height: reload.implicitHeight
            Row {
                objectName: "showAllToggle"
                visible: view.plugins.loaded && view.plugins.hasUnflagged
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("显示全部（" + view.plugins.pluginCount + "）", "Show all (" + view.plugins.pluginCount + ")")
                    font: Fonts.scaledSystem12
                    color: Colors.primary
                }
                SmallSwitch {
                    objectName: "showAllSwitch"
                    anchors.verticalCenter: parent.verticalCenter
                    checked: view.plugins.showAll
                    onToggled: {
                        view.plugins.showAll = checked
                        checked = Qt.binding(() => view.plugins.showAll)
                    }
                }
            }
            VeskButton {
                id: reload
                objectName: "reloadButton"
                anchors.verticalCenter: parent.verticalCenter
                symbol: "arrow.clockwise"
                enabled: !view.plugins.loading
                Accessible.name: Lang.pick("重新检查", "Check Again")
                onClicked: view.plugins.load()
            }
        }
    }

    Item {
        id: content
        anchors.top: header.bottom
        anchors.topMargin: 28
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        ScanningView {
            objectName: "pluginsScanning"
            anchors.fill: parent
            visible: view.scanning
            title: Lang.pick("正在检查系统插件…", "Checking system plug-ins…")
        }
        StartView {
            objectName: "pluginsEmpty"
            anchors.fill: parent
            visible: !view.scanning && !view.hasList
            symbol: "puzzlepiece"
            // A host without such plug-ins says so rather than "all clean".
            title: view.plugins.hostNote.length > 0
                   ? Lang.pick("这台电脑没有 Mac 的插件", "This system has no Mac plug-ins")
                   : Lang.pick("没有第三方插件", "No third-party plug-ins")
            detail: view.plugins.hostNote.length > 0
                    ? view.plugins.hostNote
                    : Lang.pick("系统里只有苹果自带的插件，很干净。", "Only Apple's own plug-ins are installed. All clean.")
            button: view.plugins.hostNote.length > 0 ? "" : Lang.pick("重新检查", "Check Again")
            onAction: view.plugins.load()
        }

        Flickable {
            id: list
            objectName: "pluginsList"
            anchors.fill: parent
            visible: view.hasList
            clip: true
            contentWidth: width
            contentHeight: cards.height + 100
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: cards
                x: 28
                width: list.width - 56
                spacing: 16
                PluginsSummaryCard {
                    width: cards.width
                    orphans: view.plugins.orphanCount
                    total: view.plugins.pluginCount
                }
                Repeater {
                    model: view.hasList ? view.plugins.sections : []
                    delegate: PluginSectionCard {
                        required property var modelData
                        width: cards.width
                        kind: modelData.kind
                        plugins: modelData.plugins
                        selected: view.plugins.selected
                        onToggled: (path, on) => view.plugins.setSelected(path, on)
                    }
                }
            }
        }

        ActionBar {
            objectName: "pluginsActionBar"
            visible: view.hasList && view.plugins.removableCount > 0
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            readonly property int count: view.plugins.selectedRemovableCount
            info: Lang.pick("已选 " + count + " 个", count + " selected")
            buttonTitle: Lang.pick("删除所选", "Remove Selected")
            symbol: "trash.fill"
            tint: Colors.red
            disabled: count === 0
            selectAll: ({
                allSelected: count === view.plugins.removableCount,
                set: on => view.plugins.setAllSelected(on)
            })
            onAction: {
                view.permanent = view.plugins.deletesPermanently()
                view.confirm = true
            }
        }
    }

    PemmoDialog {
        objectName: "pluginsConfirm"
        visible: view.confirm
        tone: "caution"
        symbol: "puzzlepiece.fill"
        readonly property int count: view.plugins.selectedRemovableCount
        title: Lang.pick("删除所选的 " + count + " 个插件？", "Remove " + count + " plug-ins?")
        message: view.permanent
                 ? Lang.pick("会直接永久删除，不能撤回。装在「所有用户」位置的需要输入管理员密码；驱动类重启后生效。",
                             "They are deleted permanently and can't be restored. System-wide items need your admin password; drivers go away after a restart.")
                 : Lang.pick("会移到废纸篓，可以撤回。装在「所有用户」位置的需要输入管理员密码；驱动类重启后生效。",
                             "They go to the Trash and can be restored. System-wide items need your admin password; drivers go away after a restart.")
        confirmTitle: Lang.pick("删除", "Remove")
        onCancel: view.confirm = false
        onConfirm: {
            view.confirm = false
            view.plugins.removeSelected()
        }
    }
}
