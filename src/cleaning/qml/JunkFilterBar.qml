import QtQuick
import QtQuick.Controls
import Vesk.Design

// Search, sort and "selected only" over the junk result list.
Row {
    id: bar
    property var page
    spacing: 10

    Rectangle {
        width: Math.min(320, bar.width * 0.45)
        height: field.implicitHeight + 8
        radius: 8
        color: Colors.alpha(Colors.primary, 0.05)
        Row {
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            spacing: 6
            Symbol { anchors.verticalCenter: parent.verticalCenter; name: "magnifyingglass"; size: 13; color: Colors.secondary }
            TextField {
                id: field
                objectName: "junkSearch"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 40
                background: null
                placeholderText: Lang.pick("按名称、应用或路径搜索", "Search by name, app or path")
                text: bar.page.query
                onTextEdited: bar.page.query = text
                font: Fonts.system(13)
                color: Colors.primary
            }
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                visible: bar.page.query.length > 0
                name: "xmark.circle.fill"
                size: 13
                color: Colors.secondary
                Accessible.name: Lang.pick("清除搜索", "Clear search")
                MouseArea { anchors.fill: parent; onClicked: bar.page.query = "" }
            }
        }
    }
    ComboBox {
        anchors.verticalCenter: parent.verticalCenter
        model: bar.page.sortLabels
        currentIndex: bar.page.sortIndex
        onActivated: (i) => bar.page.sortIndex = i
        Accessible.name: Lang.pick("排序", "Sort")
        font: Fonts.system(12)
    }
    CheckBox {
        anchors.verticalCenter: parent.verticalCenter
        text: Lang.pick("仅看已选", "Selected Only")
        checked: bar.page.onlySelected
        onToggled: bar.page.onlySelected = checked
        font: Fonts.system(12)
    }
}
