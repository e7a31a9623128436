pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Apps
import Vesk.Design

// The uninstaller's list face: the drop zone, the error line, the list
// header with multi-select, sort and search, the hint about applications
// not opened for half a year, and one card per application. A drop anywhere
// on the face opens the first dropped item.
Item {
    id: idle
    property UninstallerModel model
    property bool active: true
    property bool hovering: false
    property bool picking: false
    property var picked: []
    objectName: "uninstallerIdle"

    onActiveChanged: if (active && model) model.loadApps(false)
    Component.onCompleted: if (active && model) model.loadApps(false)

    function setPicking(on) {
        picked = []
        picking = on
    }
    function togglePick(url) {
        const at = picked.indexOf(url)
        const next = picked.slice()
        if (at >= 0)
            next.splice(at, 1)
        else
            next.push(url)
        picked = next
    }
    function uninstallPicked() {
        const list = picked.slice()
        setPicking(false)
        model.startQueue(list)
    }

    DropArea {
        anchors.fill: parent
        keys: ["text/uri-list"]
        onEntered: drag => { idle.hovering = drag.hasUrls }
        onExited: idle.hovering = false
        onDropped: drop => {
            idle.hovering = false
            if (!drop.hasUrls || drop.urls.length === 0)
                return
            drop.accept()
            const path = Files.pathOf(drop.urls[0])
            if (path.length > 0)
                idle.model.open(path, false)
        }
    }

    Column {
        id: top
        width: parent.width
        spacing: 18

        Item {
            width: parent.width
            height: pageHeader.height + 28
            PageHeader {
                id: pageHeader
                x: 28
                y: 28
                width: parent.width - 56
                title: Lang.pick("卸载", "Uninstall")
                subtitle: Lang.pick("拖入 App，先检查关联文件，再选择卸载或重置", "Drop an app here to remove it with all its caches, preferences, containers and launch items")
            }
        }

        // The drop zone.
        Rectangle {
            objectName: "dropZone"
            x: 28
            width: parent.width - 56
            height: dropRow.height + 28
            radius: 18
            color: idle.hovering ? Colors.alpha(Colors.red, 0.08) : "transparent"
            border.width: 1.5
            border.color: idle.hovering ? Colors.red : Colors.tertiary
            Behavior on color { enabled: !MotionPolicy.reduced; ColorAnimation { duration: 350 } }
            Row {
                id: dropRow
                x: 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 14
                Item {
                    width: 40; height: 40
                    anchors.verticalCenter: parent.verticalCenter
                    scale: idle.hovering ? 1.15 : 1
                    Behavior on scale { enabled: !MotionPolicy.reduced; SpringAnimation { spring: 4; damping: 0.4 } }
                    Symbol { anchors.centerIn: parent; name: "app.dashed"; size: Fonts.px(30); color: Colors.secondary }
                    Rectangle {
                        x: parent.width - 12; y: parent.height - 12
                        width: Fonts.px(14) + 2; height: width; radius: width / 2
                        color: Colors.red
                        Symbol { anchors.centerIn: parent; name: "arrow.down.circle.fill"; size: Fonts.px(14); color: "white" }
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        text: idle.hovering ? Lang.pick("松手开始分析", "Release to analyze") : Lang.pick("拖入 App，检查关联文件", "Drop an app here to uninstall")
                        font: Fonts.brand(14, Font.Bold)
                        color: Colors.primary
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: Lang.pick("也可以拖到 Dock 上的Pemmo图标；右键下方的 App 可以「重置」", "Or drop it on Pemmo in the Dock. Right-click an app below to reset it.")
                        font: Fonts.scaledSystem10_5
                        color: Colors.secondary
                    }
                }
            }
        }

        // The error line. It names a file that came from outside (a drop, a
        // second launch, the file manager's menu): the name is shown as it
        // is, never read as markup, and a long one wraps inside the page.
        Row {
            id: errorLine
            objectName: "uninstallerError"
            x: 32
            width: parent.width - 64
            visible: idle.model && idle.model.error.length > 0
            spacing: 6
            FontMetrics { id: errorMetrics; font: Fonts.scaledSystem12 }
            // Beside the first line, however many the text takes.
            Symbol { id: errorSymbol; y: Math.max(0, (errorMetrics.height - height) / 2); name: "exclamationmark.triangle.fill"; size: 13; color: Colors.orange }
            Text {
                width: errorLine.width - errorSymbol.width - errorLine.spacing
                text: idle.model ? idle.model.error : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Colors.orange
                font: Fonts.scaledSystem12
            }
        }

        // The list header. Where the title and the controls do not fit on
        // one line (a narrow window, large text), the controls move under
        // the title instead of running over it.
        Item {
            id: listHeader
            objectName: "listHeader"
            readonly property bool stacked: sectionTitle.implicitWidth + 16 + controls.width > width
            x: 28
            width: parent.width - 56
            height: stacked ? sectionTitle.height + 10 + controls.height : Math.max(sectionTitle.height, controls.height)
            SectionTitle {
                id: sectionTitle
                y: listHeader.stacked ? 0 : (listHeader.height - height) / 2
                text: Lang.pick("已安装的应用（%1）", "Installed Apps (%1)").arg(idle.model ? idle.model.appCount : 0)
            }
            Row {
                id: controls
                objectName: "listControls"
                anchors.right: parent.right
                y: listHeader.stacked ? sectionTitle.height + 10 : (listHeader.height - height) / 2
                spacing: 8
                VeskButton {
                    objectName: "selectButton"
                    anchors.verticalCenter: parent.verticalCenter
                    text: idle.picking ? Lang.pick("取消多选", "Cancel") : Lang.pick("多选", "Select")
                    onClicked: idle.setPicking(!idle.picking)
                }
                Row {
                    id: sortPicker
                    objectName: "sortPicker"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 240
                    // One stop of Tab, as a Mac's segmented control: the ring
                    // goes round the current order, Left and Right pick the
                    // one beside it.
                    activeFocusOnTab: true
                    Keys.onLeftPressed: if (idle.model && idle.model.sort > 0) idle.model.sort -= 1
                    Keys.onRightPressed: if (idle.model && idle.model.sort < sortSegments.count - 1) idle.model.sort += 1
                    Accessible.role: Accessible.Grouping
                    Accessible.name: Lang.pick("排序", "Sort")
                    Repeater {
                        id: sortSegments
                        model: idle.model ? idle.model.sortTitles() : []
                        delegate: Rectangle {
                            id: segment
                            required property int index
                            required property string modelData
                            readonly property bool current: idle.model && idle.model.sort === index
                            width: 80; height: 26; radius: 7
                            color: current ? Theme.palette.accent : Colors.alpha(Colors.base, 0.06)
                            Text {
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                text: segment.modelData
                                font: Fonts.scaledSystem12
                                color: segment.current ? Theme.palette.onAccent : Colors.primary
                            }
                            MouseArea { anchors.fill: parent; onClicked: idle.model.sort = segment.index }
                            FocusRing {
                                shown: sortPicker.activeFocus && segment.current
                                shapeRadius: segment.radius
                            }
                            Accessible.role: Accessible.RadioButton
                            Accessible.name: segment.modelData
                            Accessible.checked: segment.current
                        }
                    }
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 200; height: searchField.implicitHeight + 14; radius: height / 2
                    color: Colors.alpha(Colors.base, 0.06)
                    SearchField {
                        id: searchField
                        objectName: "searchField"
                        x: 12; width: parent.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        font: Fonts.scaledSystem12
                        clip: true
                        // A search field of the page: Tab reaches it, and a
                        // screen reader names it as it shows its hint.
                        activeFocusOnTab: true
                        Accessible.name: Lang.pick("搜索应用", "Search apps")
                        placeholderText: Lang.pick("搜索应用", "Search apps")
                        text: idle.model ? idle.model.search : ""
                        onTextEdited: idle.model.search = text
                    }
                }
            }
        }

        // Applications not opened for half a year, under Least Used.
        Item {
            objectName: "unopenedHint"
            readonly property bool shown: !!idle.model && !idle.picking && idle.model.sort === 2 && idle.model.unopenedCount >= 2
            x: 28
            width: parent.width - 56
            height: hintRow.height
            visible: shown
            Row {
                id: hintRow
                spacing: 6
                Symbol { anchors.verticalCenter: parent.verticalCenter; name: "lightbulb"; size: Fonts.px(12); color: Colors.secondary }
                Text {
                    textFormat: Text.PlainText
                    text: Lang.pick("有 %1 个 App 半年多没打开过，可以点「多选」一起卸掉", "%1 apps haven't been opened in 6+ months — use Select to remove several").arg(idle.model ? idle.model.unopenedCount : 0)
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                }
            }
        }
    }

    Spinner {
        anchors.centerIn: list
        visible: idle.model && idle.model.loadingApps && idle.model.appCount === 0
    }

    ListView {
        id: list
        objectName: "appList"
        anchors.top: top.bottom
        anchors.topMargin: 14
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // Room above the first card for its focus ring.
        topMargin: 4
        leftMargin: 28
        rightMargin: 28
        bottomMargin: idle.picking ? 92 : 28
        clip: true
        spacing: 6
        visible: !(idle.model && idle.model.loadingApps && idle.model.appCount === 0)
        model: idle.model ? idle.model.visibleApps : []
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        // Tab reaches the list; Up and Down move through the applications,
        // and Space or Return does what a click on the current one does
        // (ticks it while selecting several, opens it otherwise).
        activeFocusOnTab: true
        keyNavigationEnabled: true
        Keys.onSpacePressed: list.activateCurrent()
        Keys.onReturnPressed: list.activateCurrent()
        Keys.onEnterPressed: list.activateCurrent()
        function activateCurrent() {
            const card = list.currentItem as AppCard
            if (card)
                card.clicked()
        }
        delegate: AppCard {
            required property var modelData
            required property int index
            width: list.width - 56
            keyboardCurrent: list.activeFocus && index === list.currentIndex
            app: modelData
            picking: idle.picking
            picked: idle.picked.indexOf(modelData.url) >= 0
            onClicked: idle.picking ? idle.togglePick(modelData.url) : idle.model.open(modelData.url, false)
            onUninstall: idle.model.open(modelData.url, false)
            onReset: idle.model.open(modelData.url, true)
            onReveal: idle.model.reveal(modelData.url)
        }
    }

    ActionBar {
        objectName: "pickBar"
        visible: idle.picking
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        info: idle.picked.length > 0
              ? Lang.pick("已选 %1 个 App，一个一个核对后卸载", "%1 selected — reviewed one at a time").arg(idle.picked.length)
              : Lang.pick("点 App 勾选，每个都会先让你核对再删", "Tap apps to select; each one is reviewed before removal")
        buttonTitle: Lang.pick("卸载所选", "Uninstall Selected")
        symbol: "trash.fill"
        tint: Colors.red
        disabled: idle.picked.length === 0
        onAction: idle.uninstallPicked()
    }
}
