import QtQuick
import Vesk.Design
import Vesk.Widgets

// One desktop widget's panel: its card 8 points in from the window's edges.
// The whole panel drags it; a click without a move opens what the widget
// shows; a right click opens its menu. Dropping an application on it opens
// the uninstaller's review. After a clean-up the card pulses once and shows
// the clean-up's badge at its foot.
ThemedWindow {
    id: window
    required property WidgetPanel panel
    property bool dropTargeted: false

    color: "transparent"
    title: window.panel.title

    // The widget stays on the desktop for the whole run: what it writes is
    // made again in a new language.
    LanguageLoader {
        anchors.fill: parent
        // qmllint disable unqualified
        sourceComponent: Item {
            // Beneath the card: its own buttons take their clicks first.
            MouseArea {
                objectName: "widgetDragArea"
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onPressed: mouse => {
                    if (mouse.button === Qt.RightButton)
                        menu.popupAt(Qt.point(window.x + mouse.x, window.y + mouse.y));
                    else
                        window.panel.dragChanged();
                }
                onPositionChanged: mouse => {
                    if (mouse.buttons & Qt.LeftButton)
                        window.panel.dragChanged();
                }
                onReleased: mouse => {
                    if (mouse.button === Qt.LeftButton)
                        window.panel.dragEnded();
                }
                onCanceled: window.panel.dragCanceled()
            }

            CleanupPulse {
                id: pulse
                anchors.fill: parent
                anchors.margins: 8
                feedbackId: window.panel.live.feedback ? window.panel.live.feedback.id : ""
                WidgetCard {
                    id: card
                    objectName: "widgetCard"
                    anchors.fill: parent
                    kind: window.panel.kind
                    size: window.panel.size
                    tinted: window.panel.tinted
                    fullColor: window.panel.fullColor
                    live: window.panel.live
                    actions: window.panel.actions
                }
            }

            // The last clean-up's badge on a capsule, 8 points above the card's foot.
            Rectangle {
                objectName: "cleanupBadge"
                anchors.horizontalCenter: pulse.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 16
                visible: !!window.panel.live.feedback
                width: Math.min(badge.implicitWidth + 20, window.width - 32)
                height: badge.implicitHeight + 12
                radius: height / 2
                color: Colors.alpha(Theme.palette.surface, 0.94)
                border.width: 0.5
                border.color: Colors.alpha(Colors.base, 0.12)
                CleanupFeedbackBadge {
                    id: badge
                    anchors.centerIn: parent
                    feedback: window.panel.live.feedback || ({})
                    maximumWidth: window.width - 52
                }
            }

            WidgetMenu {
                id: menu
                objectName: "widgetMenu"
                panel: window.panel
            }

            // A dragged file over the card: dimmed, with the red trash.
            Rectangle {
                objectName: "dropOverlay"
                anchors.fill: pulse
                visible: window.dropTargeted
                radius: card.radius
                color: Qt.rgba(0, 0, 0, 0.35)
                Column {
                    anchors.centerIn: parent
                    spacing: 6
                    Symbol {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "trash.fill"
                        size: 30
                        color: "#ff3b30"
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Lang.pick("松手卸载", "Release to uninstall")
                        color: "white"
                        font.pixelSize: TextScale.size(13)
                        font.weight: Font.DemiBold
                    }
                }
            }

            DropArea {
                objectName: "widgetDropArea"
                anchors.fill: parent
                onEntered: drag => {
                    drag.accepted = drag.hasUrls;
                    window.dropTargeted = drag.hasUrls;
                }
                onExited: window.dropTargeted = false
                onDropped: drop => {
                    window.dropTargeted = false;
                    if (!drop.hasUrls)
                        return;
                    drop.accept();
                    window.panel.live.dropApp(drop.urls[0]);
                }
            }
        }
        // qmllint enable unqualified
    }
}
