import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Storage

// One attached drive: its kind, name, fill and capacity, the three actions,
// and below, while its eject is held up, the lookup line or the box of what
// is using it.
Column {
    id: row
    property var drive
    property ExternalDrives drives
    property DiskMapModel map

    readonly property bool ejecting: drives !== null && drives.ejecting.indexOf(drive.url) >= 0
    readonly property bool checking: drives !== null && drives.checking.indexOf(drive.url) >= 0
    readonly property var blockerList: drives === null ? undefined : drives.blockers[drive.url]
    readonly property color fillColor: drive.usedFraction >= 0.9 ? Colors.red
                                     : drive.usedFraction >= 0.7 ? Colors.orange : Theme.palette.accent
    objectName: "externalDrive_" + drive.name
    spacing: 6

    Item {
        width: parent.width
        height: Math.max(texts.implicitHeight, buttons.implicitHeight)

        Symbol {
            id: kindSymbol
            width: 26
            anchors.verticalCenter: parent.verticalCenter
            name: row.drive.symbol
            size: 18
            color: Theme.palette.accent
        }
        Column {
            id: texts
            x: 38
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(parent.width - x - buttons.width - 12, 0)
            spacing: 4
            Row {
                spacing: 6
                width: parent.width
                Text {
                    id: nameText
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - kindText.implicitWidth - 6)
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    text: row.drive.name
                    font: Fonts.system(12.5, Font.DemiBold)
                    color: Colors.primary
                }
                Text {
                    id: kindText
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.drive.kindTitle + (row.drive.readOnly ? Lang.pick(" · 只读", " · Read-only") : "")
                    font: Fonts.system(11)
                    color: Colors.secondary
                }
            }
            Rectangle {
                objectName: "driveBar"
                width: Math.min(260, parent.width)
                height: 5
                radius: 2.5
                color: Colors.alpha(Colors.primary, 0.08)
                Rectangle {
                    width: parent.width * Math.min(Math.max(row.drive.usedFraction, 0), 1)
                    height: parent.height
                    radius: parent.radius
                    color: row.fillColor
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "driveCapacity"
                text: Lang.pick("已用 %1 / 共 %2 · 可用 %3", "%1 of %2 used · %3 free")
                        .arg(Lang.formatBytes(row.drive.used)).arg(Lang.formatBytes(row.drive.total)).arg(Lang.formatBytes(row.drive.free))
                font: Fonts.digits(10)
                color: Colors.secondary
            }
        }
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            VeskButton {
                objectName: "driveExplore"
                text: Lang.pick("查看占用", "Explore")
                ToolTip.visible: hovered
                ToolTip.text: Lang.pick("在下方的空间地图里查看这块磁盘（只在你点击时才计算）", "Map this drive below (only when you click)")
                onClicked: row.map.openRoot(row.drive.url)
            }
            VeskButton {
                objectName: "driveFinder"
                symbol: "folder"
                ToolTip.visible: hovered
                ToolTip.text: Lang.pick("在访达中打开", "Open in Finder")
                Accessible.name: ToolTip.text
                onClicked: row.drives.openInFinder(row.drive.url)
            }
            VeskButton {
                objectName: "driveEject"
                visible: row.drive.ejectable
                symbol: "eject.fill"
                busy: row.ejecting
                enabled: !row.ejecting
                ToolTip.visible: hovered
                ToolTip.text: Lang.pick("安全推出", "Eject")
                Accessible.name: ToolTip.text
                onClicked: row.drives.startEject(row.drive.url)
            }
        }
    }

    Row {
        objectName: "driveChecking"
        x: 38
        visible: row.checking
        spacing: 6
        Spinner {
            anchors.verticalCenter: parent.verticalCenter
            size: 11
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.pick("正在查是谁在用它…", "Checking what's using it…")
            font: Fonts.system(11)
            color: Colors.secondary
        }
    }

    DriveBlockersBox {
        x: 38
        width: parent.width - 38
        visible: !row.checking && row.blockerList !== undefined
        drive: row.drive
        drives: row.drives
        list: row.blockerList === undefined ? [] : row.blockerList
    }
}
