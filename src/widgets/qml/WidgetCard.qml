import QtQuick
import Vesk.Design
import Vesk.Widgets

// The card one widget is drawn on: its background by style, full colour or
// muted (a fade of 0.35 s between them), the rim, and inside a padding of 16
// points the content for its size and kind. The gallery shows it as a
// preview: always in full colour with the quiet rim.
Item {
    id: card
    required property string kind
    required property string size
    required property bool tinted
    required property bool fullColor
    required property WidgetLiveState live
    property bool preview: false
    // The two quick actions of the large widgets.
    property var actions: ["clean", "checkup"]
    property real radius: 22

    // 1 in full colour, 0 muted.
    property real colorAmount: card.preview || card.fullColor ? 1 : 0
    Behavior on colorAmount {
        NumberAnimation {
            duration: 350
            easing.type: Easing.InOutQuad
        }
    }
    readonly property bool muted: !card.preview && !card.fullColor
    readonly property WidgetLook look: WidgetLook {
        muted: card.muted
        tinted: card.tinted
        preview: card.preview
    }

    function desaturated(c: color, amount: real): color {
        return Qt.hsla(c.hslHue, c.hslSaturation * amount, c.hslLightness, 1);
    }

    // Glass: the surface colour in full colour, frosted with a black veil muted.
    Rectangle {
        objectName: "glassBackground"
        anchors.fill: parent
        visible: !card.tinted
        radius: card.radius
        color: Qt.tint(Qt.rgba(0.32, 0.33, 0.36, 0.78), Colors.alpha(Theme.palette.surface, card.colorAmount))
        Rectangle {
            anchors.fill: parent
            radius: card.radius
            color: Qt.rgba(0, 0, 0, 0.12 * (1 - card.colorAmount))
        }
    }
    // Tinted: highlight to accent, desaturated (0.35) and half clear (0.55) muted.
    Rectangle {
        objectName: "tintedBackground"
        anchors.fill: parent
        visible: card.tinted
        radius: card.radius
        opacity: 0.55 + 0.45 * card.colorAmount
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop {
                position: 0
                color: card.desaturated(Theme.palette.highlight, 0.35 + 0.65 * card.colorAmount)
            }
            GradientStop {
                position: 1
                color: card.desaturated(Theme.palette.accent, 0.35 + 0.65 * card.colorAmount)
            }
        }
    }
    // The rim: white, fading from top to bottom; brighter when muted.
    Canvas {
        id: rim
        objectName: "widgetRim"
        anchors.fill: parent
        readonly property real topAlpha: 0.15 + 0.30 * (1 - card.colorAmount)
        readonly property real bottomAlpha: 0.04 + 0.04 * (1 - card.colorAmount)
        onTopAlphaChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            const g = ctx.createLinearGradient(0, 0, 0, height);
            g.addColorStop(0, Qt.rgba(1, 1, 1, rim.topAlpha));
            g.addColorStop(1, Qt.rgba(1, 1, 1, rim.bottomAlpha));
            ctx.strokeStyle = g;
            ctx.lineWidth = 0.8;
            const r = card.radius;
            const w = width - 0.8;
            const h = height - 0.8;
            ctx.beginPath();
            ctx.roundedRect(0.4, 0.4, w, h, r, r);
            ctx.stroke();
        }
    }

    // The content for the size and kind, made afresh when either changes.
    readonly property string content: card.size === "small" ? card.kind : card.size + "-" + card.kind
    readonly property var files: ({
            "pemmo": "PemmoContent.qml",
            "space": "WidgetSpaceBlock.qml",
            "cleanable": "CleanableContent.qml",
            "medium-advice": "AdviceContent.qml",
            "medium-performance": "PerformanceContent.qml",
            "large-performance": "PerformanceLargeContent.qml",
            "large-overview": "OverviewContent.qml"
        })
    function loadContent() {
        const file = card.files[card.content] || "OverviewContent.qml";
        const properties = {
            "look": card.look,
            "live": card.live
        };
        if (card.size === "large")
            properties.actions = card.actions;
        contentLoader.setSource(Qt.resolvedUrl(file), properties);
    }
    onContentChanged: card.loadContent()
    Component.onCompleted: card.loadContent()
    Loader {
        id: contentLoader
        objectName: "widgetContent"
        anchors.fill: parent
        anchors.margins: 16
    }
}
