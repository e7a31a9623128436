import QtQuick
import Vesk.Design
import Vesk.Notch

// What the notch panel shows: the black shape growing from the top edge, the
// collapsed activities by priority, and the open panel with its header, the
// hover preview and the pages. It reads the state and forwards the actions.
Item {
    id: view

    property NotchState notch: null
    // What the rest of the application reports to the panel.
    // The junk model (cleaning, quickCleaning, progress, progressLabel); null reads as idle.
    property var junk: null
    property bool junkCleaning: junk ? junk.cleaning : false
    property bool quickCleaning: junk ? junk.quickCleaning : false
    property real progress: junk ? junk.progress : 0
    property string progressLabel: junk ? junk.progressLabel : ""
    // The focus timer and the agenda; null reads as idle.
    property var focusTimer: null
    property var agenda: null
    property bool focusOrAgenda: (focusTimer !== null && focusTimer.isRunning) || (agenda !== null && agenda.soon)
    // The local model servers (loaded); null reads as none loaded.
    property var localModels: null
    // The main window's current clean-up feedback ({ id, title, detail, symbol }); null while none.
    property var cleanupFeedback: null
    property bool playingMusic: NotchMedia.isPlayingMusic
    // The system monitor (battery, charging, disk); null reads as none.
    property var monitor: null
    property real batteryLevel: monitor && monitor.battery !== undefined && monitor.battery !== null ? monitor.battery : -1
    property bool charging: monitor ? monitor.charging : false
    // Settings and the desktop's answer on transparency.
    property bool classic: false
    property bool frostedGlass: false
    property bool reduceTransparency: false

    signal pinToggled
    signal collapseRequested
    signal expandRequested

    readonly property bool isCleaning: junkCleaning || quickCleaning
    readonly property bool expanded: notch ? notch.expanded : false
    readonly property size notchSize: notch ? notch.notchSize : Qt.size(180, 32)
    readonly property var message: notch ? notch.message : null
    readonly property bool hasMessage: message !== null && message !== undefined
    readonly property real peekWing: NotchViewRules.peekWingWidth(hasMessage ? message.title : "", notchSize)
    readonly property var shapeInputs: ({
            "expanded": expanded,
            "panelSize": notch ? notch.panelSize : Qt.size(600, 260),
            "hasMessage": hasMessage,
            "peekWing": peekWing,
            "isCleaning": isCleaning,
            "focusOrAgenda": focusOrAgenda,
            "hasNotch": notch ? notch.hasNotch : false,
            "playingMusic": playingMusic,
            "hovering": notch ? notch.hovering : false,
            "notchSize": notchSize
        })
    readonly property size shapeSize: NotchViewRules.shapeSize(shapeInputs)
    readonly property bool shapeVisible: NotchViewRules.shapeVisible(shapeInputs)
    readonly property string activity: NotchViewRules.collapsedActivity(shapeInputs)
    readonly property bool glassAllowed: NotchViewRules.glassAllowed(frostedGlass, classic, reduceTransparency)
    readonly property bool glassActive: glassAllowed && expanded
    readonly property real topRadius: expanded ? 12 : 6
    readonly property real bottomRadius: expanded ? 26 : 10

    width: 600
    height: 440
    // Stock tooltips draw in the theme's colours, as in the other windows:
    // the panel's window gives its stock controls no palette.
    palette.toolTipBase: Theme.palette.surface
    palette.toolTipText: Colors.primary

    SharedToolTipTheme {}

    Item {
        id: frame
        objectName: "notchFrame"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        width: view.shapeSize.width
        height: view.shapeSize.height
        opacity: view.shapeVisible ? 1 : 0

        Behavior on width {
            enabled: !MotionPolicy.reduced
            SpringAnimation { spring: 4; damping: 0.35 }
        }
        Behavior on height {
            enabled: !MotionPolicy.reduced
            SpringAnimation { spring: 4; damping: 0.35 }
        }

        NotchShape {
            objectName: "notchBackdrop"
            anchors.fill: parent
            topRadius: view.topRadius
            bottomRadius: view.bottomRadius
            fillColor: "black"
            opacity: view.glassActive ? 0 : 1
        }

        // The frosted variant: tinted layers over what the compositor gives
        // (no blur of what lies behind here) and a warm rim.
        NotchGlass {
            objectName: "notchGlass"
            visible: view.glassAllowed
            anchors.fill: parent
            anchors.leftMargin: view.topRadius
            anchors.rightMargin: view.topRadius
            radius: view.bottomRadius
            active: view.glassActive
        }
        NotchShape {
            objectName: "notchRim"
            visible: view.glassAllowed
            anchors.fill: parent
            topRadius: view.topRadius
            bottomRadius: view.bottomRadius
            fillColor: "transparent"
            strokeColor: Qt.rgba(1, 0.914, 0.784, 0.3)
            strokeWidth: 0.7
            opacity: view.glassActive ? 1 : 0
        }

        Item {
            id: content
            objectName: "notchContent"
            readonly property bool shown: view.notch ? view.notch.contentVisible : false
            anchors.fill: parent
            anchors.leftMargin: 22
            anchors.rightMargin: 22
            visible: view.expanded
            enabled: shown
            opacity: shown ? 1 : 0
            scale: shown ? 1 : 0.96
            transformOrigin: Item.Top
            clip: true

            NotchHeader {
                id: header
                visible: !view.classic
                anchors.top: parent.top
                anchors.topMargin: 2
                anchors.left: parent.left
                anchors.right: parent.right
                height: view.notchSize.height - 6
                notch: view.notch
                batteryLevel: view.batteryLevel
                charging: view.charging
                onPinToggled: view.pinToggled()
                onCollapseRequested: view.collapseRequested()
            }

            NotchClassicHeader {
                visible: view.classic
                anchors.top: parent.top
                anchors.topMargin: 2
                anchors.horizontalCenter: parent.horizontalCenter
                height: view.notchSize.height - 6
                gap: view.notchSize.width + 24
                batteryLevel: view.batteryLevel
                charging: view.charging
            }

            NotchPages {
                anchors.top: header.bottom
                anchors.topMargin: 10
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 14
                notch: view.notch
                classic: view.classic
                monitor: view.monitor
                focusTimer: view.focusTimer
                agenda: view.agenda
                localModels: view.localModels
                cleanupFeedback: view.cleanupFeedback
                onExpandRequested: view.expandRequested()
                onCollapseRequested: view.collapseRequested()
            }
        }

        NotchStatusCapsule {
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(view.shapeSize.width - 40, 420)
            visible: view.expanded && content.shown && (view.hasMessage || view.isCleaning)
            message: view.hasMessage ? view.message : null
            junkCleaning: view.junkCleaning
            progress: view.progress
            progressLabel: view.progressLabel
        }
    }

    NotchPeek {
        objectName: "notchPeek"
        visible: view.activity === "peek"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        message: view.hasMessage ? view.message : null
        notchSize: view.notchSize
        wing: view.peekWing
    }
    NotchFocusActivity {
        objectName: "notchFocusActivity"
        visible: view.activity === "focus"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        focusTimer: view.focusTimer
        agenda: view.agenda
        notchSize: view.notchSize
    }
    NotchMediaActivity {
        objectName: "notchMedia"
        visible: view.activity === "media"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        notchSize: view.notchSize
    }
    NotchCleaningActivity {
        objectName: "notchCleaning"
        visible: view.activity === "cleaning"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        junkCleaning: view.junkCleaning
        progress: view.progress
        notchSize: view.notchSize
    }
}
