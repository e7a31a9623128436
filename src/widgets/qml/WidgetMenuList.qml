pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design
import Vesk.Widgets

// A menu in a popup window of its own, so that it is never cut by the small
// panel it belongs to. An entry is { key, text, symbol, checked, destructive,
// separator, submenu }; choosing one announces its key, pointing at one with
// a submenu announces `submenuAt` with the row's place on the screen. It
// closes when it loses the focus, as a press elsewhere takes it.
ThemedWindow {
    id: menu
    property var entries: []
    // Stays open without the focus (while its submenu has it).
    property bool keepOpen: false
    signal chosen(string key)
    signal submenuAt(string key, point place)

    flags: Qt.Popup | Qt.FramelessWindowHint | Qt.NoDropShadowWindowHint
    color: Theme.palette.surface
    width: 230
    height: list.implicitHeight + 12

    // Shows the menu with its top left at `place` (screen points), kept on
    // the screen.
    function popupAt(place: point) {
        const right = Screen.desktopAvailableWidth > 0 ? Screen.desktopAvailableWidth : place.x + menu.width;
        const bottom = Screen.desktopAvailableHeight > 0 ? Screen.desktopAvailableHeight : place.y + menu.height;
        menu.x = Math.max(0, Math.min(place.x, right - menu.width));
        menu.y = Math.max(0, Math.min(place.y, bottom - menu.height));
        menu.show();
        menu.requestActivate();
    }

    // A press anywhere else takes the focus away: the menu goes.
    function checkLeft() {
        leaving.restart();
    }
    function closeIfLeft() {
        if (!menu.active && !menu.keepOpen)
            menu.close();
    }
    onActiveChanged: {
        if (!menu.active)
            leaving.restart();
    }
    // The focus may only be passing to the submenu: judged once the events
    // of the moment have run.
    Timer {
        id: leaving
        interval: 0
        onTriggered: menu.closeIfLeft()
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: Colors.alpha(Colors.base, 0.15)
    }
    Shortcut {
        sequence: "Escape"
        onActivated: menu.close()
    }
    Column {
        id: list
        x: 6
        y: 6
        width: parent.width - 12
        Repeater {
            model: menu.entries
            delegate: Item {
                id: entry
                required property var modelData
                readonly property bool separator: modelData.separator === true
                width: list.width
                height: separator ? 9 : 26
                Rectangle {
                    visible: entry.separator
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 1
                    color: Colors.alpha(Colors.base, 0.12)
                }
                Rectangle {
                    visible: !entry.separator
                    anchors.fill: parent
                    radius: 5
                    color: area.containsMouse ? Theme.palette.accent : "transparent"
                    readonly property color ink: area.containsMouse ? Theme.palette.onAccent
                                                                    : entry.modelData.destructive ? Colors.red
                                                                                                   : Colors.primary
                    Symbol {
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        visible: (entry.modelData.symbol || "") !== ""
                        name: entry.modelData.symbol || ""
                        size: 12
                        color: parent.ink
                    }
                    Text {
                        textFormat: Text.PlainText
                        x: 28
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 48
                        text: entry.modelData.text || ""
                        color: parent.ink
                        font: Fonts.system(13)
                        elide: Text.ElideRight
                    }
                    Symbol {
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        visible: (entry.modelData.submenu || false) === true
                        name: "chevron.right"
                        size: 10
                        color: parent.ink
                    }
                    MouseArea {
                        id: area
                        objectName: "menu_" + entry.modelData.key
                        anchors.fill: parent
                        hoverEnabled: true
                        onContainsMouseChanged: {
                            if (containsMouse && entry.modelData.submenu)
                                menu.submenuAt(entry.modelData.key,
                                               Qt.point(menu.x + menu.width - 4, menu.y + list.y + entry.y));
                        }
                        onClicked: {
                            if (entry.modelData.submenu) {
                                menu.submenuAt(entry.modelData.key,
                                               Qt.point(menu.x + menu.width - 4, menu.y + list.y + entry.y));
                                return;
                            }
                            menu.chosen(entry.modelData.key);
                        }
                    }
                }
            }
        }
    }
}
