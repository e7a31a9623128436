import QtQuick
import Vesk.Design
import Vesk.Notch

// The tools page: the "Everyday" and "Focus" grids of one-tap tiles and the
// first loaded local model. One action runs from here at a time: the action
// tiles stay disabled until it has finished.
Item {
    id: tools

    property var focusTimer: null
    // The local model servers (loaded: name, sizeText); null reads as none loaded.
    property var localModels: null

    signal collapseRequested

    readonly property var cocoa: Theme.paletteOf("cocoa")
    readonly property string busy: runner.running
    readonly property var model: localModels && localModels.loaded && localModels.loaded.length > 0
                                 ? localModels.loaded[0] : null

    NotchActionRunner {
        id: runner
        focusTimer: tools.focusTimer
    }
    NotchToolsActions {
        id: local
    }

    // These four keep the notch open: their result shows on the tile.
    function runAction(action) {
        if (action !== "pomodoro" && action !== "keepAwake" && action !== "desktopIcons" && action !== "clean")
            tools.collapseRequested();
        runner.run(action);
    }
    function collapseThen(work) {
        tools.collapseRequested();
        work();
    }

    Flickable {
        objectName: "notchToolsScroll"
        anchors.fill: parent
        contentHeight: column.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: parent.width
            spacing: 8

            Text {
                textFormat: Text.PlainText
                leftPadding: 4
                text: Lang.pick("常用", "Everyday")
                font.pointSize: 10
                font.weight: Font.DemiBold
                color: Qt.rgba(1, 1, 1, 0.4)
                Component.onCompleted: local.refresh()
            }
            Grid {
                id: everyday
                objectName: "notchToolsEveryday"
                width: parent.width
                columns: 4
                spacing: 8
                readonly property real cell: (width - 3 * spacing) / 4
                // The delegates reach this view by id (Qt 6.4 has no bound components).
                // qmllint disable unqualified
                Repeater {
                    model: [
                        { "action": "clean", "tint": tools.cocoa.clean },
                        { "local": "ask", "title": Lang.pick("问Pemmo", "Ask Pemmo"),
                          "symbol": "bubble.left.and.text.bubble.right", "tint": Theme.notchAccent },
                        { "action": "capture", "tint": tools.cocoa.space },
                        { "local": "clipboard", "title": Lang.pick("剪贴板", "Clipboard"),
                          "symbol": "doc.on.clipboard", "tint": tools.cocoa.care },
                        { "local": "desktop", "title": Lang.pick("桌面收纳", "Desktop Vesk"),
                          "symbol": "menubar.dock.rectangle", "tint": tools.cocoa.apps },
                        { "action": "release", "tint": tools.cocoa.clean },
                        { "action": "lockScreen", "tint": Qt.rgba(1, 1, 1, 0.8) },
                        { "local": "open", "title": Lang.pick("主窗口", "Open App"),
                          "symbol": "macwindow", "tint": Qt.rgba(1, 1, 1, 0.8) }
                    ]
                    delegate: NotchToolTile {
                        required property var modelData
                        readonly property bool isAction: modelData.action !== undefined
                        objectName: "notchTool_" + (isAction ? modelData.action : modelData.local)
                        width: everyday.cell
                        title: isAction ? NotchActions.title(modelData.action) : modelData.title
                        symbol: isAction ? NotchActions.symbol(modelData.action) : modelData.symbol
                        tint: modelData.tint
                        busy: isAction && tools.busy === modelData.action
                        enabled: !isAction || tools.busy === ""
                        onClicked: {
                            if (isAction)
                                tools.runAction(modelData.action);
                            else if (modelData.local === "ask")
                                tools.collapseThen(local.ask);
                            else if (modelData.local === "clipboard")
                                tools.collapseThen(local.toggleClipboard);
                            else if (modelData.local === "open")
                                tools.collapseThen(local.openApp);
                            else
                                local.fileScreenshots();
                        }
                    }
                }
                // qmllint enable unqualified
            }

            Text {
                textFormat: Text.PlainText
                leftPadding: 4
                text: Lang.pick("专注", "Focus")
                font.pointSize: 10
                font.weight: Font.DemiBold
                color: Qt.rgba(1, 1, 1, 0.4)
            }
            Grid {
                id: focusGrid
                objectName: "notchToolsFocus"
                width: parent.width
                columns: 4
                spacing: 8
                // The delegates reach this view by id (Qt 6.4 has no bound components).
                // qmllint disable unqualified
                Repeater {
                    model: [
                        { "action": "pomodoro", "tint": Colors.orange },
                        { "action": "keepAwake", "tint": tools.cocoa.highlight },
                        { "action": "desktopIcons", "tint": tools.cocoa.space },
                        { "action": "cleanKeyboard", "tint": tools.cocoa.soft }
                    ]
                    delegate: NotchToolTile {
                        required property var modelData
                        readonly property string action: modelData.action
                        objectName: "notchTool_" + action
                        width: everyday.cell
                        active: action === "pomodoro" ? tools.focusTimer !== null && tools.focusTimer.isRunning
                              : action === "cleanKeyboard" ? false : local.isOn(action, local.version)
                        title: action === "pomodoro" && active ? Lang.pick("停止计时", "Stop") : NotchActions.title(action)
                        symbol: NotchActions.symbol(action)
                        tint: modelData.tint
                        busy: tools.busy === action
                        enabled: tools.busy === ""
                        onClicked: tools.runAction(action)
                    }
                }
                // qmllint enable unqualified
            }

            Rectangle {
                objectName: "notchToolsModel"
                visible: tools.model !== null
                width: parent.width
                height: modelRow.implicitHeight + 20
                radius: 16
                color: Qt.rgba(1, 0.945, 0.863, 0.075)
                Row {
                    id: modelRow
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "cpu"
                        size: 10
                        color: tools.cocoa.highlight
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: tools.model ? tools.model.name + " · " + tools.model.sizeText : ""
                        font.pointSize: 10
                        color: Qt.rgba(1, 1, 1, 0.6)
                    }
                }
            }
        }
    }
}
