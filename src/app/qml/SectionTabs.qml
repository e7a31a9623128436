import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.App

// The segmented sub-tabs of a section: one pill per page with its symbol,
// title and unread badge; the highlight slides to the chosen tab.
Item {
    id: tabs
    property var pages: []
    property string selection
    signal chosen(string page)

    implicitHeight: scroller.height + 12 + 1

    Flickable {
        id: scroller
        x: 23
        width: parent.width - 46
        height: strip.implicitHeight + 10
        contentWidth: strip.implicitWidth + 10
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.HorizontalFlick

        // The highlight behind the selected tab.
        Rectangle {
            id: highlight
            readonly property Item target: {
                for (let i = 0; i < repeater.count; ++i) {
                    const item = repeater.itemAt(i)
                    if (item && item.page === tabs.selection)
                        return item
                }
                return null
            }
            visible: target !== null
            x: target ? target.x + 5 : 0
            y: 5
            width: target ? target.width : 0
            height: target ? target.height : 0
            radius: height / 2
            color: Colors.alpha(Theme.palette.accent, 0.14)
            Behavior on x { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }
            Behavior on width { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }
        }

        Row {
            id: strip
            x: 5
            y: 5
            spacing: 4
            Repeater {
                id: repeater
                model: tabs.pages
                delegate: AbstractButton {
                    id: tab
                    required property string modelData
                    readonly property string page: modelData
                    readonly property bool isSelected: page === tabs.selection
                    readonly property int unread: (Pages.revision, Pages.unreadCount(page))
                    focusPolicy: Qt.NoFocus
                    hoverEnabled: true
                    leftPadding: 14
                    rightPadding: 14
                    topPadding: 8
                    bottomPadding: 8
                    Accessible.name: label.text
                    Accessible.selected: isSelected
                    onClicked: tabs.chosen(page)
                    onIsSelectedChanged: if (isSelected) { symbolJelly.bounce(); pillJelly.bounce() }
                    transform: JellyScale { id: pillJelly; amount: 0.5; origin.x: tab.width / 2; origin.y: tab.height / 2 }
                    contentItem: Row {
                        spacing: 7
                        readonly property color ink: tab.isSelected ? Theme.palette.accent : Colors.secondary
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: Pages.symbol(tab.page)
                            size: 13.5 * TextScale.current
                            color: parent.ink
                            transform: JellyScale { id: symbolJelly; amount: 1.5; origin.x: 8; origin.y: 16 }
                        }
                        Text {
                            id: label
                            anchors.verticalCenter: parent.verticalCenter
                            text: (Pages.revision, Pages.title(tab.page))
                            font: Fonts.brand(13.5, tab.isSelected ? Font.Bold : Font.Normal)
                            color: parent.ink
                        }
                        Rectangle {
                            visible: tab.unread >= 1
                            anchors.verticalCenter: parent.verticalCenter
                            width: count.implicitWidth + 10
                            height: count.implicitHeight + 2
                            radius: height / 2
                            color: Colors.red
                            Text {
                                id: count
                                anchors.centerIn: parent
                                text: tab.unread
                                font: Fonts.system(10, Font.Bold)
                                color: "white"
                            }
                        }
                    }
                    background: Rectangle {
                        radius: height / 2
                        color: tab.hovered && !tab.isSelected ? Colors.alpha(Colors.base, 0.04) : "transparent"
                    }
                }
            }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        x: 28
        width: parent.width - 56
        height: 1
        color: Colors.alpha(Colors.base, 0.1)
    }
}
