import QtQuick
import Vesk.Design

// The top of the plug-ins list: how many plug-ins have no application, or
// that every one belongs to an installed application.
GlassCard {
    id: card
    property int orphans: 0
    property int total: 0
    padding: 16
    radius: 16

    Row {
        width: parent.width
        spacing: 12
        Symbol {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            name: card.orphans > 0 ? "exclamationmark.circle.fill" : "checkmark.seal.fill"
            color: card.orphans > 0 ? Colors.orange : Colors.green
            size: Fonts.scaledSystem22.pixelSize
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - icon.width - 12
            spacing: 2
            Text {
                textFormat: Text.PlainText
                objectName: "pluginsSummaryTitle"
                width: parent.width
                text: card.orphans > 0
                      ? Lang.pick(card.orphans + " 个插件找不到所属的 App",
                                  card.orphans + (card.orphans === 1 ? " plug-in without an app" : " plug-ins without an app"))
                      : Lang.pick("所有插件都有对应的 App", "Every plug-in belongs to an installed app")
                font: Fonts.brand(14, Font.Bold)
                color: Colors.primary
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: card.orphans > 0
                      ? Lang.pick("多半是 App 卸载后留下的，已帮你勾好。确认不需要再删。",
                                  "Most likely left behind by uninstalled apps — pre-selected for you. Remove if you don't need them.")
                      : Lang.pick("一共 " + card.total + " 个第三方插件，苹果自带的没有列出。",
                                  card.total + " third-party plug-ins; Apple's own aren't listed.")
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
                wrapMode: Text.Wrap
            }
        }
    }
}
