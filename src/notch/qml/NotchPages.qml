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
    property var focusTimer: null
    property var agenda: null
    property var localModels: null
    property var cleanupFeedback: null

    signal expandRequested
    signal collapseRequested

    readonly property bool previewing: !classic && notch !== null && notch.preview
    readonly property string page: notch ? notch.page : "home"

    // The preview's words are picked when it is made, and the panel is kept
    // between openings: a new language makes the preview again.
    Loader {
        id: preview
        visible: pages.previewing
        anchors.horizontalCenter: parent.horizontalCenter
        Connections {
            target: Lang
            function onLanguageChanged() {
                preview.active = false;
                preview.active = true;
            }
        }
        // qmllint disable unqualified
        sourceComponent: Component {
            Column {
                objectName: "notchPreview"
                spacing: 12

                NotchPreviewTrack {
                    objectName: "notchPreviewTrack"
                    visible: NotchMedia.hasTrack
                    width: Math.min(pages.width, 420)
                }
                // What the preview runs is its own: a clean from here disables its buttons.
                NotchActionRunner {
                    id: previewRunner
                    focusTimer: pages.focusTimer
                }
                NotchActionRow {
                    objectName: "notchPreviewActions"
                    visible: !NotchMedia.hasTrack && NotchActions.chosen.length > 0
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(pages.width, 112 * NotchActions.chosen.length)
                    actions: NotchActions.chosen
                    focusTimer: pages.focusTimer
                    shelfCount: FileShelfPage.count
                    cleaning: previewRunner.running === "clean"
                    onTriggered: action => {
                        if (action === "shelf") {
                            pages.notch.page = "shelf";
                            pages.notch.preview = false;
                        } else {
                            previewRunner.run(action);
                        }
                    }
                }
                Rectangle {
                    visible: !NotchMedia.hasTrack
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: previewChips.implicitWidth + 20
                    height: 26
                    radius: 16
                    color: Qt.rgba(1, 0.945, 0.863, 0.075)
                    NotchFocusChips {
                        id: previewChips
                        anchors.centerIn: parent
                        focusTimer: pages.focusTimer
                        agenda: pages.agenda
                    }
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
                            textFormat: Text.PlainText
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
        }
        // qmllint enable unqualified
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
            // Re-created per page.
            sourceComponent: pages.page === "shelf" ? shelfPage
                           : pages.page === "system" || pages.classic ? systemPage
                           : pages.page === "home" ? homePage
                           : pages.page === "tools" ? toolsPage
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
            // The panel is kept between openings, and a page's words are
            // picked when it is made: a new language makes the page again.
            Connections {
                target: Lang
                function onLanguageChanged() {
                    current.active = false;
                    current.active = true;
                }
            }
        }
    }

    // The panel takes the height the current page asks for (the loader
    // passes on its page's own).
    Binding {
        target: pages.notch
        when: pages.notch !== null
        property: "pageHeight"
        value: current.implicitHeight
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
        id: homePage
        NotchHomePage {
            focusTimer: pages.focusTimer
            agenda: pages.agenda
            onPageRequested: name => {
                pages.notch.page = name;
                pages.notch.preview = false;
            }
        }
    }
    Component {
        id: toolsPage
        NotchToolsPage {
            focusTimer: pages.focusTimer
            localModels: pages.localModels
            onCollapseRequested: pages.collapseRequested()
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
            focusTimer: pages.focusTimer
            agenda: pages.agenda
            localModels: pages.localModels
            cleanupFeedback: pages.cleanupFeedback
            onPageRequested: name => {
                pages.notch.page = name;
                pages.notch.preview = false;
            }
        }
    }
    // qmllint enable unqualified

    onPageChanged: {
        current.active = false;
        current.active = true;
    }
}
