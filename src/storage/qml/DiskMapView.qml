import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Storage

// The space map: one folder at a time as a treemap of its children, with the
// start-up disk's capacity, the drill-down crumbs, what could not be read,
// the list of every child and a confirmed delete. The state is the model's;
// the page keeps only what is under the pointer, the item awaiting
// confirmation and whether the smaller items are open.
Item {
    id: view
    property DiskMapModel map
    // The attached drives, shown apart below the start-up disk.
    property ExternalDrives drives: StoragePages.externalDrives
    // The start-up disk, from the application's status figures.
    property real diskTotal: 0
    property real diskFree: 0
    // The page's presentation state.
    property alias hovered: ui.hovered
    property alias pendingDelete: ui.pendingDelete
    property alias showSmallItems: ui.showSmallItems
    objectName: "page_diskMap"

    // The application opens its Full Disk Access settings.
    signal openFullDiskAccess()

    readonly property bool hasNodes: map !== null && map.nodes.length > 0
    readonly property bool scanning: map !== null && map.loading && !hasNodes

    function goBack() {
        view.map.goBack()
    }
    function askDelete(item) {
        ui.askDelete(item)
    }

    DiskMapPageState {
        id: ui
        map: view.map
    }

    Component.onCompleted: {
        if (map !== null && map.nodes.length === 0)
            map.scan(false)
    }

    Shortcut {
        sequence: "Ctrl+Up"
        enabled: view.map !== null && view.map.path.length >= 2
        onActivated: view.goBack()
    }

    // The map keeps at least this height: where the header and the cards
    // above leave it less (a small window, large text), the page scrolls.
    readonly property real mapMinHeight: 320

    Flickable {
        id: scroll
        objectName: "diskMapScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.y + body.height + 28
        interactive: contentHeight > height
        clip: interactive
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: top
            x: 28
            y: 28
            width: view.width - 56
            spacing: 14

            PageHeader {
                width: parent.width
                title: Lang.pick("空间地图", "Space Map")
                subtitle: Lang.pick("色块越大，占用空间越多。点击文件夹逐层深入。", "Bigger blocks use more space. Click a folder to drill in.")
                VeskButton {
                    objectName: "diskMapBack"
                    symbol: "arrow.up"
                    enabled: view.map !== null && view.map.path.length >= 2
                    ToolTip.visible: hovered
                    ToolTip.text: Lang.pick("返回上一级（⌘↑）", "Go up (⌘↑)")
                    Accessible.name: Lang.pick("返回上一级", "Go up")
                    onClicked: view.goBack()
                }
                DiskMapLocationMenu {
                    map: view.map
                    drives: view.drives
                }
                VeskButton {
                    objectName: "diskMapRescan"
                    symbol: "arrow.clockwise"
                    Accessible.name: Lang.pick("重新扫描", "Rescan")
                    onClicked: view.map.scan(true)
                }
            }

            DiskMapCapacityCard {
                width: parent.width
                total: view.diskTotal
                free: view.diskFree
            }

            ExternalDrivesCard {
                width: parent.width
                drives: view.drives
                map: view.map
            }

            ICloudOffloadCard {
                width: parent.width
                // The map below keeps most of the page: the file list scrolls sooner here.
                listMaxHeight: Math.min(300, Math.max(96, view.height - 600))
            }

            DiskMapCrumbs {
                width: parent.width
                map: view.map
            }

            DiskMapCoverageNotice {
                width: parent.width
                visible: view.map !== null && view.map.incomplete
                map: view.map
                onOpenFullDiskAccess: view.openFullDiskAccess()
            }
        }

        Item {
            id: body
            objectName: "diskMapBody"
            x: 28
            y: top.y + top.height + 14
            width: view.width - 56
            height: Math.max(view.mapMinHeight, view.height - y - 28)
            // Nothing of the map spills over the cards above it.
            clip: true

            ScanningView {
                objectName: "diskMapScanning"
                visible: view.scanning
                anchors.fill: parent
                title: Lang.pick("正在计算文件夹大小…", "Measuring folders…")
                detail: view.map === null ? "" : Lang.pick("正在看：", "Looking at: ") + view.map.displayName(view.map.currentURL)
                color: "#32ADE6"
                // Each measurement's clock starts when it is shown.
                onVisibleChanged: {
                    if (visible)
                        started = ScanningClock.nowMs()
                }
            }

            StartView {
                objectName: "diskMapEmpty"
                visible: view.map !== null && !view.scanning && !view.hasNodes
                anchors.fill: parent
                symbol: "square.grid.3x3.square"
                color: Theme.palette.accent
                title: view.map === null ? "" : view.map.missing ? Lang.pick("文件夹已不存在", "Folder no longer exists")
                                                                  : view.map.incomplete ? Lang.pick("无法完整检查", "Couldn't complete scan")
                                                                                        : Lang.pick("空文件夹", "Empty folder")
                detail: view.map !== null && view.map.incomplete ? Lang.pick("部分位置读取失败。请检查权限或稍后重新扫描。", "Some locations could not be read. Check permissions or rescan.")
                                                                 : Lang.pick("这里没有可显示的内容。", "Nothing to show here.")
                // A chosen place (a vanished folder, an empty one) has no level
                // above it: the way out is the home folder.
                readonly property bool atRoot: view.map === null || view.map.path.length < 2
                button: !atRoot ? Lang.pick("返回上一级", "Go Up")
                                : view.map !== null && view.map.currentURL !== view.map.homeFolder() ? Lang.pick("打开个人文件夹", "Open Home Folder") : ""
                onAction: {
                    if (atRoot)
                        view.map.openRoot(view.map.homeFolder())
                    else
                        view.goBack()
                }
            }

            Row {
                objectName: "diskMapContent"
                visible: view.hasNodes
                anchors.fill: parent
                spacing: 16

                DiskMapArea {
                    id: area
                    width: parent.width - side.width - parent.spacing
                    height: parent.height
                    map: view.map
                    page: ui
                }
                DiskMapSideList {
                    id: side
                    width: parent.width < 640 ? 220 : 260
                    height: parent.height
                    map: view.map
                    page: ui
                }
            }
        }
    }

    DiskMapDeleteDialog {
        page: ui
    }
}
