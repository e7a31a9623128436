pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Mascot
import Vesk.Overview

// The journal page: everything the program did, newest first, by day, with
// the week's figures, the "Undoable" filter, the weekly card and flavour
// sheets and clear-all. Navigation, undo and purge are the window's: the page
// announces them.
Item {
    id: view
    objectName: "page_journal"
    property string title
    property alias knownPages: page.knownPages
    // Page titles by name, for the flavour collection's shortcuts.
    property var pageTitles: ({})
    readonly property alias page: page
    signal openPage(string name)
    signal undo(string recordID)
    signal purge(string recordID)

    // View state: the record asked to be deleted from the Trash, and the
    // dialog and sheets shown.
    property string purgeID
    property bool confirmClear: false
    property bool showReport: false
    property bool showDex: false

    JournalPage { id: page }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: content.implicitHeight + 56
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            x: 28
            y: 28
            width: flick.width - 56
            spacing: 18

            PageHeader {
                width: content.width
                title: view.title
                subtitle: Lang.pick("Pemmo替你做的每件事都记在这里，废纸篓内尚存的文件可尝试恢复；其他操作仅记录",
                                    "Everything Pemmo did for you. Remaining Trash files may be restored; other actions are logged")
                VeskButton {
                    objectName: "journalWeeklyCard"
                    text: Lang.pick("周报卡片", "Weekly Card")
                    symbol: "doc.richtext"
                    onClicked: view.showReport = true
                }
                VeskButton {
                    objectName: "journalFlavors"
                    text: Lang.pick("Pemmo图鉴", "Flavors")
                    symbol: "square.grid.3x3.fill"
                    onClicked: view.showDex = true
                }
                VeskButton {
                    objectName: "journalClear"
                    text: Lang.pick("清除记录", "Clear")
                    symbol: "trash"
                    labelColor: Colors.red
                    enabled: page.hasItems
                    onClicked: view.confirmClear = true
                }
            }

            Row {
                id: tiles
                objectName: "journalTiles"
                width: content.width
                spacing: 12
                readonly property real tileWidth: (width - 2 * spacing) / 3
                // The three share the tallest one's height, so a title on
                // two lines does not leave the row uneven.
                readonly property real tileHeight: Math.max(freedTile.implicitHeight, actionsTile.implicitHeight,
                                                            undoableTile.implicitHeight)
                JournalStatTile {
                    id: freedTile
                    width: tiles.tileWidth
                    height: tiles.tileHeight
                    symbol: "sparkles"
                    title: Lang.pick("这周腾出", "Freed this week")
                    value: page.freedThisWeek
                }
                JournalStatTile {
                    id: actionsTile
                    width: tiles.tileWidth
                    height: tiles.tileHeight
                    symbol: "checkmark.seal"
                    title: Lang.pick("这周做了", "This week")
                    value: page.actionsThisWeek
                }
                JournalStatTile {
                    id: undoableTile
                    width: tiles.tileWidth
                    height: tiles.tileHeight
                    symbol: "arrow.uturn.backward"
                    title: Lang.pick("废纸篓里还能撤回", "Still undoable")
                    value: page.stillUndoable
                }
            }

            Text {
                id: hint
                textFormat: Text.PlainText
                width: content.width
                text: Lang.pick("还在废纸篓里的，可以点「撤回」放回原处", "Items still in the Trash can be put back with Undo")
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
                wrapMode: Text.Wrap
                HoverHandler { id: hintHover }
                ToolTip.visible: hintHover.hovered
                ToolTip.delay: 600
                ToolTip.text: Lang.pick("保留最近 200 条清理记录和 300 条其他记录。记录超限或清除后，App 内恢复入口会消失；仍在废纸篓的文件可用 Finder 恢复。系统维护、退出程序等仅记录，不能从此处撤销。",
                                        "Keeps the latest 200 cleanup and 300 other records. Pruned or cleared records lose their in-app restore entry; remaining Trash files can be restored in Finder. Maintenance and app exits are logs only.")
            }

            SubTabs {
                objectName: "journalFilter"
                x: -23
                tabs: [
                    { id: "all", title: Lang.pick("全部", "All"), symbol: "list.bullet", unreadCount: 0 },
                    { id: "undoable", title: Lang.pick("可以撤回的", "Undoable"), symbol: "arrow.uturn.backward", unreadCount: 0 }
                ]
                selection: page.onlyUndoable ? "undoable" : "all"
                onPicked: id => page.onlyUndoable = id === "undoable"
            }

            Repeater {
                model: page.days
                delegate: Column {
                    id: dayBlock
                    required property var modelData
                    width: content.width
                    spacing: 8
                    Text {
                        textFormat: Text.PlainText
                        leftPadding: 4
                        text: dayBlock.modelData.label
                        font: Fonts.system(13, Font.DemiBold)
                        color: Colors.secondary
                    }
                    GlassCard {
                        id: card
                        width: dayBlock.width
                        padding: 0
                        radius: 16
                        Column {
                            width: card.width
                            Repeater {
                                model: dayBlock.modelData.runs
                                delegate: Column {
                                    id: runBlock
                                    required property var modelData
                                    required property int index
                                    width: card.width
                                    Rectangle {
                                        visible: runBlock.index > 0
                                        x: 58
                                        width: runBlock.width - 58
                                        height: 0.5
                                        color: Colors.alpha(Colors.base, 0.08)
                                    }
                                    TimelineRow {
                                        visible: !runBlock.modelData.merged
                                        width: runBlock.width
                                        entry: runBlock.modelData.merged ? ({}) : runBlock.modelData.rows[0]
                                        onOpenPage: name => view.openPage(name)
                                        onUndo: recordID => view.undo(recordID)
                                        onAskPurge: recordID => view.purgeID = recordID
                                    }
                                    MergedTimelineRow {
                                        visible: runBlock.modelData.merged
                                        width: runBlock.width
                                        run: runBlock.modelData.merged ? runBlock.modelData : ({})
                                        onToggle: runID => page.toggleRun(runID)
                                    }
                                }
                            }
                        }
                    }
                }
            }

            StartView {
                objectName: "journalEmpty"
                visible: page.showsNothing
                width: content.width
                height: Math.max(280, implicitHeight)
                symbol: "clock.arrow.circlepath"
                color: Theme.palette.accent
                title: page.onlyUndoable ? Lang.pick("没有可以撤回的操作", "Nothing to undo") : Lang.pick("还没做过什么", "Nothing yet")
                detail: Lang.pick("清理、卸载、关掉启动项、收纳桌面之后，都会记在这里。",
                                  "Clean-ups, uninstalls, startup changes and desktop vesking show up here.")
                button: Lang.pick("看看待办", "See To-Do")
                onAction: view.openPage("dashboard")
            }
        }
    }

    PemmoDialog {
        objectName: "journalPurgeDialog"
        visible: view.purgeID.length > 0
        tone: "danger"
        symbol: "trash.slash.fill"
        title: Lang.pick("从废纸篓永久删除？", "Delete from Trash permanently?")
        message: Lang.pick("删除后就不能撤回了，空间会真正腾出来。", "This can't be undone, and the space is actually freed.")
        confirmTitle: Lang.pick("永久删除", "Delete Permanently")
        onCancel: view.purgeID = ""
        onConfirm: {
            const recordID = view.purgeID
            view.purgeID = ""
            view.purge(recordID)
        }
    }

    PemmoDialog {
        objectName: "journalClearDialog"
        visible: view.confirmClear
        tone: "caution"
        symbol: "clock.arrow.circlepath"
        title: Lang.pick("清除全部记录？", "Clear all history?")
        message: Lang.pick("清除后就不能从这里撤回了，废纸篓里的文件不受影响。", "You won't be able to undo from here. Files already in the Trash stay there.")
        confirmTitle: Lang.pick("清除", "Clear")
        onCancel: view.confirmClear = false
        onConfirm: {
            view.confirmClear = false
            page.clearAll()
        }
    }

    WeeklyReportSheet {
        objectName: "WeeklyReportView"
        visible: view.showReport
        width: 760
        // Within the window, whose smallest height is below the sheet's own;
        // the report scrolls inside it.
        height: Math.min(680, (Overlay.overlay ? Overlay.overlay.height : 680) - 40)
        onDone: view.showReport = false
    }

    PemmoDexView {
        objectName: "PemmoDexView"
        visible: view.showDex
        pageTitles: view.pageTitles
        onDone: view.showDex = false
        onOpenPage: name => view.openPage(name)
    }
}
