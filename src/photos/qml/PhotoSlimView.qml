import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Photos

// The "Photos & Screenshots" page: start, the running scan, or the kinds
// beside the grid of the chosen kind, the action bar and the question asked
// before a removal.
Item {
    id: view
    property PhotoSlimModel slim
    property bool confirm: false
    objectName: "page_photos"

    readonly property var current: {
        const list = view.slim.kinds
        for (let i = 0; i < list.length; ++i) {
            if (list[i].kind === view.slim.kind)
                return list[i]
        }
        return { kind: "", title: "", hint: "", count: 0, bytes: "" }
    }
    readonly property string selectionInfo: Lang.english
        ? view.slim.selectedCount + " selected · " + view.slim.selectedBytesText
        : "已选 " + view.slim.selectedCount + " 个 · " + view.slim.selectedBytesText

    PageHeader {
        id: header
        x: 28; y: 28
        width: view.width - 56
        title: Lang.pick("照片与截图", "Photos & Screenshots")
        subtitle: Lang.pick("截图、录屏、大视频和动图最占地方；「照片」图库本身不会被动",
                            "Screenshots, recordings, big videos and GIFs take the most room. Your Photos library isn't touched")
        VeskButton {
            objectName: "slimScanAgain"
            visible: view.slim.scannedOnce && !view.slim.scanning
            text: Lang.pick("重新扫描", "Scan Again")
            symbol: "arrow.clockwise"
            onClicked: view.slim.scan()
        }
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.topMargin: 20
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        ScanningView {
            visible: view.slim.scanning
            anchors.fill: parent
            title: Lang.pick("正在翻找照片和截图…", "Looking through photos and screenshots…")
            detail: ""
            path: ""
            color: Theme.palette.clean
        }

        StartView {
            objectName: "slimStart"
            visible: !view.slim.scanning && !view.slim.scannedOnce
            anchors.fill: parent
            symbol: "photo.stack"
            color: Theme.palette.clean
            title: Lang.pick("给照片和截图瘦瘦身", "Slim down photos & screenshots")
            detail: Lang.pick("会看桌面、下载、图片、" + (view.slim.moviesFolder ? "影片" : "视频") + "和文稿。默认只勾选一个月前的截图和录屏，视频和动图由你来挑。",
                              "Checks Desktop, Downloads, Pictures, " + (view.slim.moviesFolder ? "Movies" : "Videos") + " and Documents. Only month-old screenshots and recordings are pre-selected.")
            button: Lang.pick("开始扫描", "Scan")
            onAction: view.slim.scan()
        }

        Row {
            objectName: "slimResults"
            visible: !view.slim.scanning && view.slim.scannedOnce
            x: 28
            width: parent.width - 56
            height: parent.height
            spacing: 18

            // The kinds and the library card scroll, so at large text the
            // card's advice can still be brought up above the action bar.
            Flickable {
                objectName: "slimKindsScroll"
                width: 230
                height: parent.height
                clip: true
                contentWidth: 230
                contentHeight: kinds.implicitHeight + 100
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                PhotoSlimKinds { id: kinds; width: 230; slim: view.slim }
            }

            Column {
                width: parent.width - 230 - 18
                height: parent.height
                spacing: 8
                Item {
                    width: parent.width
                    height: Math.max(hintText.implicitHeight, allButton.implicitHeight)
                    Text {
                        id: hintText
                        textFormat: Text.PlainText
                        anchors.left: parent.left
                        anchors.right: buttons.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: view.current.hint
                        font: Fonts.scaledSystem12
                        color: Colors.secondary
                        elide: Text.ElideRight
                    }
                    Row {
                        id: buttons
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: view.current.count > 0
                        spacing: 8
                        VeskButton { id: allButton; text: Lang.pick("全选", "All"); onClicked: view.slim.setSelection(view.slim.kind, true) }
                        VeskButton { text: Lang.pick("全不选", "None"); onClicked: view.slim.setSelection(view.slim.kind, false) }
                    }
                }
                Item {
                    visible: view.current.count === 0
                    width: parent.width
                    height: 200
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: Lang.pick("这一类没有找到文件 Pemmo", "Nothing in this category Pemmo")
                        font: Fonts.scaledSystem12
                        color: Colors.secondary
                    }
                }
                GridView {
                    id: grid
                    objectName: "slimGrid"
                    visible: view.current.count > 0
                    width: parent.width
                    height: parent.height - 40
                    clip: true
                    readonly property int columns: Math.max(1, Math.floor(width / (132 + 12 + 10)))
                    cellWidth: Math.floor(width / columns)
                    cellHeight: 132 + 12 + 44
                    bottomMargin: 100
                    model: view.slim.shownFiles
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                    // A Qt 6.4 GridView does not create bound delegates.
                    delegate: PhotoSlimTile {
                        width: grid.cellWidth // qmllint disable unqualified
                        height: grid.cellHeight // qmllint disable unqualified
                        slim: view.slim // qmllint disable unqualified
                    }
                }
            }
        }

        ActionBar {
            objectName: "slimActionBar"
            visible: !view.slim.scanning && view.slim.scannedOnce
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            info: view.selectionInfo
            buttonTitle: Lang.pick("移走所选", "Remove Selected")
            symbol: "trash.fill"
            tint: Colors.red
            disabled: view.slim.selectedCount === 0
            busy: view.slim.removing
            onAction: view.confirm = true
        }
    }

    PemmoDialog {
        objectName: "slimConfirm"
        visible: view.confirm
        symbol: "trash.fill"
        tone: view.slim.permanent ? "danger" : "caution"
        title: Lang.pick("移走所选文件？", "Remove selected files?")
        confirmTitle: Lang.pick("移走", "Remove")
        message: view.slim.removalQuestion(view.slim.selectedCount, view.slim.selectedBytesText, view.slim.permanent)
        onCancel: view.confirm = false
        onConfirm: {
            view.confirm = false
            view.slim.removeSelected()
        }
    }
}
