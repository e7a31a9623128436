import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Product

// The update button at the foot of the sidebar: the state of Pemmo's own
// update at a glance in a small capsule. A click checks, or opens the update
// sheet when a newer build is known; a secondary click opens the menu of
// the two update switches.
AbstractButton {
    id: button
    property alias compact: state.compact
    readonly property SidebarUpdateButtonModel model: state

    SidebarUpdateButtonModel {
        id: state
    }

    readonly property color tint: state.tint === "accent" ? Theme.palette.accent
                                : state.tint === "green" ? Colors.green
                                : state.tint === "orange" ? Colors.orange : Colors.secondary
    enabled: !state.checking
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    leftPadding: state.compact ? 6 : 9
    rightPadding: state.compact ? 6 : 9
    topPadding: 4
    bottomPadding: 4
    Accessible.name: state.compact ? state.helpText : state.title
    // The menu is built at the first secondary click: while it is open, its
    // Loader holds it (the Loader itself is always visible).
    ToolTip.visible: hovered && !(menu.item && (menu.item as Menu).visible)
    ToolTip.text: state.helpText
    ToolTip.delay: 500
    onClicked: state.click()

    background: Rectangle {
        radius: height / 2
        color: Colors.alpha(button.tint, state.emphasised ? 0.16 : 0.08)
    }
    contentItem: Row {
        spacing: 4
        Spinner {
            anchors.verticalCenter: parent.verticalCenter
            visible: state.icon === "spinner"
            size: 11
            color: button.tint
        }
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            visible: state.icon.length > 0 && state.icon !== "spinner"
            name: visible ? state.icon : "info.circle"
            size: (state.compact ? 12 : 10.5) * TextScale.current
            color: button.tint
        }
        Text {
            textFormat: Text.PlainText
            objectName: "updateButtonTitle"
            anchors.verticalCenter: parent.verticalCenter
            visible: !state.compact
            text: state.title
            font: Fonts.digits(10.5, Font.Medium)
            color: button.tint
        }
    }

    // The secondary click, also while a check runs.
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: {
            menu.active = true
            const shown = menu.item as Menu
            shown.popup()
        }
    }
    // Built at the first secondary click, not with the window.
    Loader {
        id: menu
        active: false
        // qmllint disable unqualified
        sourceComponent: Menu {
            onAboutToShow: {
                autoCheck.checked = button.model.autoCheck()
                autoDownload.checked = button.model.autoDownload()
            }
            MenuItem {
                id: autoCheck
                checkable: true
                text: Lang.pick("自动检查更新", "Check Automatically")
                onToggled: button.model.setAutoCheck(checked)
            }
            MenuItem {
                id: autoDownload
                checkable: true
                text: Lang.pick("后台下载更新", "Download Updates in Background")
                onToggled: button.model.setAutoDownload(checked)
            }
        }
        // qmllint enable unqualified
    }
}
