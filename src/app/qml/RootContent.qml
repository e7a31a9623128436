import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.App
import Vesk.Monitor
import Vesk.Product

// The content of the main window: the sidebar and the detail column side by
// side. Built afresh whenever the language, theme, text scale or simple mode
// changes.
Item {
    id: content
    required property MainWindowController controller
    readonly property bool compact: controller.compact

    SidebarWidthSync {
        id: widthSync
        compact: content.compact
        animated: !MotionPolicy.reduced
        textScale: TextScale.current
        // Qt.callLater is a method of the Qt object; Qt 6.4's qmllint reads it as a QJSValue property.
        onLimitsChanged: Qt.callLater(content.syncWidth) // qmllint disable type
    }

    // False until the first sync: the split view of content built afresh
    // clamps the width remembered from the content before it to its own
    // limits, and that clamped width is neither stored nor judged; the first
    // sync judges the remembered one, as the column had it.
    property bool widthSynced: false

    function syncWidth() {
        const remembered = content.controller.sidebarWidth
        const current = !widthSynced && remembered > 0 ? remembered : sidebar.width
        widthSynced = true
        const target = widthSync.applyTo(current)
        if (target < 0)
            return
        widthAnimation.stop()
        if (widthSync.lastMoveAnimated()) {
            content.sidebarTarget = sidebar.width
            widthAnimation.to = target
            widthAnimation.start()
        } else {
            sidebar.SplitView.preferredWidth = target
            content.controller.sidebarWidth = target
        }
    }

    SplitView {
        id: split
        anchors.fill: parent
        orientation: Qt.Horizontal
        handle: Item {
            implicitWidth: 1
            Rectangle {
                anchors.fill: parent
                color: Colors.alpha(Colors.base, 0.08)
            }
        }

        Sidebar {
            id: sidebar
            objectName: "sidebar"
            SplitView.minimumWidth: widthSync.minimum
            SplitView.maximumWidth: widthSync.maximum
            SplitView.preferredWidth: content.controller.sidebarWidth > 0 ? content.controller.sidebarWidth : widthSync.defaultWidth
            compact: content.compact
            simpleMode: content.controller.simpleMode
            companion: content.controller.companion
            onWidthChanged: if (width > 0 && content.widthSynced) content.controller.sidebarWidth = width
        }
        DetailColumn {
            SplitView.fillWidth: true
            controller: content.controller
        }
    }
    // The divider's animated position while the sidebar changes form.
    property real sidebarTarget: 0
    onSidebarTargetChanged: if (widthAnimation.running) sidebar.SplitView.preferredWidth = sidebarTarget
    NumberAnimation {
        id: widthAnimation
        target: content
        property: "sidebarTarget"
        duration: 240
        easing.type: Easing.InOutQuad
    }

    // Qt.callLater is a method of the Qt object; Qt 6.4's qmllint reads it as a QJSValue property.
    Component.onCompleted: Qt.callLater(syncWidth) // qmllint disable type

    // The quick search, over everything but the sheets; made afresh on each
    // opening, and read by address so the start does not look up its types.
    Loader {
        anchors.fill: parent
        active: WindowState.paletteOpen
        source: Qt.resolvedUrl("CommandPaletteView.qml")
    }

    // The first-run permissions sheet.
    OnDemand {
        wanted: WindowState.showPermissions
        sourceComponent: Popup {
            id: permissionsSheet
            parent: Overlay.overlay
            x: Math.round((parent.width - width) / 2)
            y: Math.max(20, Math.round((parent.height - height) / 2))
            readonly property real sheetHeight: sheet.implicitHeight
            width: sheet.implicitWidth
            height: Math.min(sheetHeight, parent.height - 40)
            modal: true
            closePolicy: Popup.NoAutoClose
            padding: 0
            visible: WindowState.showPermissions
            // The sheet's keys (Return, Escape) reach it, not the sidebar behind.
            focus: true
            Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, Theme.dark ? 0.55 : 0.32) }
            background: Item {
                SoftShadow {
                    anchors.fill: parent
                    anchors.margins: -blur
                    radius: 18
                    blur: 30
                    offsetY: 10
                    color: Qt.rgba(0, 0, 0, Theme.dark ? 0.9 : 0.35)
                }
                CardSurface { anchors.fill: parent; radius: 18 }
            }
            // The popup's one child, filling it (a contentItem could not hold
            // the sheet's id without being built at once).
            Flickable {
                anchors.fill: parent
                clip: true
                contentWidth: sheet.implicitWidth
                contentHeight: permissionsSheet.sheetHeight
                boundsBehavior: Flickable.StopAtBounds
                PermissionsView {
                    id: sheet
                    focus: true
                    width: implicitWidth
                    height: implicitHeight
                    intro: !PermissionCenter.onboarded
                    onDone: content.controller.permissionsDone() // qmllint disable unqualified
                }
            }
        }
    }

    // "Check Busy Apps": asked for by the Overview, the palette, the hot key
    // and the Mac Status page; each opening starts a new sample.
    // Built at its first opening.
    OnDemand {
        wanted: WindowState.showRelease
        source: Qt.resolvedUrl("ReleasePopup.qml")
    }

    // The update sheet, while the updater asks for it; its buttons and
    // Escape close it, and closing it cancels nothing.
    // Built at its first opening.
    OnDemand {
        wanted: UpdateSheetModel.prompt
        source: Qt.resolvedUrl("UpdatePopup.qml")
    }

    // The feedback sheet, made afresh at each opening.
    Popup {
        id: feedbackSheet
        objectName: "feedbackPopup"
        parent: Overlay.overlay
        x: Math.round((parent.width - width) / 2)
        y: Math.max(20, Math.round((parent.height - height) / 2))
        width: 520
        height: 560
        modal: true
        closePolicy: Popup.NoAutoClose
        padding: 0
        visible: FeedbackCenter.showSheet
        // The sheet holds the keyboard: typing goes to its editor and Escape
        // closes it, rather than both reaching the sidebar behind it.
        focus: true
        onClosed: FeedbackCenter.showSheet = false
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, Theme.dark ? 0.55 : 0.32) }
        background: Item {
            SoftShadow {
                anchors.fill: parent
                anchors.margins: -blur
                radius: 18
                blur: 30
                offsetY: 10
                color: Qt.rgba(0, 0, 0, Theme.dark ? 0.9 : 0.35)
            }
        }
        // Read by address when first shown (the start does not look up the
        // types of the sheet and its tabs), made anew at each opening.
        Loader {
            id: feedbackBody
            anchors.fill: parent
            active: FeedbackCenter.showSheet
            focus: true
            Component.onCompleted: setSource("qrc:/Vesk/Product/qml/FeedbackSheet.qml", { focus: true, radius: 18 })
        }
        Connections {
            target: feedbackBody.item
            ignoreUnknownSignals: true
            function onDismiss() { FeedbackCenter.showSheet = false }
        }
    }

    // The administrator shell's question, one request at a time, answered
    // only by its buttons. The request lives in C++: a rebuild of the content
    // shows it again in the new language.
    OnDemand {
        wanted: AdminPrompt.open
        source: Qt.resolvedUrl("AdminPromptDialog.qml")
    }
}
