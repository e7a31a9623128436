pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Tools

// The quick tools page: a notice while an old sleep override may be on, then
// the tiles in their three groups. States are read again each time the page
// is shown; emptying the Trash asks first.
Item {
    id: view
    required property QuickToolsPage page
    objectName: "page_quickTools"

    Component.onCompleted: view.page.refresh()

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
            spacing: 22

            PageHeader {
                width: column.width
                title: Lang.pick("快捷工具", "Quick Tools")
                subtitle: Lang.pick("常用系统开关，点一下就切换", "Common system toggles, one click each")
            }

            LidRecoveryNotice {
                objectName: "lidRecoveryNotice"
                width: column.width
                visible: view.page.needsLidRecovery
                onRestore: view.page.restoreSleep()
            }

            Repeater {
                model: view.page.groups
                delegate: Column {
                    id: section
                    required property var modelData
                    width: column.width
                    spacing: 10

                    Text {
                        textFormat: Text.PlainText
                        leftPadding: 4
                        text: section.modelData.name
                        font: Fonts.system(11, Font.DemiBold)
                        color: Colors.secondary
                    }
                    Grid {
                        id: grid
                        // As many columns of at least 240 as fit: narrower, the titles
                        // and their lines would be cut.
                        readonly property int count: Math.max(1, Math.floor((width + spacing) / (240 + spacing)))
                        width: section.width
                        columns: count
                        spacing: 12
                        Repeater {
                            model: section.modelData.tools
                            delegate: QuickToolTile {
                                required property string modelData
                                objectName: "tile_" + modelData
                                width: (grid.width - (grid.count - 1) * grid.spacing) / grid.count
                                tile: view.page.tiles[modelData]
                                onTapped: view.page.tap(modelData)
                            }
                        }
                    }
                }
            }
        }
    }

    PemmoDialog {
        objectName: "emptyTrashConfirm"
        visible: view.page.confirmingTrash
        symbol: "trash.slash.fill"
        tone: "danger"
        title: Lang.pick("清倒废纸篓？", "Empty the Trash?")
        message: Lang.pick("废纸篓里的文件会被永久删除，无法恢复。", "Items in the Trash will be deleted permanently.")
        confirmTitle: Lang.pick("清倒", "Empty")
        onCancel: view.page.cancelEmptyTrash()
        onConfirm: view.page.confirmEmptyTrash()
    }
}
