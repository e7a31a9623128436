import QtQuick
import Vesk.Design

// The mascot's place on the Overview. The animated mascot is not part of this
// build: the view takes the Overview's arguments and shows the still mark.
Item {
    id: hero
    objectName: "pemmoHero"
    property string mood: "happy"
    property bool busy: false
    property string prop: "none"
    property bool patrolling: false
    property real size: 126
    property bool bare: true

    width: size
    height: size
    Accessible.ignored: true

    BrandMark {
        anchors.centerIn: parent
        width: hero.size * 0.62
        height: width
    }
}
