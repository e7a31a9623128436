import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Mascot

// The big mascot's own menu (a secondary click on it): its growth and
// outfit, how to play with it and a saying, the days together, how the Mac
// feels with a way to free up space, and the flavour collection. The texts
// are read afresh each time it opens. A popup over a plain column, so it
// always opens at its full height.
Popup {
    id: menu
    objectName: "heroMenu"

    required property PemmoHeroState hero
    property var texts: ({})
    signal openPage(string name)
    signal openCollection()

    width: 320
    padding: 0
    topPadding: 4
    bottomPadding: 4
    margins: 8
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // Escape closes only a popup that holds the keyboard.
    focus: true
    background: Rectangle {
        color: Theme.palette.surface
        border.width: 1
        border.color: Colors.alpha(Colors.base, 0.12)
        radius: 6
    }

    // "Now: <outfit> (<when>)" with its schedule kept whole (word joiners,
    // U+2060, between its characters and no-break spaces), so a line too
    // narrow for it all breaks before the bracket, not inside the schedule
    // ("…(18–23 (Fridays from / 17))", "…（周五 17 点 / 起））").
    function scheduleKeptWhole(text: string): string {
        const at = text.search(/[(（]/)
        if (at < 0)
            return text
        return text.slice(0, at) + text.slice(at).replace(/ /g, "\u00a0").split("").join("\u2060")
    }

    // Reads the texts afresh and opens with its corner at `position` of `item`.
    function openAt(item: Item, position: point) {
        menu.texts = menu.hero.menu()
        // Laid out now, so it opens at its full height.
        column.forceLayout()
        const at = item.mapToItem(menu.parent, position.x, position.y)
        menu.x = at.x
        menu.y = at.y
        menu.open()
    }

    component Line: Item {
        id: line
        property string text
        property bool header: false
        visible: text.length > 0
        implicitWidth: label.implicitWidth + 16
        implicitHeight: label.implicitHeight + (header ? 10 : 6)
        width: parent ? parent.width : implicitWidth
        Text {
            id: label
            textFormat: Text.PlainText
            x: 10
            y: line.header ? 6 : 3
            width: line.width - 20
            text: line.text
            wrapMode: Text.Wrap
            font: line.header ? Fonts.system(11, Font.DemiBold) : Fonts.scaledSystem12
            color: line.header ? Colors.secondary : Colors.primary
        }
    }
    component Entry: ItemDelegate {
        id: entry
        width: parent ? parent.width : implicitWidth
        leftPadding: 10
        rightPadding: 10
        topPadding: 6
        bottomPadding: 6
        font: Fonts.scaledSystem12
        contentItem: Text {
            textFormat: Text.PlainText
            text: entry.text
            font: entry.font
            color: Colors.primary
            elide: Text.ElideRight
        }
        background: Rectangle {
            color: entry.hovered ? Colors.alpha(Theme.palette.accent, 0.14) : "transparent"
            radius: 4
        }
    }
    component Divider: Rectangle {
        width: parent ? parent.width - 16 : 0
        x: 8
        height: 1
        color: Colors.alpha(Colors.base, 0.08)
    }

    // The popup's one child, so the popup takes its size from it (a
    // contentItem could not hold the column's id without being built at once).
    Column {
        id: column
        width: menu.availableWidth
        spacing: 2

        // Growth and outfit.
        Line { header: true; text: "Pemmo" }
        Line { objectName: "menuStage"; text: menu.texts.stage ?? "" }
        Line { objectName: "menuGrowth"; text: menu.texts.growth ?? "" }
        Line { objectName: "menuNow"; text: menu.scheduleKeptWhole(menu.texts.now ?? "") }
        Divider {}

        // Play.
        Line { header: true; text: Lang.pick("玩法", "Play") }
        Line { text: Lang.pick("把不要的文件拖到我身上，我帮你吃掉", "Drag files onto me and I'll eat them") }
        Line { text: Lang.pick("在我头顶来回划是摸头，肚子上是挠痒", "Rub my head to pet, my belly to tickle") }
        Entry {
            objectName: "menuWisdom"
            text: Lang.pick("听Pemmo说句心里话", "A Word from Pemmo")
            onClicked: {
                menu.close()
                menu.hero.brain.sayWisdom(false)
            }
        }

        // Days together, with a memory only.
        Divider { visible: (menu.texts.days ?? "").length > 0 }
        Line { objectName: "menuDays"; text: menu.texts.days ?? "" }
        Divider {}

        // How the Mac feels.
        Line { header: true; text: Lang.pick("身体", "How I Feel") }
        Line { objectName: "menuFeel"; text: (menu.texts.feel ?? []).join("\n") }
        Entry {
            objectName: "menuFreeUp"
            visible: menu.texts.freeUp ?? false
            text: Lang.pick("去腾点空间", "Free Up Space")
            onClicked: {
                menu.close()
                menu.openPage("junk")
            }
        }
        Divider {}

        Entry {
            objectName: "menuFlavors"
            text: menu.texts.flavors ?? ""
            onClicked: {
                menu.close()
                menu.openCollection()
            }
        }
    }
}
