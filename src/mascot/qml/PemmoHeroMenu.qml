import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Mascot

// The big mascot's own menu (a secondary click on it): its growth and
// outfit, how to play with it and a saying, the days together, how the Mac
// feels with a way to free up space, and the flavour collection. The texts
// are read afresh each time it opens.
Menu {
    id: menu
    objectName: "heroMenu"

    required property PemmoHeroState hero
    property var texts: ({})
    signal openPage(string name)
    signal openCollection()

    width: 320
    onAboutToShow: menu.texts = menu.hero.menu()

    component Line: Item {
        id: line
        property string text
        property bool header: false
        visible: text.length > 0
        implicitWidth: label.implicitWidth + 16
        implicitHeight: visible ? label.implicitHeight + (header ? 10 : 6) : 0
        // The menu's list is its parent.
        width: parent ? parent.width : implicitWidth
        // In line with the entries' titles.
        Text {
            id: label
            x: 8
            y: line.header ? 6 : 3
            width: line.width - 16
            text: line.text
            wrapMode: Text.Wrap
            font: line.header ? Fonts.system(11, Font.DemiBold) : Fonts.scaledSystem12
            color: line.header ? Colors.secondary : Colors.primary
        }
    }

    // Growth and outfit.
    Line { header: true; text: "Pemmo" }
    Line { objectName: "menuStage"; text: menu.texts.stage ?? "" }
    Line { objectName: "menuGrowth"; text: menu.texts.growth ?? "" }
    Line { objectName: "menuNow"; text: menu.texts.now ?? "" }
    MenuSeparator {}

    // Play.
    Line { header: true; text: Lang.pick("玩法", "Play") }
    Line { text: Lang.pick("把不要的文件拖到我身上，我帮你吃掉", "Drag files onto me and I'll eat them") }
    Line { text: Lang.pick("在我头顶来回划是摸头，肚子上是挠痒", "Rub my head to pet, my belly to tickle") }
    MenuItem {
        objectName: "menuWisdom"
        text: Lang.pick("听Pemmo说句心里话", "A Word from Pemmo")
        onTriggered: menu.hero.brain.sayWisdom(false)
    }

    // Days together, with a memory only.
    MenuSeparator { visible: (menu.texts.days ?? "").length > 0; height: visible ? implicitHeight : 0 }
    Line { objectName: "menuDays"; text: menu.texts.days ?? "" }
    MenuSeparator {}

    // How the Mac feels.
    Line { header: true; text: Lang.pick("身体", "How I Feel") }
    Line { objectName: "menuFeel"; text: (menu.texts.feel ?? []).join("\n") }
    MenuItem {
        objectName: "menuFreeUp"
        visible: menu.texts.freeUp ?? false
        height: visible ? implicitHeight : 0
        text: Lang.pick("去腾点空间", "Free Up Space")
        onTriggered: menu.openPage("junk")
    }
    MenuSeparator {}

    MenuItem {
        objectName: "menuFlavors"
        text: menu.texts.flavors ?? ""
        onTriggered: menu.openCollection()
    }
}
