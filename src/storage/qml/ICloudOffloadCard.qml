import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Storage

// iCloud Drive files that are downloaded but unused for 30 days: the user
// checks, searches, ticks and confirms, and the chosen files drop their local
// copies while they stay in iCloud. The state is the shared offload model's;
// the card keeps whether the list is open, the search and the confirmation.
// It takes no room on a Mac without an iCloud Drive folder.
GlassCard {
    id: card
    property bool expanded: true
    property alias query: search.text
    property bool confirmOffload: false
    // How tall the file list grows before it scrolls.
    property real listMaxHeight: 300

    readonly property bool available: ICloudOffloadModel.driveExists()
    readonly property bool busy: ICloudOffloadModel.working
    readonly property bool showResults: ICloudOffloadModel.scannedOnce && !ICloudOffloadModel.scanning

    objectName: "iCloudOffloadCard"
    visible: available
    height: available ? implicitHeight : 0
    padding: 14
    radius: 16

    onConfirmOffloadChanged: confirmOffload ? dialog.open() : dialog.close()
    Component.onCompleted: {
        if (confirmOffload)
            dialog.open()
    }

    Column {
        width: parent.width
        spacing: 10

        // Header: title, and Check (a spinner while checking).
        Item {
            width: parent.width
            height: Math.max(title.implicitHeight, checkButton.implicitHeight)
            Row {
                id: title
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Symbol { anchors.verticalCenter: parent.verticalCenter; name: "icloud.and.arrow.up"; size: 15; color: Theme.palette.accent }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("iCloud 云盘：移回云端", "iCloud Drive: Keep in the Cloud")
                    font: Fonts.scaledSystem13Bold
                    color: Colors.primary
                }
            }
            Spinner {
                objectName: "iCloudChecking"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: ICloudOffloadModel.scanning
                size: 14
            }
            VeskButton {
                id: checkButton
                objectName: "iCloudCheck"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: !ICloudOffloadModel.scanning
                enabled: !card.busy
                text: ICloudOffloadModel.scannedOnce ? Lang.pick("重新查看", "Check Again") : Lang.pick("查看", "Check")
                onClicked: ICloudOffloadModel.startScan()
            }
        }

        Text {
            textFormat: Text.PlainText
            width: parent.width
            wrapMode: Text.Wrap
            font: Fonts.scaledSystem11
            color: Colors.secondary
            text: Lang.pick("已经下载到本机、" + ICloudOffloadModel.unusedDays + " 天没打开、超过 " + Lang.formatBytes(ICloudOffloadModel.minimumBytes)
                            + " 的文件，可以只删本机副本。文件还在 iCloud，访达里照样看得到，双击就会重新下载。",
                            "Large files downloaded to this Mac and unopened for " + ICloudOffloadModel.unusedDays
                            + " days can drop their local copy. They stay in iCloud and in Finder — open one to download it again.")
        }

        Row {
            objectName: "iCloudResult"
            width: parent.width
            spacing: 6
            visible: ICloudOffloadModel.result.length > 0
            Symbol { id: doneMark; name: "checkmark.circle.fill"; size: 13; color: Colors.green }
            Text {
                textFormat: Text.PlainText
                width: parent.width - doneMark.width - parent.spacing
                wrapMode: Text.Wrap
                text: ICloudOffloadModel.result
                font: Fonts.scaledSystem12
                color: Colors.green
            }
        }

        Text {
            textFormat: Text.PlainText
            objectName: "iCloudNothing"
            visible: card.showResults && ICloudOffloadModel.fileCount === 0
            text: Lang.pick("没有找到可以移回云端的文件。", "Nothing to move back right now.")
            font: Fonts.scaledSystem12
            color: Colors.primary
        }

        // Summary: how many and how much, the list's toggle and the offload.
        Item {
            objectName: "iCloudSummary"
            visible: card.showResults && ICloudOffloadModel.fileCount > 0
            width: parent.width
            height: offloadButton.implicitHeight
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Text {
                    textFormat: Text.PlainText
                    objectName: "iCloudTotal"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.counted(ICloudOffloadModel.fileCount, "%1 个文件，共 %2", "%1 file, %2", "%1 files, %2")
                              .arg(Lang.formatBytes(ICloudOffloadModel.totalBytes))
                    font: Fonts.digits(12, Font.DemiBold)
                    color: Colors.primary
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "iCloudToggle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.expanded ? Lang.pick("收起", "Hide") : Lang.pick("看看是哪些", "Show Files")
                    font: Fonts.scaledSystem12
                    color: Theme.palette.accent
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: card.expanded = !card.expanded
                    }
                }
            }
            VeskButton {
                id: offloadButton
                objectName: "iCloudOffload"
                anchors.right: parent.right
                prominent: true
                busy: card.busy
                enabled: !card.busy && ICloudOffloadModel.selectedCount > 0
                text: card.busy ? "" : Lang.pick("移回云端（预计 " + Lang.formatBytes(ICloudOffloadModel.selectedBytes) + "）",
                                                 "Keep in Cloud (est. " + Lang.formatBytes(ICloudOffloadModel.selectedBytes) + ")")
                onClicked: card.confirmOffload = true
            }
        }

        // Search over the display paths.
        Rectangle {
            visible: card.showResults && ICloudOffloadModel.fileCount > 0 && card.expanded
            width: parent.width
            height: Math.ceil(searchMetrics.height) + 12
            radius: 7
            color: Colors.alpha(Colors.primary, 0.05)
            border.width: 1
            border.color: Colors.alpha(Colors.base, 0.12)
            FontMetrics { id: searchMetrics; font: search.font }
            SearchField {
                id: search
                objectName: "iCloudSearch"
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                font: Fonts.scaledSystem12
                placeholderText: Lang.pick("搜索文件或路径", "Search files or paths")
                onTextChanged: ICloudOffloadModel.list.query = text
                Component.onCompleted: ICloudOffloadModel.list.query = text
            }
        }

        // Selection: the search results, none, and the count.
        Row {
            objectName: "iCloudSelection"
            visible: card.showResults && ICloudOffloadModel.fileCount > 0 && card.expanded
            enabled: !card.busy
            spacing: 14
            Text {
                textFormat: Text.PlainText
                objectName: "iCloudSelectResults"
                text: Lang.pick("全选搜索结果", "Select Results")
                font: Fonts.scaledSystem12
                color: parent.enabled ? Theme.palette.accent : Colors.tertiary
                MouseArea { anchors.fill: parent; onClicked: ICloudOffloadModel.selectResults(card.query) }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "iCloudDeselectAll"
                text: Lang.pick("全部取消", "Deselect All")
                font: Fonts.scaledSystem12
                color: parent.enabled ? Theme.palette.accent : Colors.tertiary
                MouseArea { anchors.fill: parent; onClicked: ICloudOffloadModel.deselectAll() }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "iCloudCount"
                text: Lang.pick("已选 " + ICloudOffloadModel.selectedCount + " / " + ICloudOffloadModel.fileCount + " 项",
                                ICloudOffloadModel.selectedCount + " / " + ICloudOffloadModel.fileCount + " selected")
                font: Fonts.scaledSystem11
                color: Colors.secondary
            }
        }

        ListView {
            id: files
            objectName: "iCloudFiles"
            visible: card.showResults && ICloudOffloadModel.fileCount > 0 && card.expanded
            enabled: !card.busy
            width: parent.width
            height: Math.min(contentHeight, card.listMaxHeight)
            clip: true
            spacing: 4
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: files.contentHeight > files.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
            model: ICloudOffloadModel.list
            delegate: CloudFileRow {}
        }
    }

    PemmoDialog {
        id: dialog
        objectName: "iCloudConfirm"
        symbol: "icloud.and.arrow.up"
        tone: "caution"
        title: Lang.pick("移回所选文件？", "Keep selected files in iCloud?")
        confirmTitle: Lang.pick("确认移回云端", "Confirm")
        message: Lang.counted(ICloudOffloadModel.selectedCount,
                              "已选 %1 个文件，预计 %2。执行前会重新检查上传、冲突和最近使用状态；系统实际释放量可能延迟。",
                              "%1 file, estimated %2. Upload, conflict and recent-use status are checked again. Actual space recovery may be delayed.",
                              "%1 files, estimated %2. Upload, conflict and recent-use status are checked again. Actual space recovery may be delayed.")
                     .arg(Lang.formatBytes(ICloudOffloadModel.selectedBytes))
        onCancel: card.confirmOffload = false
        onConfirm: {
            card.confirmOffload = false
            ICloudOffloadModel.startOffload()
        }
    }
}
