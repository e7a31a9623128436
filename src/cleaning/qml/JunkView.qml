import QtQuick
import QtQuick.Controls
import Vesk.Cleaning
import Vesk.Design

// The junk page: start, scanning or the result list with its four sections,
// the action bar pinned under it and the review sheet over it.
//
// The delegates and the review sheet's component reach this file's ids
// through their context, each such line with `qmllint disable unqualified`:
// the linter wants ComponentBehavior: Bound for that, but a Qt 6.4 Loader
// cannot create bound components (the review sheet's Loader).
Item {
    id: view
    property JunkModel junk
    readonly property alias page: page
    objectName: "page_junk"

    JunkPage { id: page; junk: view.junk }

    PageHeader {
        id: header
        x: ContentColumn.left(view.width); y: 28
        width: ContentColumn.width(view.width)
        title: Lang.pick("缓存与临时文件", "Caches & Temporary Files")
        subtitle: page.subtitle
        VeskButton {
            objectName: "rescanButton"
            visible: page.rescanVisible
            enabled: !page.busy
            text: Lang.pick("重新扫描", "Rescan")
            symbol: "arrow.clockwise"
            onClicked: page.startScan()
        }
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.topMargin: 28
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        StartView {
            objectName: "junkStart"
            visible: page.state === JunkPage.Start
            anchors.fill: parent
            symbol: "sparkles"
            color: Theme.palette.accent
            title: Lang.pick("扫描缓存与临时文件", "Scan Caches & Temporary Files")
            detail: Lang.pick("检查缓存、日志、崩溃报告、浏览器与开发工具缓存，以及已删除 App 的残留文件", "Checks caches, logs, crash reports, browser & developer caches, and files left by deleted apps")
            button: Lang.pick("开始扫描", "Start Scan")
            onAction: page.startScan()
        }

        Item {
            objectName: "junkScanning"
            visible: page.state === JunkPage.Scanning
            anchors.fill: parent
            ScanningView {
                id: scanningView
                anchors.fill: parent
                anchors.bottomMargin: 40
                title: Lang.pick("正在扫描缓存与临时文件…", "Scanning caches & temporary files…")
                detail: page.progressLabel
                color: Theme.palette.highlight
            }
            // The scan's progress: a slim bar in the highlight colour.
            Rectangle {
                objectName: "scanProgress"
                anchors.horizontalCenter: parent.horizontalCenter
                y: (parent.height - 40) / 2 + 112
                width: Math.min(360, parent.width - 56)
                height: 6
                radius: 3
                color: Colors.alpha(Theme.palette.highlight, 0.18)
                Accessible.role: Accessible.ProgressBar
                Accessible.name: Lang.pick("扫描进度", "Scan progress")
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, page.progress))
                    height: parent.height
                    radius: parent.radius
                    color: Theme.palette.highlight
                    Behavior on width {
                        enabled: !MotionPolicy.reduced
                        NumberAnimation { duration: 200; easing.type: Easing.OutQuad }
                    }
                }
            }
        }

        // Result
        Flickable {
            id: flick
            objectName: "junkResults"
            visible: page.state === JunkPage.Result
            anchors.fill: parent
            anchors.bottomMargin: actionBar.height
            contentHeight: list.implicitHeight + 20
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: list
                x: ContentColumn.left(flick.width)
                width: ContentColumn.width(flick.width)
                spacing: 12

                CleanupStatusCard { width: list.width; status: page.status; page: page }
                JunkFilterBar { width: list.width; page: page }

                JunkSectionHeader {
                    width: list.width
                    visible: page.routine.count > 0
                    title: Lang.pick("建议处理", "Recommended")
                    symbol: "sparkles"
                    detail: page.routineDetail
                    subtitle: Lang.pick("可重建的缓存和临时文件，默认移入废纸篓", "Rebuildable caches and temp files, moved to the Trash by default")
                }
                Repeater {
                    model: page.routine
                    delegate: JunkCategoryCard { width: list.width; page: view.page } // qmllint disable unqualified
                }

                JunkSectionHeader {
                    objectName: "anchor_review"
                    width: list.width
                    visible: page.reviewCategories.count > 0
                    title: Lang.pick("需逐项确认", "Needs Review")
                    symbol: "checklist"
                    detail: page.reviewDetail
                    subtitle: Lang.pick("删了要重新下载或安装，或无法撤销；只能一项项勾选", "Need re-downloading, reinstalling or can't be undone — choose item by item")
                }
                Repeater {
                    model: page.reviewCategories
                    delegate: JunkCategoryCard { width: list.width; page: view.page } // qmllint disable unqualified
                }

                JunkSectionHeader {
                    objectName: "anchor_blocked"
                    width: list.width
                    visible: page.blocked.count > 0
                    title: Lang.pick("当前无法处理", "Can't Process Now")
                    symbol: "hand.raised"
                    detail: page.blockedDetail
                    subtitle: Lang.pick("应用正在运行，或目录里有需要单独确认的内容", "An app is running, or the folder contains items needing separate review")
                }
                GlassCard {
                    width: list.width
                    visible: page.blocked.count > 0
                    padding: 12
                    radius: 16
                    Column {
                        width: parent.width
                        Repeater {
                            model: page.blocked
                            delegate: Column {
                                id: blockedItem
                                required property int index
                                required property var model
                                width: parent ? parent.width : 0
                                Rectangle { visible: blockedItem.index > 0; width: parent.width; height: 1; color: Colors.alpha(Colors.primary, 0.08) }
                                Item {
                                    width: parent.width
                                    height: blockedRow.implicitHeight + 10
                                    Accessible.role: Accessible.ListItem
                                    Accessible.name: blockedItem.model.name + ", " + blockedItem.model.reason
                                    Row {
                                        id: blockedRow
                                        y: 5
                                        width: parent.width
                                        spacing: 10
                                        FileIconImage {
                                            id: blockedIcon
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: 24; height: 24
                                            path: blockedItem.model.url
                                            Symbol { anchors.centerIn: parent; visible: blockedIcon.empty; name: blockedIcon.folder ? "folder.fill" : "doc.fill"; size: 18; color: Colors.tertiary }
                                        }
                                        Column {
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: parent.width - 24 - blockedTrailing.width - 2 * parent.spacing - 8
                                            spacing: 2
                                            Text { textFormat: Text.PlainText; width: parent.width; text: blockedItem.model.name; font: Fonts.system(13); color: Colors.primary; elide: Text.ElideRight; maximumLineCount: 1 }
                                            Text { textFormat: Text.PlainText; width: parent.width; text: blockedItem.model.reason; font: Fonts.scaledSystem10_5; color: Colors.orange; wrapMode: Text.Wrap }
                                            Text { textFormat: Text.PlainText; width: parent.width; text: blockedItem.model.path; font: Fonts.scaledSystem10_5; color: Colors.secondary; elide: Text.ElideMiddle; maximumLineCount: 1 }
                                        }
                                    }
                                    Row {
                                        id: blockedTrailing
                                        anchors.right: parent.right
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: 10
                                        Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: blockedItem.model.sizeText; font: Fonts.digits(12); color: Colors.secondary }
                                        JunkLink {
                                            anchors.verticalCenter: parent.verticalCenter
                                            visible: blockedItem.model.selected
                                            text: blockedItem.model.deselectText
                                            font: Fonts.scaledSystem10_5
                                            onClicked: page.setItemSelected(blockedItem.model.categoryIndex, blockedItem.model.itemIndex, false) // qmllint disable unqualified
                                        }
                                        RevealButton { anchors.verticalCenter: parent.verticalCenter; url: blockedItem.model.fileUrl }
                                    }
                                }
                            }
                        }
                        Text { textFormat: Text.PlainText; visible: page.blocked.moreText.length > 0; topPadding: 6; text: page.blocked.moreText; font: Fonts.system(11); color: Colors.secondary }
                    }
                }

                JunkSectionHeader {
                    objectName: "anchor_unchecked"
                    width: list.width
                    visible: page.unchecked.count > 0
                    title: Lang.pick("未检查", "Not Checked")
                    symbol: "exclamationmark.triangle"
                    detail: page.uncheckedDetail
                    subtitle: Lang.pick("这些位置没能读取，不代表没有可清理的内容", "These couldn't be read — that doesn't mean they're clean")
                }
                Repeater {
                    model: page.unchecked
                    delegate: GlassCard {
                        id: uncheckedCard
                        required property var model
                        property bool expanded: false
                        width: list.width // qmllint disable unqualified
                        padding: 14
                        radius: 16
                        Column {
                            width: parent.width
                            spacing: 8
                            Row {
                                width: parent.width
                                spacing: 10
                                IconBadge { symbol: uncheckedCard.model.symbol; color: uncheckedCard.model.tint; size: 28 }
                                Column {
                                    width: parent.width - 260
                                    spacing: 1
                                    Text { textFormat: Text.PlainText; text: uncheckedCard.model.title; font: Fonts.system(12, Font.DemiBold); color: Colors.primary }
                                    Text { textFormat: Text.PlainText; text: uncheckedCard.model.detail; font: Fonts.system(10.5); color: Colors.secondary }
                                }
                                VeskButton {
                                    visible: uncheckedCard.model.needsFDA
                                    text: Lang.pick("去授权", "Grant Access")
                                    ToolTip.text: Lang.pick("需要「完全磁盘访问权限」才能检查这些位置", "Needs Full Disk Access to check these places")
                                    onClicked: page.openFullDiskAccess() // qmllint disable unqualified
                                }
                                JunkLink {
                                    visible: uncheckedCard.model.hasPaths
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: uncheckedCard.expanded ? Lang.pick("收起", "Hide") : Lang.pick("查看位置", "Show Locations")
                                    onClicked: uncheckedCard.expanded = !uncheckedCard.expanded
                                }
                            }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "accessNote"
                                visible: uncheckedCard.model.needsFDA && text.length > 0
                                width: parent.width
                                text: page.accessNote // qmllint disable unqualified
                                font: Fonts.system(10.5)
                                color: Colors.secondary
                                wrapMode: Text.Wrap
                            }
                            Repeater {
                                model: uncheckedCard.expanded ? uncheckedCard.model.paths : []
                                delegate: Column {
                                    id: uncheckedPath
                                    required property string modelData
                                    required property int index
                                    spacing: 1
                                    TextEdit { text: uncheckedPath.modelData; readOnly: true; selectByMouse: true; font: Fonts.system(10.5); color: Colors.primary }
                                    Text { textFormat: Text.PlainText; text: uncheckedCard.model.reasons[uncheckedPath.index]; font: Fonts.system(10); color: Colors.secondary } // qmllint disable unqualified
                                }
                            }
                        }
                    }
                }

                Row {
                    visible: page.nothingFound.length > 0
                    topPadding: 2
                    spacing: 6
                    Symbol { name: "checkmark.circle"; size: 11; color: Colors.secondary }
                    Text { textFormat: Text.PlainText; width: list.width - 30; text: page.nothingFound; font: Fonts.system(11); color: Colors.secondary; wrapMode: Text.Wrap }
                }
                Text {
                    textFormat: Text.PlainText
                    visible: page.noMatch
                    width: list.width
                    topPadding: 24; bottomPadding: 24
                    horizontalAlignment: Text.AlignHCenter
                    text: Lang.pick("没有符合筛选条件的项目", "No items match the filter")
                    font: Fonts.system(13)
                    color: Colors.secondary
                }
            }
        }
        // Rows scrolled up do not end in a sliced line under the header:
        // they fade out into the page ground over the list's top edge.
        Rectangle {
            visible: flick.visible && !flick.atYBeginning
            anchors.top: flick.top
            x: flick.x
            width: flick.width - 12
            height: 22
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.palette.background }
                GradientStop { position: 1; color: Colors.alpha(Theme.palette.background, 0) }
            }
            Rectangle { width: parent.width; height: 1; color: Colors.alpha(Colors.base, 0.08) }
        }

        JunkActionBar {
            id: actionBar
            visible: page.state === JunkPage.Result
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            page: page
        }
    }

    // The review sheet lives while the page holds a review session.
    Loader {
        anchors.fill: parent
        active: page.review !== null
        sourceComponent: Item { JunkReviewSheet { review: page.review } } // qmllint disable unqualified
    }

    function findAnchor(item, name) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.objectName === name)
                return child
        }
        return null
    }

    function scrollToAnchor(anchor) {
        const target = view.findAnchor(list, "anchor_" + anchor) || view.findAnchor(list, "card_" + anchor)
        if (target)
            flick.contentY = Math.max(0, Math.min(target.y, flick.contentHeight - flick.height))
    }

    // A page opened to show a section (Home's "for you to pick from") is
    // asked to scroll before its list has been laid out, when every card
    // still sits at the top: the scroll is done again once the window has
    // laid the page out for its next frame.
    property string pendingAnchor: ""
    Connections {
        target: view.Window.window
        enabled: view.pendingAnchor.length > 0
        function onAfterAnimating() {
            const anchor = view.pendingAnchor
            view.pendingAnchor = ""
            view.scrollToAnchor(anchor)
        }
    }

    Connections {
        target: page
        function onScrollRequested(anchor) {
            view.scrollToAnchor(anchor)
            view.pendingAnchor = anchor
            if (view.Window.window)
                view.Window.window.update()
        }
        function onFocusTargetChanged() {
            if (page.focusTarget.length === 0)
                return
            const card = view.findAnchor(list, "card_" + page.focusTarget)
            if (card) {
                card.takeFocus()
                page.focusTarget = ""
            }
        }
    }
}
