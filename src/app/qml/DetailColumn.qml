import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.App
import Vesk.Overview

// The detail column: the page ground, the page of the selected sidebar entry,
// the drop target with its highlight, and the toast over everything.
Item {
    id: detail
    required property MainWindowController controller
    property bool dropHover: false
    readonly property string page: Navigation.page
    readonly property string route: SectionRouter.rootViewOf(page)

    SpaceBackground {
        anchors.fill: parent
        stars: false
    }

    // The toolbar strip: the sidebar button, in the place of the title bar's
    // toolbar on a Mac.
    Item {
        id: toolbar
        width: parent.width
        height: 38
    }

    Loader {
        id: pageHost
        objectName: "pageHost"
        anchors.top: toolbar.bottom
        width: parent.width
        height: parent.height - toolbar.height
        sourceComponent: detail.route === "section" ? sectionPage
                       : detail.route === "toolbox" ? toolboxPage
                       : detail.page === "journal" ? journalPage
                       : detail.page === "dashboard" ? dashboardPage
                       : detail.route === "settings" ? settingsPage
                       : Pages.view(detail.page).length > 0 ? builtTopPage : topPage
        // Loaded components reach this file's ids through their context: a Loader
        // of Qt 6.4 cannot create bound components (ComponentBehavior: Bound), so
        // the linter's unqualified warning cannot be met here.
        // qmllint disable unqualified
        Component { id: sectionPage; SectionView { section: SectionRouter.section(detail.page) } }
        // The pages the window does not open on are loaded by address when
        // first shown, so the start does not compile them.
        Component { id: toolboxPage; Loader { source: Qt.resolvedUrl("ToolboxView.qml") } }
        Component { id: settingsPage; Loader { source: Qt.resolvedUrl("SettingsView.qml") } }
        Component { id: topPage; PlaceholderPage { page: detail.page } }
        // A top page its module builds (Ask Pemmo): its view, loaded by address.
        Component { id: builtTopPage; Loader { source: Pages.view(detail.page) } }
        Component { id: journalPage; Loader { source: Qt.resolvedUrl("pages/JournalPage.qml") } }
        Component {
            id: dashboardPage
            DashboardView {
                pageTitles: Pages.titles
                onOpenPage: name => Navigation.navigate(name)
            }
        }
        // qmllint enable unqualified
    }
    // Every page change brings a new page view, rising in from 8 pt below.
    // The page the window opens on is no change: it is there at once.
    onPageChanged: {
        const first = pageHost.item === null
        pageHost.active = false
        pageHost.active = true
        enter.stop()
        if (MotionPolicy.reduced || first) {
            pageHost.anchors.topMargin = 0
            pageHost.opacity = 1
            return
        }
        pageHost.anchors.topMargin = 8
        pageHost.opacity = 0
        enter.start()
    }
    ParallelAnimation {
        id: enter
        NumberAnimation { target: pageHost; property: "anchors.topMargin"; to: 0; duration: 280; easing.type: Easing.OutCubic }
        NumberAnimation { target: pageHost; property: "opacity"; to: 1; duration: 220; easing.type: Easing.OutQuad }
    }

    DropHighlight {
        anchors.fill: parent
        workbench: detail.controller.workbenchShowing
        visible: opacity > 0
        opacity: detail.dropHover && !detail.controller.uninstallerShowing ? 1 : 0
        Behavior on opacity { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 160 } }
    }
    // Under the page: a drop target of the page itself (the mascot on the
    // Overview, the uninstaller's well) takes what is dropped on it first.
    DropArea {
        anchors.fill: parent
        z: -1
        onEntered: drag => {
            detail.dropHover = drag.hasUrls
            drag.accepted = drag.hasUrls
        }
        onExited: detail.dropHover = false
        onDropped: drop => {
            detail.dropHover = false
            if (detail.controller.handleDrop(drop.urls))
                drop.acceptProposedAction()
        }
    }

    // The sidebar button of the toolbar.
    AbstractButton {
        id: sidebarToggle
        objectName: "sidebarToggle"
        parent: toolbar
        x: 12
        y: 8
        width: 30
        height: 26
        hoverEnabled: true
        focusPolicy: Qt.NoFocus
        readonly property bool compact: detail.controller.compact
        Accessible.name: compact ? Lang.pick("展开侧边栏", "Expand Sidebar") : Lang.pick("收起侧边栏", "Collapse Sidebar")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: compact ? Lang.pick("展开侧边栏", "Expand Sidebar") : Lang.pick("侧边栏只显示图标", "Show Icons Only")
        onClicked: detail.controller.toggleSidebar()
        background: Rectangle {
            radius: 7
            color: sidebarToggle.pressed ? Colors.alpha(Colors.base, 0.1) : sidebarToggle.hovered ? Colors.alpha(Colors.base, 0.06) : "transparent"
        }
        contentItem: Item {
            Symbol {
                anchors.centerIn: parent
                name: "sidebar.left"
                size: 14
                color: Colors.secondary
            }
        }
    }

    // The toast, 14 pt below the top edge (the root view takes it away after
    // its display time). While it fades out it keeps showing the last message.
    ToastView {
        id: toastView
        objectName: "toast"
        anchors.horizontalCenter: parent.horizontalCenter
        // In a narrow window the column is narrower than the toast would be:
        // it keeps to the column, its texts wrapping or cut short inside.
        width: Math.min(implicitWidth, parent.width)
        y: 14
        z: 3
        property var live: Messages.toast
        property var lastToast: null
        toast: live ? live : lastToast
        onLiveChanged: if (live) lastToast = live
        onUndo: recordID => Messages.undoClean(recordID)
        visible: opacity > 0
        opacity: Messages.toast ? 1 : 0
        Behavior on opacity { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }
    }
}
