pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design

// One kind of plug-in: its symbol, title, count and note, then one row per
// plug-in with its checkbox, badges, details, size and a reveal button.
GlassCard {
    id: card
    property string kind
    property var plugins: []
    property var selected: []
    signal toggled(string path, bool on)

    // Title, symbol and note of each kind.
    readonly property var presentation: ({
        audio: { title: Lang.pick("音频驱动与插件", "Audio Drivers & Plug-ins"), symbol: "speaker.wave.2",
                 note: Lang.pick("音频驱动删除后重启生效", "Audio drivers go away after a restart") },
        inputMethod: { title: Lang.pick("输入法", "Input Methods"), symbol: "keyboard",
                       note: Lang.pick("删除前先在「系统设置 → 键盘 → 输入法」里移除它", "Remove it in Keyboard settings first") },
        quickLook: { title: Lang.pick("快速查看插件", "Quick Look Plug-ins"), symbol: "eye", note: "" },
        spotlight: { title: Lang.pick("聚焦搜索插件", "Spotlight Importers"), symbol: "magnifyingglass", note: "" },
        prefPane: { title: Lang.pick("系统设置面板", "Settings Panes"), symbol: "gearshape", note: "" },
        screenSaver: { title: Lang.pick("屏幕保护程序", "Screen Savers"), symbol: "sparkles.tv", note: "" },
        internet: { title: Lang.pick("网页插件", "Internet Plug-ins"), symbol: "globe", note: "" },
        services: { title: Lang.pick("服务（右键菜单）", "Services"), symbol: "contextualmenu.and.cursorarrow", note: "" },
        colorPicker: { title: Lang.pick("取色器", "Color Pickers"), symbol: "eyedropper", note: "" },
        kext: { title: Lang.pick("内核扩展（驱动）", "Kernel Extensions"), symbol: "cpu",
                note: Lang.pick("删除后重启生效；不认识的驱动不要删", "Takes effect after restart; don't remove drivers you don't recognize") }
    })
    readonly property var shown: presentation[kind] || { title: kind, symbol: "puzzlepiece", note: "" }

    objectName: "pluginSection_" + kind
    padding: 16
    radius: 16

    Column {
        width: parent.width
        spacing: 8

        Item {
            width: parent.width
            height: Math.max(titleRow.implicitHeight, noteText.implicitHeight)
            Row {
                id: titleRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: card.shown.symbol
                    color: Colors.secondary
                    size: Fonts.px(14)
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.shown.title
                    font: Fonts.brand(14, Font.Bold)
                    color: Colors.primary
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: countText.implicitWidth + 14
                    height: countText.implicitHeight + 4
                    radius: height / 2
                    color: Colors.quaternary
                    Text {
                        id: countText
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: card.plugins.length
                        font.family: Fonts.scaledSystem10_5.family
                        font.pixelSize: Fonts.scaledSystem10_5.pixelSize
                        font.bold: true
                        color: Colors.primary
                    }
                }
            }
            Text {
                id: noteText
                textFormat: Text.PlainText
                objectName: "sectionNote"
                anchors.verticalCenter: parent.verticalCenter
                anchors.right: parent.right
                width: Math.min(implicitWidth, parent.width - titleRow.width - 16)
                visible: text.length > 0
                text: card.shown.note
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignRight
            }
        }

        Repeater {
            model: card.plugins
            delegate: PluginRow {
                required property var modelData
                width: card.width - 2 * card.padding
                plugin: modelData
                checked: card.selected.indexOf(modelData.path) >= 0
                onToggled: on => card.toggled(modelData.path, on)
            }
        }
    }
}
