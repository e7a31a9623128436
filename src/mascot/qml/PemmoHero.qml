pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import QtQuick.Window
import Vesk.Design
import Vesk.Mascot

// The big mascot of the Overview on its track as wide as the page: it walks,
// patrols with the magnifier while the page scans, sweeps while it cleans,
// dozes, follows the pointer, can be petted, dragged and poked, and shows how
// the Mac feels (squeezed by a full disk, sweating when hot, slumped on low
// power). The host passes the page's mood, work and tool; everything that
// lives longer than a frame is in its state and its brain.
Item {
    id: hero
    objectName: "pemmoHero"

    property string mood: "happy"
    property bool busy: false
    property string prop: "none"
    property bool patrolling: false
    property string status
    property string remark
    property real size: 126
    // true left, false right; undefined: by where the mascot stands.
    property var bubbleOnLeft: undefined
    property bool bare: true
    // Page titles by name, for the collection's shortcuts.
    property var pageTitles: ({})
    property bool showDex: false
    // The menu and the collection ask for a page.
    signal openPage(string name)

    readonly property PemmoHeroState state: heroState
    readonly property PemmoBrain brain: heroState.brain

    implicitWidth: size * 2
    implicitHeight: size
    Accessible.ignored: true

    PemmoHeroState {
        id: heroState
        mood: hero.mood
        busy: hero.busy
        prop: hero.prop
        patrolling: hero.patrolling
        status: hero.status
        remark: hero.remark
        size: hero.size
        trackWidth: hero.width
        bubbleOnLeft: hero.bubbleOnLeft
        motionAllowed: !MotionPolicy.reduced
        shown: hero.visible && hero.Window.window !== null && hero.Window.visibility !== Window.Minimized
               && hero.Window.visibility !== Window.Hidden
    }

    // The busy layer's clock: at most 30 frames a second, and only while
    // it animates; otherwise the layer is drawn once per change.
    Timer {
        id: timeline
        objectName: "heroTimeline"
        interval: 1000 / 30
        repeat: true
        running: heroState.busyAnimating
        triggeredOnStart: true
        onTriggered: layer.t = PemmoMiniRules.now()
        onRunningChanged: {
            if (!running)
                layer.t = 0
        }
    }

    // Footprints along the track.
    Repeater {
        model: PemmoMarkList { id: prints; marks: hero.brain.prints }
        delegate: Rectangle {
            id: print
            required property string key
            readonly property var mark: prints.byKey[print.key] ?? { x: 0, left: true }
            readonly property real side: print.mark.left ? -1 : 1
            width: hero.size * 0.05
            height: hero.size * 0.022
            radius: height / 2
            color: Colors.alpha(Theme.palette.accent, 0.2)
            x: hero.width / 2 + heroState.halfWidth * print.mark.x + print.side * hero.size * 0.07 - width / 2
            y: hero.height / 2 + hero.size * 0.235 - height / 2
            // Fades in over 0.3 s on the walk's own frames, not on an
            // animation of its own that would draw the window sixty times a
            // second.
            property real born: 0
            Component.onCompleted: born = hero.brain.frameTime
            opacity: MotionPolicy.reduced ? 1 : Math.min(1, Math.max(0, hero.brain.frameTime - born) / 0.3)
        }
    }

    // The figure block, moved along the track.
    Item {
        id: block
        objectName: "heroBlock"
        width: hero.size
        height: hero.size
        x: (hero.width - width) / 2 + heroState.halfWidth * hero.brain.x
        y: (hero.height - height) / 2

        // Backdrop: a ground shadow, or the glow.
        Rectangle {
            visible: hero.bare
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: hero.size * 0.36
            width: hero.size * 0.5
            height: hero.size * 0.07
            radius: height / 2
            color: Colors.alpha(Theme.palette.accent, 0.13)
        }
        Rectangle {
            visible: !hero.bare
            anchors.centerIn: parent
            width: hero.size * 1.1
            height: width
            radius: width / 2
            gradient: Gradient {
                GradientStop { position: 0; color: Colors.alpha(Theme.palette.highlight, 0.28) }
                GradientStop { position: 0.5; color: Colors.alpha(Theme.palette.accent, 0.08) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        Rectangle {
            visible: !hero.bare
            anchors.fill: parent
            anchors.margins: hero.size * 0.06
            radius: width / 2
            color: "transparent"
            border.width: Math.max(hero.size * 0.012, 2)
            border.color: Colors.alpha(Theme.palette.accent, 0.14)
        }

        // Squeezed between pages while the disk is short of room.
        PemmoCrowd {
            objectName: "heroCrowd"
            anchors.centerIn: parent
            size: hero.size
            level: heroState.crowdLevel
            opacity: heroState.crowdLevel > 0 ? 1 : 0
            scale: heroState.crowdLevel > 0 ? 1 : 1.3
            visible: opacity > 0
            Behavior on opacity { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 300 } }
            Behavior on scale { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 300 } }
        }

        PemmoHeroFigure {
            id: layer
            objectName: "heroLayer"
            hero: heroState
            bare: hero.bare
        }

        // What it eats flies in; hearts start where the figure is.
        Repeater {
            model: PemmoMarkList { id: crumbs; marks: hero.brain.crumbs }
            delegate: PemmoCrumbView {
                required property string key
                width: hero.size
                height: hero.size
                size: hero.size
                crumb: crumbs.byKey[key] ?? { from: Qt.point(0, 0), color: "transparent", spin: 0 }
            }
        }
        Repeater {
            model: PemmoMarkList { id: hearts; marks: hero.brain.hearts }
            delegate: PemmoHeartView {
                required property string key
                x: hero.brain.dragOffset.width
                y: hero.brain.dragOffset.height
                width: hero.size
                height: hero.size
                size: hero.size
                heart: hearts.byKey[key] ?? { dx: 0, tilt: 0 }
            }
        }

        // Hungry while files hover over it: a dashed ring.
        Shape {
            id: hunger
            objectName: "heroHunger"
            anchors.fill: parent
            anchors.margins: hero.size * 0.02
            readonly property real line: Math.max(hero.size * 0.016, 2)
            opacity: hero.brain.hungry ? 1 : 0
            scale: hero.brain.hungry ? 1 : 1.1
            visible: opacity > 0
            layer.enabled: true
            layer.samples: 4
            Behavior on opacity { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 200 } }
            Behavior on scale { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 200 } }
            ShapePath {
                strokeColor: Colors.alpha(Theme.palette.accent, 0.7)
                strokeWidth: hunger.line
                fillColor: "transparent"
                strokeStyle: ShapePath.DashLine
                dashPattern: [hero.size * 0.05 / hunger.line, hero.size * 0.035 / hunger.line]
                PathAngleArc {
                    centerX: hunger.width / 2
                    centerY: hunger.height / 2
                    radiusX: hunger.width / 2 - hunger.line / 2
                    radiusY: radiusX
                    startAngle: 0
                    sweepAngle: 360
                }
            }
        }

        // A burst of stars on each celebration.
        PemmoStarBurst {
            id: burst
            objectName: "heroBurst"
            anchors.centerIn: parent
            size: hero.size
            seed: hero.brain.celebrate
            visible: t > 0 && t < 1
            NumberAnimation {
                id: burstRun
                target: burst
                property: "t"
                from: 0
                to: 1
                duration: 1400
            }
            Connections {
                target: hero.brain
                function onCelebrateChanged() { burstRun.restart() }
            }
        }

        // A "z" drifting up toward the middle while it dozes.
        Text {
            id: letter
            textFormat: Text.PlainText
            objectName: "heroZ"
            property real p: 0
            visible: heroState.dozeLetter && p > 0 && p < 1
            text: "z"
            font.pixelSize: Math.max(1, hero.size * 0.09)
            font.bold: true
            color: Colors.alpha(Theme.palette.accent, 0.7)
            x: block.width / 2 - width / 2 + heroState.side * hero.size * (0.2 + letter.p * 0.08)
            y: block.height / 2 - height / 2 - hero.size * (0.18 + letter.p * 0.16)
            scale: 0.6 + 0.6 * letter.p
            opacity: Math.sin(letter.p * Math.PI)
            // 2.2 s from the bottom to the top, in 10 steps a second: the
            // letter drifts a pixel a step, and a dozing mascot should cost
            // next to nothing.
            property real driftStart: 0
            Timer {
                id: drift
                interval: 100
                repeat: true
                onTriggered: {
                    letter.p = Math.min(1, (Date.now() - letter.driftStart) / 2200)
                    if (letter.p >= 1)
                        stop()
                }
            }
            Connections {
                target: hero.brain
                function onZzzChanged() {
                    letter.driftStart = Date.now()
                    letter.p = 0.001
                    drift.restart()
                }
            }
        }

        // The bubble beside the figure, toward its side. Its room is sized
        // for the text, not the figure: its two lines hold the longest
        // sayings whole at every text size, also beside the smaller figure of
        // a low window; and it never rises above the hero's own top, where
        // the page's text lies.
        Item {
            id: bubbleFrame
            width: 250 * TextScale.current
            height: bubble.height
            x: heroState.bubbleLeft ? block.width / 2 - hero.size * 0.12 - width : block.width / 2 + hero.size * 0.12
            y: Math.max(-block.y, block.height / 2 - height / 2 - hero.size * 0.36)
            PemmoBubble {
                id: bubble
                objectName: "heroBubble"
                readonly property bool shown: heroState.bubbleText.length > 0
                text: shown ? heroState.bubbleText : text
                maxWidth: bubbleFrame.width
                x: heroState.bubbleLeft ? bubbleFrame.width - width : 0
                transformOrigin: heroState.bubbleLeft ? Item.BottomRight : Item.BottomLeft
                opacity: shown ? 1 : 0
                scale: shown ? 1 : 0.6
                visible: opacity > 0
                Behavior on opacity { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 180 } }
                Behavior on scale { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 220; easing.type: Easing.OutBack } }
            }
        }

        // The pointer over the figure: pets, drags, pokes and feeding.
        PemmoTouch {
            id: touch
            objectName: "heroTouch"
            x: layer.frame.x
            y: layer.frame.y
            width: layer.frame.width
            height: layer.frame.height
            brain: hero.brain
            onMenuAsked: position => {
                menu.wanted = true
                menu.item.openAt(touch, position)
            }
            onFileDropped: urls => heroState.feeder.drop(urls)
        }
    }

    // The menu, the meal's dialog and the collection are read and built when
    // first asked for: the start does not look up the types they use.
    OnDemand {
        id: menu
        source: Qt.resolvedUrl("PemmoHeroMenu.qml")
        properties: ({ hero: heroState })
    }
    Connections {
        target: menu.item
        ignoreUnknownSignals: true
        function onOpenPage(name: string) { hero.openPage(name) }
        function onOpenCollection() { hero.showDex = true }
    }

    OnDemand {
        wanted: heroState.feeder.hasPlan
        source: Qt.resolvedUrl("PemmoFeastDialog.qml")
        properties: ({ feeder: heroState.feeder })
    }

    OnDemand {
        id: dex
        wanted: hero.showDex
        source: Qt.resolvedUrl("PemmoDexView.qml")
        properties: ({ objectName: "heroDex", visible: true, pageTitles: hero.pageTitles })
    }
    Binding {
        target: dex.item
        property: "visible"
        value: hero.showDex
        when: dex.item !== null
    }
    Binding {
        target: dex.item
        property: "pageTitles"
        value: hero.pageTitles
        when: dex.item !== null
    }
    Connections {
        target: dex.item
        ignoreUnknownSignals: true
        function onDone() { hero.showDex = false }
        function onOpenPage(name: string) { hero.openPage(name) }
    }
}
