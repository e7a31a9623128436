import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Vesk.Design

// The one confirmation dialog: a header with a tinted icon tile, title and
// optional subtitle; the content (children, after the optional `message` and
// `notice`); and Cancel and confirm buttons at the bottom right. It closes
// only through its buttons (and Escape / Return): `cancel` and `confirm` are
// announced and the caller decides when to close it.
Popup {
    id: dialog
    property string symbol: "questionmark.app.dashed"
    // "normal", "caution" or "danger".
    property string tone: "normal"
    property string title
    // Empty: no second line.
    property string subtitle
    property string cancelTitle: Lang.pick("取消", "Cancel")
    property string confirmTitle
    property bool confirmDisabled: false
    property bool confirmIsDefault: true
    property real dialogWidth: 480
    // The convenience form's body text and warning line; empty: none.
    property string message
    property string notice
    default property alias content: body.data

    signal cancel()
    signal confirm()

    readonly property color toneColor: tone === "danger" ? Theme.dangerColor : tone === "caution" ? Theme.cautionColor : Theme.palette.accent

    modal: true
    closePolicy: Popup.NoAutoClose
    // The dialog holds the keyboard while it is open, so the keys go to it and
    // not to the page behind it (the sidebar's arrows would change the page
    // under the question); once it closes the keyboard goes back to the window's
    // content, to the item that had it before.
    focus: true
    // That item, while the dialog is open: a dialog made for one question is
    // often dropped while still open (its page ends the question), and then
    // gives the keyboard back itself.
    property Item keyboardBefore: null
    // Whether that item showed the focus ring, having been reached with the
    // keyboard: it shows the ring again when it gets the keyboard back (the
    // popup hands it back for a reason that shows none).
    property bool ringBefore: false
    onAboutToShow: {
        keyboardBefore = parent ? parent.Window.activeFocusItem : null
        const control = keyboardBefore as T.Control
        ringBefore = !!control && control.visualFocus
    }
    onClosed: {
        const control = keyboardBefore as T.Control
        if (ringBefore && control && control.activeFocus)
            control.focusReason = Qt.TabFocusReason
        keyboardBefore = null
    }
    Component.onDestruction: {
        if (keyboardBefore)
            keyboardBefore.forceActiveFocus(ringBefore ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }
    padding: 0
    width: dialogWidth
    anchors.centerIn: Overlay.overlay
    // Dark pages need a deeper dim than light ones to set the dialog apart.
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, Theme.dark ? 0.55 : 0.32) }

    background: Item {
        SoftShadow {
            anchors.fill: parent
            anchors.margins: -blur
            radius: 14
            blur: 30
            offsetY: 10
            color: Qt.rgba(0, 0, 0, Theme.dark ? 0.9 : 0.35)
        }
        Rectangle {
            anchors.fill: parent
            radius: 14
            color: Theme.palette.surface
            border.width: Theme.dark ? 1 : 0.5
            border.color: Colors.alpha(Colors.base, Theme.dark ? 0.14 : 0.1)
        }
    }

    // The popup's one child: the popup takes its height from it.
    Column {
        id: layout
        width: dialog.dialogWidth
        spacing: 0

        // Header
        Item {
            width: parent.width
            height: headerRow.height + 24 + 16
            Row {
                id: headerRow
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 14
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 46
                    height: 46
                    radius: 14
                    color: Colors.alpha(dialog.toneColor, Theme.dark ? 0.2 : 0.13)
                    Symbol {
                        anchors.centerIn: parent
                        name: dialog.symbol
                        color: dialog.toneColor
                        size: Fonts.px(20)
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 46 - 14
                    spacing: 3
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        text: dialog.title
                        font: Fonts.system(19, Font.Bold)
                        color: Colors.primary
                        wrapMode: Text.Wrap
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        visible: dialog.subtitle.length > 0
                        text: dialog.subtitle
                        font: Fonts.scaledSystem12
                        color: Colors.secondary
                        wrapMode: Text.Wrap
                    }
                }
            }
        }

        // Content
        Item {
            width: parent.width
            height: contentColumn.height + 20
            Column {
                id: contentColumn
                x: 24
                width: parent.width - 48
                spacing: 14
                DialogMessage {
                    width: parent.width
                    visible: dialog.message.length > 0
                    text: dialog.message
                }
                DialogNotice {
                    width: parent.width
                    visible: dialog.notice.length > 0
                    symbol: "exclamationmark.triangle.fill"
                    tone: dialog.tone
                    text: dialog.notice
                }
                Column {
                    id: body
                    width: parent.width
                    spacing: 14
                    visible: children.length > 0
                }
            }
        }

        // Footer
        Rectangle {
            width: parent.width
            height: footerRow.height + 32
            color: Colors.alpha(Colors.base, Theme.dark ? 0.04 : 0.025)
            Rectangle {
                width: parent.width
                height: 0.5
                color: Colors.alpha(Colors.base, 0.06)
            }
            Row {
                id: footerRow
                anchors.right: parent.right
                anchors.rightMargin: 24
                y: 16
                spacing: 10
                DialogButton {
                    text: dialog.cancelTitle
                    minimumWidth: 72
                    onClicked: dialog.cancel()
                }
                DialogButton {
                    text: dialog.confirmTitle
                    minimumWidth: 88
                    fill: dialog.tone === "danger" ? Theme.dangerColor : Theme.palette.accent
                    enabled: !dialog.confirmDisabled
                    onClicked: dialog.confirm()
                }
            }
        }
    }

    Shortcut {
        sequence: "Escape"
        enabled: dialog.opened
        onActivated: dialog.cancel()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: dialog.opened && dialog.confirmIsDefault && !dialog.confirmDisabled
        onActivated: dialog.confirm()
    }
}
