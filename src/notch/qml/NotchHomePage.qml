import QtQuick
import Vesk.Notch

// The home page: the music card, the date card with the agenda or focus line
// above the shelf tile, and the chosen quick actions without the shelf one
// (the tile leads there already).
Item {
    id: home

    property var focusTimer: null
    property var agenda: null

    signal pageRequested(string page)

    // The clean started here runs until its action returns.
    NotchActionRunner {
        id: runner
        focusTimer: home.focusTimer
    }
    readonly property bool cleaning: runner.running === "clean"
    readonly property var actions: NotchActions.homeActions

    // Once a second while something counts down, once a minute otherwise.
    property int tick: 0
    Timer {
        interval: home.focusTimer && home.focusTimer.isRunning ? 1000 : 30000
        running: home.visible
        repeat: true
        onTriggered: home.tick++
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        spacing: 10

        Row {
            width: parent.width
            height: 132
            spacing: 10

            NotchMusicCard {
                width: parent.width - 176 - parent.spacing
                height: parent.height
                tick: home.tick
                onClicked: home.pageRequested("music")
            }
            Column {
                width: 176
                spacing: 8
                NotchDateCard {
                    width: parent.width
                    height: 132 - 48 - parent.spacing
                    focusTimer: home.focusTimer
                    agenda: home.agenda
                    tick: home.tick
                }
                NotchShelfTile {
                    width: parent.width
                    count: FileShelfPage.count
                    onClicked: home.pageRequested("shelf")
                }
            }
        }

        NotchActionRow {
            objectName: "notchHomeActions"
            width: parent.width
            actions: home.actions
            focusTimer: home.focusTimer
            shelfCount: FileShelfPage.count
            cleaning: home.cleaning
            onTriggered: action => runner.run(action)
        }
    }
}
