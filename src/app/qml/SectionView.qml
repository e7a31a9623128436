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

    readonly property string child: route.child
    readonly property bool tabsHidden: route.tabsHidden

    SectionState {
        id: route
        section: view.section
    }

    SubTabs {
        id: tabs
        visible: !view.tabsHidden
        y: 16
        width: parent.width
        height: visible ? implicitHeight : 0
        tabs: route.tabs
        selection: view.child
        onPicked: page => view.forward = route.select(page)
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
