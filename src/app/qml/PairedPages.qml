pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design

// Two related pages under one segmented control; flipping the segment
// changes only this pager's page.
Item {
    id: pager
    property var pages: []
    property string current

    Row {
        id: segments
        objectName: "pairSegments"
        x: 28
        y: 14
        spacing: 0
        Rectangle {
            width: segmentRow.implicitWidth + 4
            height: segmentRow.implicitHeight + 4
            radius: 8
            color: Colors.alpha(Colors.base, 0.06)
            Row {
                id: segmentRow
                x: 2
                y: 2
                Repeater {
                    model: pager.pages
                    delegate: AbstractButton {
                        id: segment
                        required property var modelData
                        readonly property bool isCurrent: modelData.page === pager.current
                        focusPolicy: Qt.NoFocus
                        leftPadding: 14
                        rightPadding: 14
                        topPadding: 4
                        bottomPadding: 4
                        Accessible.name: modelData.label
                        Accessible.selected: isCurrent
                        onClicked: pager.current = modelData.page
                        background: Rectangle {
                            radius: 6
                            color: segment.isCurrent ? Theme.palette.surface : "transparent"
                            border.width: segment.isCurrent ? 0.5 : 0
                            border.color: Colors.alpha(Colors.base, 0.08)
                        }
                        contentItem: SteadyLabel {
                            text: segment.modelData.label
                            font: Fonts.system(12)
                            heavyFont: Fonts.system(12, Font.DemiBold)
                            heavy: segment.isCurrent
                            color: segment.isCurrent ? Colors.primary : Colors.secondary
                        }
                    }
                }
            }
        }
    }

    // The router's own view of the page, without pairs (loaded by URL: the
    // router builds this pager, so the two files cannot name each other).
    Loader {
        id: inner
        anchors.top: segments.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        Component.onCompleted: setSource(Qt.resolvedUrl("PageView.qml"), { page: pager.current, allowPairs: false })
    }
    Binding {
        target: inner.item
        property: "page"
        value: pager.current
        when: inner.status === Loader.Ready
    }
}
