import QtQuick
import QtQuick.Controls
import Vesk.Cleaning
import Vesk.Design

// Search, sort and "selected only" over the junk result list.
Row {
    id: bar
    property JunkPage page
    spacing: 10

    Rectangle {
        width: Math.min(320, bar.width * 0.45)
        height: Math.ceil(searchMetrics.height) + 14
        radius: 8
        color: Colors.alpha(Colors.primary, 0.05)
        FontMetrics { id: searchMetrics; font: field.font }
        Row {
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            spacing: 6
            Symbol { anchors.verticalCenter: parent.verticalCenter; name: "magnifyingglass"; size: 13; color: Colors.secondary }
            SearchField {
                id: field
                objectName: "junkSearch"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 40
                height: parent.height
                placeholderText: Lang.pick("按名称、应用或路径搜索", "Search by name, app or path")
                // Named as its hint reads: the hint is gone once typing starts.
                Accessible.name: placeholderText
                text: bar.page.query
                onTextEdited: bar.page.query = text
                font: Fonts.system(13)
            }
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                objectName: "clearSearch"
                visible: bar.page.query.length > 0
                name: "xmark.circle.fill"
                size: 13
                color: Colors.secondary
                Accessible.name: Lang.pick("清除搜索", "Clear search")
                MouseArea { anchors.fill: parent; onClicked: bar.page.query = "" }
            }
        }
    }
    // Sort: a menu-style picker showing the current order.
    VeskButton {
        id: sortButton
        objectName: "junkSort"
        anchors.verticalCenter: parent.verticalCenter
        text: bar.page.sortLabels[bar.page.sortIndex]
        symbol: "arrow.up.arrow.down"
        Accessible.name: Lang.pick("排序", "Sort")
        onClicked: sortMenu.popup(sortButton, 0, sortButton.height + 4)
        Menu {
            id: sortMenu
            title: Lang.pick("排序", "Sort")
            MenuItem {
                text: bar.page.sortLabels[0]
                checkable: true
                checked: bar.page.sortIndex === 0
                onTriggered: bar.page.sortIndex = 0
            }
            MenuItem {
                text: bar.page.sortLabels[1]
                checkable: true
                checked: bar.page.sortIndex === 1
                onTriggered: bar.page.sortIndex = 1
            }
        }
    }
    // Selected only: the box and its label both flip it.
    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        CheckBox {
            id: onlySelectedBox
            objectName: "junkOnlySelected"
            anchors.verticalCenter: parent.verticalCenter
            checked: bar.page.onlySelected
            onToggled: bar.page.onlySelected = checked
            Accessible.name: onlySelectedLabel.text
        }
        Text {
            id: onlySelectedLabel
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.pick("仅看已选", "Selected Only")
            font: Fonts.system(12)
            color: Colors.primary
            MouseArea { anchors.fill: parent; onClicked: bar.page.onlySelected = !bar.page.onlySelected }
        }
    }
}
