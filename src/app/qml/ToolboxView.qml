pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.App

// The page of the system section: the tools as cards in titled sections and
// a foldable "more tools" group, searchable by name, description or keyword.
// A card opens its tool in place, with a button back to the overview; which
// tool is open is the section's remembered child in the navigation.
Item {
    id: toolbox
    objectName: "toolbox"
    readonly property string section: "system"
    readonly property string tool: Navigation.tabs[section] || ""

    ToolboxModel { id: toolboxModel }

    // The overview.
    Flickable {
        id: overview
        objectName: "toolboxOverview"
        anchors.fill: parent
        visible: toolbox.tool.length === 0
        contentWidth: width
        contentHeight: column.height + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            width: Math.min(1050, overview.width - 56)
            x: Math.round((overview.width - width) / 2)
            y: 14
            spacing: 24

            // Header: title and subtitle, the search field at the trailing side.
            Item {
                width: parent.width
                height: Math.max(heading.implicitHeight, searchBox.height)
                PageHeader {
                    id: heading
                    anchors.left: parent.left
                    anchors.right: searchBox.left
                    anchors.rightMargin: 16
                    anchors.bottom: parent.bottom
                    title: Lang.pick("工具箱", "Toolbox")
                    subtitle: Lang.pick("排查问题、日常养护 Mac", "Troubleshoot and look after your Mac")
                }
                Rectangle {
                    id: searchBox
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    width: Math.min(220, parent.width * 0.4)
                    height: Math.ceil(searchMetrics.height) + 14
                    radius: 8
                    color: Colors.alpha(Colors.primary, 0.05)
                    FontMetrics { id: searchMetrics; font: field.font }
                    Symbol {
                        id: glass
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        name: "magnifyingglass"
                        size: 12 * TextScale.current
                        color: Colors.secondary
                    }
                    SearchField {
                        id: field
                        objectName: "toolboxSearch"
                        anchors.left: glass.right
                        anchors.leftMargin: 6
                        anchors.right: clear.visible ? clear.left : parent.right
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        height: parent.height
                        placeholderText: Lang.pick("搜索工具", "Search tools")
                        Accessible.name: Lang.pick("搜索工具", "Search tools")
                        text: toolboxModel.search
                        onTextEdited: toolboxModel.search = text
                        font: Fonts.system(13)
                    }
                    AbstractButton {
                        id: clear
                        objectName: "clearToolboxSearch"
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        visible: toolboxModel.searching
                        focusPolicy: Qt.NoFocus
                        Accessible.name: Lang.pick("清空搜索", "Clear search")
                        onClicked: toolboxModel.search = ""
                        contentItem: Symbol { name: "xmark.circle.fill"; size: 13; color: Colors.secondary }
                        background: null
                    }
                }
            }

            // The sections that hold a match.
            Repeater {
                model: toolboxModel.sections
                delegate: Column {
                    id: sectionBlock
                    required property var modelData
                    width: column.width
                    spacing: 12
                    Text {
                        textFormat: Text.PlainText
                        text: sectionBlock.modelData.title
                        font: Fonts.system(15, Font.DemiBold)
                        color: Colors.primary
                    }
                    BalancedGrid {
                        width: parent.width
                        model: sectionBlock.modelData.tools
                        delegate: ToolCard {
                            required property var modelData
                            tool: modelData
                            searching: toolboxModel.searching
                            onClicked: Navigation.navigate(modelData.id)
                        }
                    }
                }
            }

            // The "more tools" group, when any of its tools matches.
            Column {
                width: column.width
                spacing: 12
                visible: toolboxModel.moreTools.length > 0
                AbstractButton {
                    id: moreHeader
                    objectName: "moreToolsHeader"
                    width: parent.width
                    focusPolicy: Qt.TabFocus
                    Accessible.name: Lang.pick("更多小工具", "More Tools")
                    Accessible.description: toolboxModel.moreShownExpanded ? Lang.pick("已展开", "Expanded") : Lang.pick("已收起", "Collapsed")
                    onClicked: toolboxModel.toggleMore()
                    background: Item {
                        FocusRing {
                            shown: moreHeader.visualFocus
                            shapeRadius: 8
                        }
                    }
                    contentItem: Row {
                        spacing: 8
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.right"
                            size: 11 * TextScale.current
                            color: Colors.secondary
                            rotation: toolboxModel.moreShownExpanded ? 90 : 0
                            Behavior on rotation { enabled: !MotionPolicy.reduced; SpringAnimation { spring: 4; damping: 0.45 } }
                        }
                        Column {
                            spacing: 2
                            Text {
                                textFormat: Text.PlainText
                                text: Lang.pick("更多小工具", "More Tools")
                                font: Fonts.system(15, Font.DemiBold)
                                color: Colors.primary
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: toolboxModel.moreShownExpanded
                                      ? Lang.pick("截图、剪贴板、分屏等效率工具", "Capture, clipboard, window snap and more")
                                      : toolboxModel.moreToolCount + Lang.pick(" 个效率工具，和清理无关，需要时再打开", " productivity tools, not part of cleanup")
                                font: Fonts.system(12)
                                color: Colors.tertiary
                            }
                        }
                        UnreadBadge {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: !toolboxModel.moreShownExpanded && toolboxModel.moreUnread >= 1
                            count: toolboxModel.moreUnread
                        }
                    }
                }
                BalancedGrid {
                    id: moreGrid
                    width: parent.width
                    visible: opacity > 0
                    opacity: toolboxModel.moreShownExpanded ? 1 : 0
                    height: toolboxModel.moreShownExpanded ? implicitHeight : 0
                    Behavior on opacity { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 200 } }
                    model: toolboxModel.moreTools
                    delegate: ToolCard {
                        required property var modelData
                        tool: modelData
                        searching: toolboxModel.searching
                        onClicked: Navigation.navigate(modelData.id)
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "toolboxNoMatch"
                visible: toolboxModel.noMatch
                width: column.width
                wrapMode: Text.Wrap
                text: Lang.pick("没有找到匹配工具，试试电池、PDF、截图或 clipboard。", "No match. Try battery, PDF, screenshot or clipboard.")
                font: Fonts.system(13)
                color: Colors.secondary
            }
        }
    }

    // The open tool, under a button back to the overview.
    AbstractButton {
        id: back
        objectName: "toolboxBack"
        visible: toolbox.tool.length > 0
        x: 22
        y: 0
        focusPolicy: Qt.TabFocus
        hoverEnabled: true
        leftPadding: 6
        rightPadding: 8
        topPadding: 4
        bottomPadding: 4
        Accessible.name: Lang.pick("工具箱", "Toolbox")
        onClicked: Navigation.setTab(toolbox.section, "")
        background: Rectangle {
            radius: height / 2
            color: back.hovered ? Colors.alpha(Colors.base, 0.06) : "transparent"
            FocusRing {
                shown: back.visualFocus
                shapeRadius: parent.radius
            }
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
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.pick("工具箱", "Toolbox")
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
