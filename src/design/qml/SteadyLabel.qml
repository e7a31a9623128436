import QtQuick

// The title of a tab, segment or chip that is set in a heavier weight while
// it is the chosen one, yet keeps one width either way: it always takes the
// room of its heavier weight, so choosing it never pushes its neighbours.
Item {
    id: label
    property alias text: shown.text
    property alias color: shown.color
    property font font
    property font heavyFont
    property bool heavy: false

    implicitWidth: Math.max(shown.implicitWidth, Math.ceil(heavyMetrics.advanceWidth))
    implicitHeight: shown.implicitHeight

    Text {
        id: shown
        textFormat: Text.PlainText
        anchors.centerIn: parent
        font: label.heavy ? label.heavyFont : label.font
    }
    TextMetrics {
        id: heavyMetrics
        text: shown.text
        font: label.heavyFont
    }
}
