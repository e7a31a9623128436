import QtQuick
import Vesk.Design
import Vesk.Notch

// Below the header: the hover preview while previewing, otherwise the current
// page, which slides in from the side the tab change points to.
Item {
    id: pages

    property NotchState notch: null
    property bool classic: false
    property var monitor: null

    signal expandRequested

    readonly property bool previewing: !classic && notch !== null && notch.preview
    readonly property string page: notch ? notch.page : "home"

    Column {
        objectName: "notchPreview"
        visible: pages.previewing
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12

        NotchPreviewTrack {
            objectName: "notchPreviewTrack"
            visible: NotchMedia.hasTrack
            width: Math.min(pages.width, 420)
        }
        Item {
            objectName: "notchOpenControlCenter"
            anchors.horizontalCenter: parent.horizontalCenter
            width: openRow.implicitWidth
            height: 28
            Accessible.role: Accessible.Button
            Accessible.name: openText.text
            Row {
                id: openRow
                anchors.centerIn: parent
                spacing: 5
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "square.grid.2x2"
                    size: 11
                    color: Theme.notchAccent
                }
                Text {
                    id: openText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("打开控制中心", "Open Control Center")
                    font.pointSize: 11
                    font.weight: Font.Medium
                    color: Theme.notchAccent
                }
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.down"
                    size: 11
                    color: Theme.notchAccent
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: pages.expandRequested()
            }
        }
    }

    Item {
        id: area
        objectName: "notchPageArea"
        visible: !pages.previewing
        anchors.fill: parent
        clip: true

        Loader {
            id: current
            objectName: "notchPage_" + pages.page
            width: area.width
            height: area.height
            // Re-created per page; the home and tools pages are empty so far.
            sourceComponent: pages.page === "shelf" ? shelfPage
                           : pages.page === "system" || pages.classic ? systemPage
                           : pages.page === "music" ? musicPage : emptyPage

            property real slide: 0
            x: slide
            onLoaded: {
                if (MotionPolicy.reduced)
                    return;
                slide = pages.notch && pages.notch.forward ? 28 : -28;
                slideIn.restart();
            }
            NumberAnimation {
                id: slideIn
                target: current
                property: "slide"
                to: 0
                duration: 280
                easing.type: Easing.OutCubic
            }
        }
    }

    Component {
        id: emptyPage
        Item {}
    }
    // Qt 6.4 has no bound components, so the page reaches this view by id.
    // qmllint disable unqualified
    Component {
        id: shelfPage
        FileShelfView {
            showsBack: pages.classic
            onBack: {
                pages.notch.page = pages.classic ? "system" : "home";
                if (pages.classic)
                    pages.notch.preview = false;
            }
        }
    }
    Component {
        id: musicPage
        NotchMusic {}
    }
    Component {
        id: systemPage
        NotchSystemPage {
            monitor: pages.monitor
            classic: pages.classic
        }
    }
    // qmllint enable unqualified

    onPageChanged: {
        current.active = false;
        current.active = true;
    }
}
