import QtQuick
import Vesk.Design
import Vesk.Mascot

// The pointer over a mascot, laid over its figure (this item is the body
// frame, top-left origin): hovering moves the eyes and rubs, a press that
// travels 4 points drags the figure on its rubber band and a release flings
// it, a press released sooner pokes it, and a file held over it makes it
// hungry. With reduced motion drags do nothing; hover still pets and taps
// still poke.
Item {
    id: touch

    property PemmoBrain brain: null
    readonly property bool bounce: !MotionPolicy.reduced
    // The file dropped on the mascot; the host decides whether it is eaten.
    signal fileDropped(var urls)
    // A secondary click, at `position` in this item.
    signal menuAsked(point position)

    Accessible.ignored: true

    HoverHandler {
        id: hover
        onPointChanged: touch.hovered(hover.hovered, hover.point.position)
        onHoveredChanged: touch.hovered(hover.hovered, hover.point.position)
    }

    DragHandler {
        id: dragging
        target: null
        dragThreshold: 4
        enabled: touch.bounce && touch.brain !== null
        onTranslationChanged: {
            if (active)
                touch.brain.drag(Qt.size(translation.x, translation.y), centroid.velocity.x)
        }
        onActiveChanged: {
            // The release speed is the fling: the gesture's predicted end lies
            // a quarter second ahead, and four times that distance is the
            // velocity itself.
            if (!active)
                touch.brain.endDrag(Qt.size(centroid.velocity.x, centroid.velocity.y))
        }
    }

    TapHandler {
        dragThreshold: 4
        onTapped: {
            if (touch.brain)
                touch.brain.poke(touch.bounce)
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => touch.menuAsked(eventPoint.position)
    }

    DropArea {
        anchors.fill: parent
        onEntered: drag => {
            if (touch.brain && drag.hasUrls)
                touch.brain.feedHover(true, touch.bounce)
        }
        onExited: {
            if (touch.brain)
                touch.brain.feedHover(false, touch.bounce)
        }
        onDropped: drop => {
            if (touch.brain)
                touch.brain.feedHover(false, touch.bounce)
            if (drop.hasUrls)
                touch.fileDropped(drop.urls)
        }
    }

    function hovered(active, position) {
        PemmoGaze.trackHover(active, touch.mapToItem(null, position))
        if (touch.brain)
            touch.brain.rub(active, position, touch.bounce)
    }
}
