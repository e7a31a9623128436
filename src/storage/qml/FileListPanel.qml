import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Storage

// The list of the chosen category: its header (order and select-all, or for
// duplicates the recommended-copies tools), the files or the duplicate groups,
// and the empty state.
CardSurface {
    id: panel
    property BigFilesModel bigFiles
    objectName: "fileListPanel"
    radius: 22

    readonly property bool duplicates: panel.bigFiles.category === "duplicates"

    Item {
        id: headerBar
        width: parent.width
        height: Math.max(fileHeader.implicitHeight, copyHeader.implicitHeight) + 20

        // The order picker and select-all on one line where they fit; in a
        // narrow list at large text select-all goes on a line of its own
        // rather than over the picker.
        Flow {
            id: fileHeader
            visible: !panel.duplicates
            x: 16
            width: parent.width - 32
            anchors.verticalCenter: parent.verticalCenter
            spacing: 14
            // Two segments: by size, or least recently opened first, each as
            // wide as the longer label needs at the current text size.
            Rectangle {
                id: sortPicker
                objectName: "sortPicker"
                width: Math.min(fileHeader.width, Math.max(260, 2 * (Math.ceil(sortMetrics.advanceWidth(Lang.pick("最久没打开的在前", "Least Recently Opened"))) + 16) + 4))
                height: sortLabel.implicitHeight + 10
                radius: 7
                color: Colors.alpha(Colors.base, 0.06)
                Repeater {
                    model: [false, true]
                    delegate: Rectangle {
                        id: segment
                        required property bool modelData
                        required property int index
                        readonly property bool current: panel.bigFiles.sortByAge === modelData // qmllint disable unqualified
                        x: 2 + index * (sortPicker.width - 4) / 2 // qmllint disable unqualified
                        y: 2
                        width: (sortPicker.width - 4) / 2 // qmllint disable unqualified
                        height: sortPicker.height - 4 // qmllint disable unqualified
                        radius: 5
                        color: current ? Theme.palette.surface : "transparent"
                        border.width: current ? 1 : 0
                        border.color: Colors.alpha(Colors.base, 0.1)
                        Accessible.role: Accessible.RadioButton
                        Accessible.checked: current
                        Accessible.name: sortText.text
                        Text {
                            id: sortText
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            width: parent.width - 8
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            text: segment.modelData ? Lang.pick("最久没打开的在前", "Least Recently Opened") : Lang.pick("按大小", "By Size")
                            font: Fonts.system(11, segment.current ? Font.DemiBold : Font.Normal)
                            color: Colors.primary
                        }
                        MouseArea {
                            id: sortMouse
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: panel.bigFiles.sortByAge = segment.modelData // qmllint disable unqualified
                        }
                        // A label cut short in a narrow list reads whole on hover.
                        ToolTip.visible: sortMouse.containsMouse && sortText.truncated
                        ToolTip.text: sortText.text
                    }
                }
                Text { id: sortLabel; textFormat: Text.PlainText; visible: false; text: "M"; font: Fonts.system(11) }
                FontMetrics { id: sortMetrics; font: Fonts.system(11, Font.DemiBold) }
            }
            Item { width: Math.max(0, fileHeader.width - sortPicker.width - selectAllButton.width - 2 * fileHeader.spacing); height: 1 }
            VeskButton {
                id: selectAllButton
                objectName: "selectAllHere"
                visible: panel.bigFiles.shownFiles.count > 0
                font: Fonts.system(11)
                text: panel.bigFiles.allShownSelected ? Lang.pick("取消全选", "Deselect All") : Lang.pick("全选本类", "Select All Here")
                onClicked: panel.bigFiles.toggleShownSelection()
            }
        }

        // The note beside the tools where it keeps room for a few words; in
        // a narrow list at large text it takes a line of its own above them
        // rather than a column a few characters wide.
        Item {
            id: copyHeader
            visible: panel.duplicates
            x: 16
            width: parent.width - 32
            anchors.verticalCenter: parent.verticalCenter
            readonly property real gap: 14
            readonly property real besideWidth: width - (copyTools.width > 0 ? copyTools.width + gap : 0)
            readonly property bool stacked: besideWidth < Fonts.px(10.5) * 16
            implicitHeight: stacked ? copyNote.implicitHeight + (copyTools.width > 0 ? 8 + copyTools.height : 0)
                                    : Math.max(copyNote.implicitHeight, copyTools.height)
            Text {
                id: copyNote
                textFormat: Text.PlainText
                objectName: "duplicatesNote"
                width: copyHeader.stacked ? copyHeader.width : copyHeader.besideWidth
                y: copyHeader.stacked ? 0 : (copyHeader.height - implicitHeight) / 2
                text: Lang.pick("只有「下载」里的副本会默认勾选；项目里的副本可能是有意放的，请自己确认", "Only copies in Downloads are pre-selected; check the rest yourself")
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
                wrapMode: Text.Wrap
            }
            Row {
                id: copyTools
                x: copyHeader.stacked ? 0 : copyHeader.width - width
                y: copyHeader.stacked ? copyNote.implicitHeight + 8 : (copyHeader.height - height) / 2
                spacing: copyHeader.gap
                VeskButton {
                    id: recommended
                    objectName: "selectRecommendedCopies"
                    visible: panel.bigFiles.groupCount > 0
                    font: Fonts.system(11)
                    text: Lang.pick("批选可自动判断的副本", "Select Recommended Copies")
                    ToolTip.visible: hovered
                    ToolTip.text: Lang.pick("跳过项目文件组和排除的位置；其他组保留标出的路径", "Skip project groups and excluded folders; keep the marked path")
                    onClicked: panel.bigFiles.selectRecommendedCopies()
                }
                VeskButton {
                    id: deselectCopies
                    objectName: "deselectAllCopies"
                    visible: panel.bigFiles.anyCopySelected
                    font: Fonts.system(11)
                    text: Lang.pick("取消全选", "Deselect All")
                    onClicked: panel.bigFiles.deselectAllCopies()
                }
            }
        }
    }

    Rectangle {
        id: divider
        anchors.top: headerBar.bottom
        width: parent.width
        height: 1
        color: Colors.alpha(Colors.base, 0.1)
        opacity: 0.5
    }

    ListView {
        id: fileList
        objectName: "fileList"
        visible: !panel.duplicates && count > 0
        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        model: panel.bigFiles.shownFiles
        delegate: BigFileRow {
            width: fileList.width // qmllint disable unqualified
            bigFiles: panel.bigFiles // qmllint disable unqualified
            list: panel.bigFiles.shownFiles // qmllint disable unqualified
        }
    }

    ListView {
        id: groupList
        objectName: "groupList"
        visible: panel.duplicates && count > 0
        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        model: panel.bigFiles.duplicateRows
        delegate: DuplicateGroupRow {
            width: groupList.width // qmllint disable unqualified
            bigFiles: panel.bigFiles // qmllint disable unqualified
        }
    }

    Column {
        objectName: "emptyCategory"
        visible: !panel.duplicates && panel.bigFiles.shownFiles.count === 0
        anchors.top: divider.bottom
        anchors.topMargin: 40
        x: 40
        width: parent.width - 80
        spacing: 6
        Symbol { anchors.horizontalCenter: parent.horizontalCenter; name: "checkmark.circle"; size: Fonts.px(17); color: Colors.green }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: panel.bigFiles.category === "old"
                  ? Lang.pick("没有一年没打开、又大于 " + panel.bigFiles.minSizeMB + " MB 的文件", "No files over " + panel.bigFiles.minSizeMB + " MB unopened for a year")
                  : Lang.pick("这一类里没有大于 " + panel.bigFiles.minSizeMB + " MB 的文件", "No files over " + panel.bigFiles.minSizeMB + " MB in this category")
            font: Fonts.system(13)
            color: Colors.secondary
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Lang.pick("已检查：", "Checked: ") + panel.bigFiles.checkedFolders
            font: Fonts.scaledSystem10_5
            color: Colors.tertiary
        }
    }

    Text {
        textFormat: Text.PlainText
        objectName: "noDuplicates"
        visible: panel.duplicates && panel.bigFiles.groupCount === 0
        anchors.top: divider.bottom
        anchors.topMargin: 40
        anchors.horizontalCenter: parent.horizontalCenter
        text: Lang.pick("没有发现重复文件", "No duplicates found")
        font: Fonts.system(13)
        color: Colors.secondary
    }
}
