import QtQuick
import Vesk.Design
import Vesk.Mascot

// The mascot's profile card: a small live mascot, its stage and outfit, the
// growth toward the next stage, the days together and the button that opens
// the flavour collection. The host passes the page titles (for the
// collection's shortcuts) and opens the pages the collection asks for.
GlassCard {
    id: card
    objectName: "pemmoProfileCard"

    property var pageTitles: ({})
    property bool showDex: false
    signal openPage(string name)

    readonly property alias profile: profile
    padding: 18

    PemmoProfile { id: profile }

    Component.onCompleted: profile.reload()
    onVisibleChanged: {
        if (card.visible)
            profile.reload()
    }

    Row {
        spacing: 18

        Rectangle {
            id: avatar
            anchors.verticalCenter: parent.verticalCenter
            width: 96
            height: 96
            radius: 48
            color: Colors.alpha(Theme.palette.accent, 0.1)
            PemmoMini {
                objectName: "profileMini"
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -8
                size: 84
                mood: "happy"
                followsMouse: true
                requireActive: true
                pokeable: true
                showsBubble: true
                bubbleOnRight: false
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Row {
                spacing: 8
                Text {
                    id: stageName
                    textFormat: Text.PlainText
                    objectName: "profileStage"
                    text: profile.stageTitle
                    font: Fonts.brand(20, Font.Bold)
                    color: Colors.primary
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "profileNow"
                    anchors.baseline: stageName.baseline
                    text: profile.nowText
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                }
            }

            Column {
                spacing: 4
                Rectangle {
                    id: bar
                    objectName: "profileBar"
                    visible: !profile.grownUp
                    readonly property real fraction: profile.progressTotal > 0 ? profile.progressValue / profile.progressTotal : 0
                    width: 280
                    height: 6
                    radius: 3
                    color: Colors.alpha(Theme.palette.accent, 0.15)
                    Rectangle {
                        width: parent.width * bar.fraction
                        height: parent.height
                        radius: parent.radius
                        color: Theme.palette.accent
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "profileAffinity"
                    text: profile.affinityText
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                }
            }

            Row {
                spacing: 12
                Row {
                    objectName: "profileDays"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: profile.daysText.length > 0
                    spacing: 4
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "calendar"
                        size: 12 * TextScale.current
                        color: Colors.secondary
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: profile.daysText
                        font: Fonts.scaledSystem12
                        color: Colors.secondary
                    }
                }
                VeskButton {
                    objectName: "profileFlavors"
                    symbol: "square.grid.2x2.fill"
                    text: profile.flavorsText
                    font: Fonts.scaledSystem12
                    onClicked: card.showDex = true
                }
            }
        }
    }

    PemmoDexView {
        objectName: "PemmoDexView"
        visible: card.showDex
        pageTitles: card.pageTitles
        onDone: card.showDex = false
        onOpenPage: name => card.openPage(name)
    }
}
