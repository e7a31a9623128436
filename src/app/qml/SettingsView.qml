import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.App

// The settings page: its header, the tab bar, the chosen tab's sections (as
// the modules contribute them) and a footnote, in one scrolling column at
// most 860 pt wide. Every control writes its setting at once; there is no
// Apply.
Item {
    id: view
    objectName: "page_settings"

    // Made with the page: its snapshot values are read now, and the
    // modules' sections are made and published for the tabs.
    SettingsModel {
        id: settingsModel
    }
    property alias settings: settingsModel

    // A change of language, theme, text size or simple mode builds the
    // window's content, and with it this page, again (the main window's
    // rule), so every text here follows at once.
    Loader {
        id: content
        anchors.fill: parent
        sourceComponent: page
    }

    // The page's content reaches the model through this file's context (see below).
    // qmllint disable unqualified
    Component {
        id: page
        Flickable {
            id: scroller
            objectName: "settingsScroller"
            contentWidth: width
            contentHeight: column.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: column
                width: Math.min(scroller.width - 56, 860)
                x: (scroller.width - width) / 2
                y: 24
                spacing: 18

                Row {
                    id: head
                    width: column.width
                    spacing: 14
                    IconBadge {
                        id: badge
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: Pages.symbol("settings")
                        color: Theme.palette[Pages.accent("settings")]
                        size: 40
                    }
                    PageHeader {
                        anchors.verticalCenter: parent.verticalCenter
                        width: head.width - badge.width - head.spacing
                        title: Pages.title("settings")
                        subtitle: Lang.pick("字太小、功能太多，都可以在「通用 › 使用方式」里调",
                                            "Text too small or too many features? Adjust under General › Ease of Use")
                    }
                }

                SettingsTabBar {
                    width: column.width
                    selected: settingsModel.tab
                    onPicked: raw => settingsModel.setTab(raw)
                }

                // The chosen tab: the sections the modules place on it.
                SettingsPlace {
                    id: tabHost
                    objectName: "settingsTab_" + tabHost.name
                    width: column.width
                    name: settingsModel.tab
                    gap: 18
                    // A new tab fades in, rising 6 pt.
                    onNameChanged: {
                        if (MotionPolicy.reduced)
                            return
                        tabHost.opacity = 0
                        rise.y = 6
                        enter.restart()
                    }
                    transform: Translate { id: rise }
                }
                ParallelAnimation {
                    id: enter
                    NumberAnimation { target: tabHost; property: "opacity"; to: 1; duration: 220; easing.type: Easing.OutQuad }
                    NumberAnimation { target: rise; property: "y"; to: 0; duration: 260; easing.type: Easing.OutCubic }
                }

                Text {
                    textFormat: Text.PlainText
                    width: column.width
                    topPadding: 6
                    text: Lang.pick("扫描和清理都在本机完成，不会上传任何文件内容。",
                                    "Scanning and cleaning happen on this Mac; file contents are never uploaded.")
                    font: Fonts.scaledSystem10_5
                    color: Colors.tertiary
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    // qmllint enable unqualified
}
