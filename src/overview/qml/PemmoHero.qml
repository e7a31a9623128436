import QtQuick
import Vesk.Mascot

// The mascot's place on the Overview: the drawn figure, still, with the
// Overview's mood and the tool its work asks for (the magnifier while it
// scans, the broom while it cleans). Until the mascot's memory reaches this
// page there is no growth to show, so the figure is at its first stage, the
// puddle. Walking, blinking, speech and feeding are not part of this build.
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

    PemmoFigure {
        anchors.fill: parent
        stage: "liquid"
        look: "plain"
        mood: hero.mood
    }
    PemmoPropView {
        anchors.centerIn: parent
        size: hero.size
        prop: hero.prop
        facing: 1
    }
}
