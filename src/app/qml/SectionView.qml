import QtQuick
import Vesk.Design
import Vesk.App

// One section (clean, apps, space or system): its sub-tabs over the current
// child page. A tab change slides the new page in from the side of the
// chosen tab.
Item {
    id: view
    property string section
    property bool forward: true
    objectName: "section_" + section

    // Each binding below reads `revision` in its condition so that it runs
    // again when the router's state changes (a comma expression's discarded
    // first operand is not tracked as a dependency).
    readonly property string child: SectionRouter.revision >= 0 ? SectionRouter.current(section) : ""
    readonly property bool tabsHidden: SectionRouter.revision >= 0 && SectionRouter.tabsHidden(section)

    SubTabs {
        id: tabs
        visible: !view.tabsHidden
        y: 16
        width: parent.width
        height: visible ? implicitHeight : 0
        tabs: SectionRouter.revision + Pages.revision >= 0 ? SectionRouter.tabs(view.section).map(page => ({
            id: page, title: Pages.title(page), symbol: Pages.symbol(page), unreadCount: Pages.unreadCount(page)
        })) : []
        selection: view.child
        onPicked: page => view.forward = SectionRouter.select(view.section, page)
    }

    Item {
        id: area
        anchors.top: tabs.visible ? tabs.bottom : parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true

        PageView {
            id: current
            width: area.width
            height: area.height
            page: view.child
            allowPairs: true
            onPageChanged: {
                slide.stop()
                if (MotionPolicy.reduced) {
                    x = 0
                    opacity = 1
                    return
                }
                x = view.forward ? 20 : -20
                opacity = 0
                slide.start()
            }
            ParallelAnimation {
                id: slide
                NumberAnimation { target: current; property: "x"; to: 0; duration: 280; easing.type: Easing.OutCubic }
                NumberAnimation { target: current; property: "opacity"; to: 1; duration: 200; easing.type: Easing.OutQuad }
            }
        }
    }
}
