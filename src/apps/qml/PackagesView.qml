pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Apps

// The installer leftovers page: what removed .pkg products left in the
// system, grouped per product, with one-password removal; products whose
// files are gone can have their records cleared alone.
Item {
    id: view
    required property PackagesModel packages
    objectName: "page_packages"

    // The group whose removal waits for confirmation (a row), or null.
    property var pending: null
    property var expanded: ({})

    readonly property bool nothingFlagged: packages.leftoverGroups.length === 0 && packages.driverGroups.length === 0
                                           && packages.recordOnlyGroups.length === 0
    readonly property bool unreadable: packages.failureText.length > 0
    // The host's package manager keeps the records: explained, not a fault.
    readonly property bool explained: packages.hostManaged

    Component.onCompleted: {
        if (!packages.loaded && !packages.loading)
            packages.load()
    }

    onPendingChanged: pending ? confirm.open() : confirm.close()

    function toggle(id) {
        const next = Object.assign({}, expanded)
        if (next[id])
            delete next[id]
        else
            next[id] = true
        expanded = next
    }

    Flickable {
        id: scroller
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
            width: scroller.width - 56
            spacing: 20

            PageHeader {
                width: column.width
                title: Lang.pick("安装包残留", "Installer Leftovers")
                subtitle: Lang.pick("用安装包（.pkg）装的软件会往系统里放后台服务和驱动，删掉 App 后它们还在",
                                    "Software installed from .pkg files leaves services and drivers in the system after the app is gone")
                VeskButton {
                    objectName: "refreshButton"
                    visible: view.packages.loaded
                    enabled: !view.packages.loading
                    symbol: "arrow.clockwise"
                    Accessible.name: Lang.pick("刷新", "Refresh")
                    onClicked: view.packages.load()
                }
            }

            ScanningView {
                objectName: "packagesScanning"
                visible: view.packages.loading && !view.packages.loaded
                width: column.width
                height: 280
                title: Lang.pick("正在读取安装记录…", "Reading install records…")
                color: Theme.palette.accent
            }

            // The receipts could not be listed: say so instead of an all-clear.
            // Where the package manager keeps them, say that instead.
            GlassCard {
                objectName: view.explained ? "packagesManaged" : "packagesUnreadable"
                visible: view.packages.loaded && (view.unreadable || view.explained)
                width: column.width
                padding: 18
                radius: 16
                Row {
                    width: parent.width
                    spacing: 12
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: view.packages.hostManaged ? "info.circle.fill" : "exclamationmark.triangle.fill"
                        color: view.packages.hostManaged ? Colors.blue : Colors.orange
                        size: 26 * TextScale.current
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 42
                        spacing: 3
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: view.packages.hostManaged
                                  ? Lang.pick("由软件包管理器管理", "Managed by the package manager")
                                  : Lang.pick("读不到安装记录", "Couldn't read the install records")
                            font: Fonts.brand(14, Font.Bold)
                            color: Colors.primary
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: view.explained ? view.packages.hostNote : view.packages.failureText
                            font: Fonts.scaledSystem10_5
                            color: Colors.secondary
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }

            GlassCard {
                objectName: "packagesAllClear"
                visible: view.packages.loaded && !view.unreadable && !view.explained && view.nothingFlagged
                width: column.width
                padding: 18
                radius: 16
                Row {
                    width: parent.width
                    spacing: 12
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "checkmark.seal.fill"
                        color: Colors.green
                        size: 26 * TextScale.current
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 42
                        spacing: 3
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: Lang.pick("没有安装包残留", "No installer leftovers")
                            font: Fonts.brand(14, Font.Bold)
                            color: Colors.primary
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: Lang.pick("用安装包装的 " + view.packages.installedGroups.length + " 个软件都还在用。",
                                            "All " + view.packages.installedGroups.length + " packaged apps are still installed.")
                            font: Fonts.scaledSystem10_5
                            color: Colors.secondary
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }

            Repeater {
                model: view.packages.loaded ? [
                    { key: "leftover", rows: view.packages.leftoverGroups,
                      title: Lang.pick("App 已删除，还留下了东西", "App removed, files left behind"), subtitle: "" },
                    { key: "driver", rows: view.packages.driverGroups,
                      title: Lang.pick("不带 App 的驱动和工具", "Drivers & tools without an app"),
                      subtitle: Lang.pick("打印机、读卡器、命令行工具等常常没有 App。认识、还在用的别删。",
                                          "Printer drivers, card readers and command-line tools often have no app. Keep the ones you use.") }
                ] : []
                delegate: Column {
                    id: section
                    required property var modelData
                    objectName: "packagesSection_" + modelData.key
                    visible: modelData.rows.length > 0
                    width: column.width
                    spacing: 10
                    Text {
                        textFormat: Text.PlainText
                        leftPadding: 4
                        text: section.modelData.title
                        font: Fonts.system(11, Font.DemiBold)
                        color: Colors.secondary
                    }
                    Text {
                        textFormat: Text.PlainText
                        visible: text.length > 0
                        width: section.width
                        leftPadding: 4
                        text: section.modelData.subtitle
                        font: Fonts.scaledSystem10_5
                        color: Colors.tertiary
                        wrapMode: Text.Wrap
                    }
                    Repeater {
                        model: section.modelData.rows
                        delegate: PackageGroupCard {
                            required property var modelData
                            width: section.width
                            group: modelData
                            expanded: !!view.expanded[modelData.id]
                            working: view.packages.working.indexOf(modelData.id) >= 0
                            onToggle: view.toggle(modelData.id)
                            onRemoveRequested: view.pending = modelData
                        }
                    }
                }
            }

            PackageRecordRows {
                objectName: "packagesRecordOnly"
                visible: view.packages.loaded && view.packages.recordOnlyGroups.length > 0
                width: column.width
                groups: view.packages.recordOnlyGroups
                working: view.packages.working
                onClear: groupId => view.packages.remove(groupId)
            }

            Column {
                id: installed
                property bool open: false
                objectName: "packagesInstalled"
                visible: view.packages.loaded && view.packages.installedGroups.length > 0
                width: column.width
                spacing: 6
                Row {
                    objectName: "installedToggle"
                    spacing: 4
                    leftPadding: 4
                    rightPadding: 4
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: installed.open ? "chevron.down" : "chevron.right"
                        color: Colors.secondary
                        size: Fonts.px(9)
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: view.explained
                              ? Lang.pick("软件包管理器装的软件包（" + view.packages.installedGroups.length + "）",
                                          "Packages of the package manager (" + view.packages.installedGroups.length + ")")
                              : Lang.pick("正常在用的（" + view.packages.installedGroups.length + "）",
                                          "Still installed (" + view.packages.installedGroups.length + ")")
                        font: Fonts.scaledSystem11
                        color: Colors.secondary
                    }
                    TapHandler { onTapped: installed.open = !installed.open }
                }
                Column {
                    visible: installed.open
                    width: parent.width
                    leftPadding: 4
                    spacing: 4
                    Repeater {
                        model: installed.open ? view.packages.installedGroups : []
                        delegate: Text {
                            textFormat: Text.PlainText
                            required property var modelData
                            width: installed.width - 8
                            // A package of the package manager is named by its id.
                            text: modelData.ids === modelData.name ? modelData.name
                                                                   : modelData.name + "  ·  " + modelData.ids
                            font: Fonts.scaledSystem10_5
                            color: Colors.secondary
                            elide: Text.ElideMiddle
                            maximumLineCount: 1
                        }
                    }
                }
            }
        }
    }

    PemmoDialog {
        id: confirm
        objectName: "packagesConfirm"
        symbol: "shippingbox.fill"
        tone: "caution"
        title: view.pending ? Lang.pick("清除「" + view.pending.name + "」的残留？", "Remove “" + view.pending.name + "” leftovers?") : ""
        confirmTitle: Lang.pick("清除", "Remove")
        message: {
            if (!view.pending)
                return ""
            const count = view.pending.count
            const size = Lang.formatBytes(view.pending.size)
            if (view.packages.deletesPermanently())
                return Lang.counted(count, "%1 项（%2）会被永久删除，并停掉其中的后台服务、清掉安装记录。需要输入管理员密码。",
                                    "%1 item (%2) is deleted permanently; background services are stopped and install records cleared. Needs your admin password.",
                                    "%1 items (%2) are deleted permanently; background services are stopped and install records cleared. Needs your admin password.").arg(size)
            return Lang.counted(count, "%1 项（%2）会移到废纸篓，并停掉其中的后台服务、清掉安装记录。需要输入管理员密码。",
                                "%1 item (%2) goes to the Trash; background services are stopped and install records cleared. Needs your admin password.",
                                "%1 items (%2) go to the Trash; background services are stopped and install records cleared. Needs your admin password.").arg(size)
        }
        onCancel: view.pending = null
        onConfirm: {
            const id = view.pending.id
            view.pending = null
            view.packages.remove(id)
        }
    }
}
