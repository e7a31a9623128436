import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Product

// The update sheet: the offered version and its size, the release notes, one
// status line that follows the updater's phase, and skip, later and the next
// step. Everything comes from the updater: closing and reopening the sheet
// shows the same progress.
Column {
    id: sheet
    required property UpdateSheetModel updater
    // Asks the presenter to close the sheet.
    signal dismiss()

    width: 460
    padding: 24
    spacing: 16

    readonly property real innerWidth: width - 2 * padding

    // The cancel key, unless the installation runs.
    Keys.onEscapePressed: event => {
        if (!sheet.updater.installing)
            later.clicked()
        event.accepted = true
    }
    Keys.onReturnPressed: event => {
        if (primary.enabled)
            primary.clicked()
        event.accepted = true
    }
    Keys.onEnterPressed: event => {
        if (primary.enabled)
            primary.clicked()
        event.accepted = true
    }

    Row {
        id: header
        spacing: 14
        BrandMark {
            id: appIcon
            anchors.verticalCenter: parent.verticalCenter
            width: 56
            height: 56
        }
        // The version and the size come from the update server: a long one
        // wraps inside the sheet rather than running past its edge.
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: sheet.innerWidth - appIcon.width - header.spacing
            spacing: 3
            Text {
                textFormat: Text.PlainText
                objectName: "updateTitle"
                width: parent.width
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                text: sheet.updater.title
                font: Fonts.brand(18, Font.Bold)
                color: Colors.primary
            }
            Text {
                textFormat: Text.PlainText
                objectName: "updateSubtitle"
                width: parent.width
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                text: sheet.updater.subtitle
                font: Fonts.scaledSystem12
                color: Colors.secondary
            }
        }
    }

    Rectangle {
        objectName: "updateNotes"
        visible: sheet.updater.notes.length > 0
        width: sheet.innerWidth
        height: Math.min(180, notesText.implicitHeight) + 24
        radius: 12
        color: Colors.alpha(Colors.primary, 0.04)
        ScrollView {
            anchors.fill: parent
            anchors.margins: 12
            clip: true
            ScrollBar.vertical.policy: notesText.implicitHeight > 180 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            TextEdit {
                id: notesText
                width: sheet.innerWidth - 24
                text: sheet.updater.notes
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                font: Fonts.scaledSystem12
                color: Colors.primary
            }
        }
    }

    // The status line of the phase.
    Item {
        objectName: "updateStatus"
        width: sheet.innerWidth
        height: sheet.updater.status === "progress" ? progressColumn.implicitHeight : statusRow.implicitHeight
        readonly property string status: sheet.updater.status

        Column {
            id: progressColumn
            visible: sheet.updater.status === "progress"
            width: parent.width
            spacing: 6
            Rectangle {
                objectName: "updateProgressBar"
                width: parent.width
                height: 6
                radius: 3
                color: Colors.alpha(Colors.primary, 0.08)
                Accessible.role: Accessible.ProgressBar
                Accessible.name: Lang.pick("下载进度", "Download progress")
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, sheet.updater.progress))
                    height: parent.height
                    radius: parent.radius
                    color: Theme.palette.accent
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "updateProgressText"
                text: sheet.updater.statusText
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
            }
        }
        Row {
            id: statusRow
            visible: !progressColumn.visible
            width: parent.width
            spacing: sheet.updater.status === "installing" ? 8 : 6
            readonly property string status: sheet.updater.status
            readonly property color ink: status === "ready" ? Colors.green : status === "failed" ? Colors.orange
                                       : status === "preparing" ? Colors.primary : Colors.secondary
            Spinner {
                anchors.verticalCenter: parent.verticalCenter
                visible: statusRow.status === "preparing" || statusRow.status === "installing"
                size: 12
            }
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                visible: statusRow.status === "ready" || statusRow.status === "failed"
                name: statusRow.status === "ready" ? "checkmark.circle.fill" : "exclamationmark.triangle.fill"
                size: 12 * TextScale.current
                color: statusRow.ink
            }
            Text {
                textFormat: Text.PlainText
                objectName: "updateStatusText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, statusRow.width - 24)
                wrapMode: Text.Wrap
                text: sheet.updater.statusText
                font: statusRow.status === "kept" ? Fonts.scaledSystem10_5
                    : statusRow.status === "preparing" ? Fonts.system(13) : Fonts.scaledSystem12
                color: statusRow.ink
            }
        }
    }

    // Skip on the left, the other two on the right; when they do not fit on
    // one line (in English "Continue in Background" is long) the skip
    // button goes on a line of its own above them.
    Item {
        id: buttonRow
        readonly property bool fits: skip.implicitWidth + 16 + trailingButtons.implicitWidth <= width
        width: sheet.innerWidth
        height: fits ? Math.max(skip.implicitHeight, trailingButtons.implicitHeight)
                     : skip.implicitHeight + 8 + trailingButtons.implicitHeight
        VeskButton {
            id: skip
            objectName: "updateSkip"
            y: buttonRow.fits ? Math.round((buttonRow.height - height) / 2) : 0
            text: Lang.pick("跳过这个版本", "Skip This Version")
            enabled: !sheet.updater.working
            focusPolicy: Qt.NoFocus
            onClicked: {
                sheet.updater.skip()
                sheet.dismiss()
            }
        }
        Row {
            id: trailingButtons
            anchors.right: parent.right
            y: buttonRow.fits ? Math.round((buttonRow.height - height) / 2) : buttonRow.height - height
            spacing: 8
            VeskButton {
                id: later
                objectName: "updateLater"
                anchors.verticalCenter: parent.verticalCenter
                text: sheet.updater.secondaryTitle
                enabled: !sheet.updater.installing
                focusPolicy: Qt.NoFocus
                onClicked: {
                    if (!enabled)
                        return
                    sheet.updater.later()
                    sheet.dismiss()
                }
            }
            VeskButton {
                id: primary
                objectName: "updatePrimary"
                anchors.verticalCenter: parent.verticalCenter
                prominent: true
                symbol: "arrow.down.circle.fill"
                leftPadding: 18
                rightPadding: 18
                text: sheet.updater.primaryTitle
                enabled: !sheet.updater.working
                focusPolicy: Qt.NoFocus
                onClicked: {
                    if (enabled)
                        sheet.updater.primary()
                }
            }
        }
    }
}
