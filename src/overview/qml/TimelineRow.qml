import QtQuick
import QtQuick.Controls
import Vesk.Design

// One row of the journal: a clean-up or a note, its icon, title, detail line
// and time, and its actions: "Open" for a note with a page, Undo and
// "Delete from Trash…" for a clean-up still in the Trash.
Item {
    id: row
    // {id, note, title, detail, symbol, undone, time, page, canOpen, canUndo, undoing}
    property var entry: ({})
    signal openPage(string name)
    signal undo(string recordID)
    signal askPurge(string recordID)

    readonly property color tint: entry.undone ? Colors.orange : Theme.palette.accent

    implicitHeight: Math.max(30, texts.implicitHeight) + 20

    Rectangle {
        id: icon
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30
        radius: 8
        color: Colors.alpha(row.tint, 0.12)
        Symbol {
            anchors.centerIn: parent
            name: row.entry.symbol || ""
            size: 13 * TextScale.current
            color: row.tint
        }
    }

    Column {
        id: texts
        anchors.left: icon.right
        anchors.leftMargin: 12
        anchors.right: time.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: row.entry.title || ""
            font.family: Fonts.scaledSystem13Regular.family
            font.pixelSize: Fonts.scaledSystem13Regular.pixelSize
            font.weight: Font.Medium
            font.strikeout: !!row.entry.undone && !row.entry.note
            color: Colors.primary
            elide: Text.ElideRight
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            visible: text.length > 0
            text: row.entry.detail || ""
            font: Fonts.scaledSystem11
            color: Colors.secondary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    Text {
        id: time
        textFormat: Text.PlainText
        anchors.right: actions.left
        anchors.rightMargin: actions.width > 0 ? 12 : 0
        anchors.verticalCenter: parent.verticalCenter
        text: row.entry.time || ""
        font: Fonts.digits(11)
        color: Colors.tertiary
    }

    Row {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        VeskButton {
            objectName: "journalOpen"
            visible: !!row.entry.canOpen
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.pick("查看", "Open")
            font: Fonts.system(12)
            onClicked: row.openPage(row.entry.page)
        }
        VeskButton {
            objectName: "journalUndo"
            visible: !!row.entry.canUndo
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.pick("撤回", "Undo")
            font: Fonts.system(12)
            // While the files go back the button spins and takes no second press.
            busy: !!row.entry.undoing
            enabled: !row.entry.undoing
            onClicked: row.undo(row.entry.id)
        }
        AbstractButton {
            id: more
            objectName: "journalMore"
            visible: !!row.entry.canUndo
            enabled: !row.entry.undoing
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            hoverEnabled: true
            Accessible.name: Lang.pick("更多", "More")
            onClicked: {
                menu.active = true
                const shown = menu.item as Menu
                shown.popup(more, 0, more.height)
            }
            background: Rectangle {
                radius: 6
                color: more.hovered ? Colors.alpha(Colors.base, 0.06) : "transparent"
            }
            contentItem: Item {
                Symbol {
                    anchors.centerIn: parent
                    name: "ellipsis"
                    size: 13
                    color: Colors.secondary
                }
            }
            // Built at the first click: a menu per row would be built with
            // every row otherwise.
            Loader {
                id: menu
                active: false
                sourceComponent: Menu {
                    MenuItem {
                        objectName: "journalPurge"
                        text: Lang.pick("从废纸篓永久删除…", "Delete from Trash…")
                        palette.windowText: Colors.red
                        onTriggered: row.askPurge(row.entry.id) // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
