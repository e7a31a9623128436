import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.App

// The toolbox page of the system section. Its tool grid is not part of this
// build: it shows the toolbox's header, or the tool page it was opened on
// with a way back to the toolbox.
Item {
    id: toolbox
    objectName: "toolbox"
    // The section the toolbox belongs to; also the key of its remembered
    // tool and of its title.
    readonly property string section: "system"
    readonly property string tool: Navigation.tabs[section] || ""

    PlaceholderPage {
        anchors.fill: parent
        visible: toolbox.tool.length === 0
        page: toolbox.section
    }

    AbstractButton {
        id: back
        visible: toolbox.tool.length > 0
        x: 22
        y: 0
        focusPolicy: Qt.NoFocus
        hoverEnabled: true
        leftPadding: 6
        rightPadding: 8
        topPadding: 4
        bottomPadding: 4
        onClicked: Navigation.setTab(toolbox.section, "")
        background: Rectangle {
            radius: height / 2
            color: back.hovered ? Colors.alpha(Colors.base, 0.06) : "transparent"
        }
        contentItem: Row {
            spacing: 4
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.left"
                size: 12 * TextScale.current
                color: Colors.secondary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Pages.titles[toolbox.section]
                font: Fonts.system(12, Font.Medium)
                color: Colors.secondary
            }
        }
    }
    PageView {
        visible: toolbox.tool.length > 0
        anchors.top: back.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        page: toolbox.tool
        allowPairs: true
    }
}
