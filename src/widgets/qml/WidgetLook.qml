import QtQuick
import Vesk.Design

// The look every widget content draws with: the card's colour scheme, soft
// ink, the text size (the widgets follow the text scale up to 1.2) and the
// accent rule (white when muted or tinted).
QtObject {
    property bool muted: false
    property bool tinted: false
    property bool preview: false

    readonly property bool dark: tinted || muted || Theme.palette.dark
    readonly property color primary: dark ? "white" : "#1d1d1f"
    readonly property color soft: Qt.rgba(primary.r, primary.g, primary.b, 0.68)
    readonly property color orange: "#ff9500"
    readonly property real factor: Math.min(Math.max(TextScale.current, 1), 1.2)

    function pt(size: real): real {
        return size * factor;
    }
    function accent(c: color): color {
        return muted || tinted ? "white" : c;
    }
}
