import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.App

// One top-level page in the sidebar: its icon on a tinted tile, and in the
// wide form its title and unread badge. The selected row sits on a raised
// pill; a hovered row gets a faint ground.
AbstractButton {
    id: row
    property string page
    property string title
    property string symbol
    property color tint: Theme.palette.accent
    property int unread: 0
    // The unread badge's text for the current form.
    property string badge
    property string tooltip
    property bool selected: false
    property bool compact: false
    property int revealIndex: -1

    implicitHeight: 42
    implicitWidth: compact ? 46 : 200
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    leftPadding: compact ? 0 : 7
    rightPadding: compact ? 0 : 10

    Accessible.name: title
    Accessible.role: Accessible.Button
    Accessible.selected: selected
    ToolTip.visible: hovered && ToolTip.text.length > 0
    ToolTip.delay: 600
    ToolTip.text: tooltip

    // The row selected when the window opens is no change: only a later
    // selection squashes.
    property bool built: false
    Component.onCompleted: built = true
    onSelectedChanged: if (selected && built) jelly.bounce()

    background: Item {
        SoftShadow {
            anchors.fill: parent
            anchors.margins: -blur
            visible: row.selected
            radius: 13
            blur: 8
            offsetY: 2
            color: Theme.dark ? Qt.rgba(0, 0, 0, 0.3) : Colors.alpha(Theme.palette.accent, 0.12)
        }
        Rectangle {
            anchors.fill: parent
            radius: 13
            visible: row.selected || row.hovered
            color: row.selected ? Theme.palette.surface : Colors.alpha(Colors.base, 0.045)
            border.width: row.selected ? 0.5 : 0
            border.color: Colors.alpha(Colors.base, 0.05)
        }
    }

    // The icon, title and badge: a child laid out like a content item (inside
    // the padding) rather than the deferred contentItem, so its parts can
    // have ids.
    Item {
        x: row.leftPadding
        y: row.topPadding
        width: row.availableWidth
        height: row.availableHeight
        Item {
            id: icon
            width: 28
            height: 28
            anchors.verticalCenter: parent.verticalCenter
            x: row.compact ? (parent.width - width) / 2 : 0
            transform: JellyScale { id: jelly; amount: 1.6; origin.x: 14; origin.y: 28 }
            Rectangle {
                anchors.fill: parent
                radius: 9
                gradient: row.selected ? tileGradient : null
                color: row.selected ? row.tint : Colors.alpha(row.tint, Theme.dark ? 0.2 : 0.13)
                Gradient {
                    id: tileGradient
                    GradientStop { position: 0; color: Qt.lighter(row.tint, 1.12) }
                    GradientStop { position: 1; color: row.tint }
                }
            }
            Symbol {
                anchors.centerIn: parent
                name: row.symbol
                size: 13 * TextScale.current
                color: row.selected ? Theme.textOn(row.tint) : row.tint
            }
            // The unread badge of the icon-only form.
            Rectangle {
                visible: row.compact && row.unread >= 1
                x: parent.width - width + 7
                y: -6
                height: Math.max(15, compactBadge.implicitHeight + 2)
                width: Math.max(15, compactBadge.implicitWidth + 8)
                radius: height / 2
                color: Theme.palette.apps
                border.width: 1.5
                border.color: Theme.palette.sidebar
                Text {
                    id: compactBadge
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: row.badge
                    font: Fonts.digits(9, Font.Bold)
                    color: Theme.palette.onApps
                }
            }
        }
        Text {
            id: label
            textFormat: Text.PlainText
            anchors.left: icon.right
            anchors.leftMargin: 11
            anchors.right: wideBadge.visible ? wideBadge.left : parent.right
            anchors.rightMargin: wideBadge.visible ? 8 : 0
            anchors.verticalCenter: parent.verticalCenter
            visible: opacity > 0
            opacity: row.compact ? 0 : 1
            Behavior on opacity { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 160 } }
            text: row.title
            font: Fonts.brand(15, row.selected ? Font.Bold : Font.Normal)
            color: Colors.alpha(Colors.primary, row.selected ? 1 : 0.75)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Rectangle {
            id: wideBadge
            visible: !row.compact && row.unread >= 1
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: Math.max(18, wideBadgeText.implicitHeight + 2)
            width: Math.max(18, wideBadgeText.implicitWidth + 12)
            radius: height / 2
            color: Theme.palette.apps
            Text {
                id: wideBadgeText
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: row.badge
                font: Fonts.digits(11, Font.Bold)
                color: Theme.palette.onApps
            }
        }
    }

    IntroReveal {
        target: row.revealIndex >= 0 ? row : null
        index: Math.max(row.revealIndex, 0)
        fromLeading: true
    }
}
