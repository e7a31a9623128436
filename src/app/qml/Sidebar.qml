import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Mascot
import Vesk.App
import Vesk.Product

// The leading column of the main window: the brand header, the top-level
// pages (full list, or the simple list with its More group), and the bottom
// bar with the mascot companion (full layout) over the settings, feedback and
// update buttons: in one row, or stacked in the icon-only form. Up and down
// arrows move through the pages in a fixed order, stopping at the ends.
Rectangle {
    id: sidebar
    property bool compact: false
    property bool simpleMode: false
    property bool companion: true
    property bool showMore: false
    readonly property string selected: Navigation.page

    color: Theme.palette.sidebar

    // A page chosen here (click, menu or arrow key) leaves the keyboard with
    // the list, so the arrows go on from there.
    function select(page) {
        Navigation.page = page
        list.forceActiveFocus()
    }

    // Once the first-run sheet has closed and its popup has handed focus back
    // to the window, the keyboard returns to the list.
    Connections {
        target: WindowState
        function onShowPermissionsChanged() {
            if (!WindowState.showPermissions)
                Qt.callLater(() => list.forceActiveFocus()) // qmllint disable type
        }
    }

    // Header: the mark, and in the wide form the name and tagline.
    Item {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 10
        anchors.leftMargin: sidebar.compact ? 0 : 18
        anchors.rightMargin: sidebar.compact ? 0 : 18
        height: Math.max(mark.height, names.implicitHeight)

        CleanupPulse {
            id: mark
            width: sidebar.compact ? 36 : 40
            height: width
            x: sidebar.compact ? (header.width - width) / 2 : 0
            anchors.verticalCenter: parent.verticalCenter
            feedbackId: Messages.cleanupFeedback ? Messages.cleanupFeedback.id : ""
            BrandMark {
                width: mark.width
                height: mark.height
                transform: JellyScale { id: markJelly; amount: 0.6; origin.x: mark.width / 2; origin.y: mark.height }
                HoverHandler { id: markHover }
                ToolTip.visible: sidebar.compact && markHover.hovered
                ToolTip.text: "Pemmo"
            }
        }
        Connections {
            target: Navigation
            function onPageChanged() { markJelly.bounce() }
        }
        Column {
            id: names
            anchors.left: mark.right
            anchors.leftMargin: 11
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            opacity: sidebar.compact ? 0 : 1
            visible: opacity > 0
            Behavior on opacity { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 160 } }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: "Pemmo"
                font: Fonts.brand(20, Font.Bold)
                color: Colors.primary
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: Lang.pick("Q 弹的 Mac 管家", "Your cozy Mac helper")
                font: Fonts.system(11, Font.Medium)
                color: Colors.secondary
                elide: Text.ElideRight
            }
        }
        IntroReveal { target: header; index: 0; fromLeading: true }
    }

    // The list of pages.
    Flickable {
        id: list
        objectName: "sidebarList"
        anchors.top: header.bottom
        anchors.topMargin: 18
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        // The companion's bubble rises above the bottom bar: the list ends
        // above it while it shows, so it covers no row (the last one is
        // then reached by scrolling).
        anchors.bottomMargin: bottomBar.companionRise
        contentHeight: rows.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        focus: true
        activeFocusOnTab: true
        // In a short window or at a large text size the rows run past the
        // bottom bar: the list then scrolls, its bar stays in view to say so,
        // and the chosen row is scrolled into view.
        readonly property bool overflows: contentHeight > height + 0.5
        ScrollIndicator.vertical: ScrollIndicator { active: list.overflows }
        function reveal(item) {
            if (!overflows || !item)
                return
            const top = item.mapToItem(rows, 0, 0).y
            if (top < contentY)
                contentY = top
            else if (top + item.height > contentY + height)
                contentY = Math.min(contentHeight - height, top + item.height - height)
        }

        Keys.onUpPressed: event => {
            sidebar.select(entries.pageForArrow(true))
            event.accepted = true
        }
        Keys.onDownPressed: event => {
            sidebar.select(entries.pageForArrow(false))
            event.accepted = true
        }
        Component.onCompleted: forceActiveFocus()

        Column {
            id: rows
            x: 10
            width: list.width - 20
            spacing: 3
            Repeater {
                model: SidebarModel {
                    id: entries
                    simpleMode: sidebar.simpleMode
                    compact: sidebar.compact
                    showMore: sidebar.showMore
                    selected: sidebar.selected
                    companion: sidebar.companion
                }
                // Loaded components reach this file's ids through their context: a Loader
                // of Qt 6.4 cannot create bound components (ComponentBehavior: Bound), so
                // the linter's unqualified warning cannot be met here.
                // qmllint disable unqualified
                delegate: Loader {
                    id: entry
                    required property int kind
                    required property string pageID
                    required property string title
                    required property string symbol
                    required property string tint
                    required property string badge
                    required property string tooltip
                    required property int unreadCount
                    required property bool selected
                    required property int revealIndex
                    required property real topPadding
                    width: rows.width
                    onSelectedChanged: if (selected) Qt.callLater(list.reveal, entry)
                    sourceComponent: kind === SidebarModel.Row ? rowComponent
                                   : kind === SidebarModel.Header ? headerComponent
                                   : kind === SidebarModel.MoreButton ? moreButtonComponent : moreMenuComponent
                    Component {
                        id: rowComponent
                        Item {
                            implicitHeight: 42
                            SidebarRow {
                                page: entry.pageID
                                title: entry.title
                                symbol: entry.symbol
                                tint: Theme.palette[entry.tint]
                                unread: entry.unreadCount
                                badge: entry.badge
                                tooltip: entry.tooltip
                                selected: entry.selected
                                compact: sidebar.compact
                                revealIndex: entry.revealIndex
                                width: sidebar.compact ? 46 : parent.width
                                height: 42
                                x: sidebar.compact ? (parent.width - width) / 2 : 0
                                onClicked: sidebar.select(page)
                            }
                        }
                    }
                    Component {
                        id: headerComponent
                        Item {
                            implicitHeight: sidebar.compact ? 17 + entry.topPadding : groupTitle.implicitHeight + 4 + entry.topPadding
                            Rectangle {
                                visible: sidebar.compact
                                width: 24
                                height: 1
                                anchors.horizontalCenter: parent.horizontalCenter
                                y: 8 + entry.topPadding
                                color: Colors.alpha(Colors.base, 0.08)
                            }
                            Text {
                                id: groupTitle
                                textFormat: Text.PlainText
                                visible: !sidebar.compact
                                x: 12
                                y: entry.topPadding
                                width: parent.width - 12
                                text: entry.title
                                font: Fonts.brand(11.5)
                                color: Colors.secondary
                                elide: Text.ElideRight
                            }
                        }
                    }
                    Component {
                        id: moreButtonComponent
                        Item {
                            implicitHeight: 36 + entry.topPadding
                            AbstractButton {
                                objectName: "sidebarMore"
                                y: entry.topPadding
                                width: parent.width
                                height: 36
                                focusPolicy: Qt.NoFocus
                                Accessible.name: Lang.pick("更多功能", "More")
                                leftPadding: 12
                                rightPadding: 12
                                onClicked: sidebar.showMore = !sidebar.showMore
                                contentItem: Row {
                                    spacing: 8
                                    Symbol {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: sidebar.showMore ? "chevron.down" : "chevron.right"
                                        size: 11 * TextScale.current
                                        color: Colors.secondary
                                    }
                                    Text {
                                        textFormat: Text.PlainText
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: Lang.pick("更多功能", "More")
                                        font: Fonts.brand(15)
                                        color: Colors.secondary
                                    }
                                }
                            }
                        }
                    }
                    Component {
                        id: moreMenuComponent
                        Item {
                            implicitHeight: 42 + entry.topPadding
                            AbstractButton {
                                id: moreMenuButton
                                objectName: "sidebarMoreMenu"
                                y: entry.topPadding
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 42
                                height: 42
                                hoverEnabled: true
                                focusPolicy: Qt.NoFocus
                                ToolTip.visible: hovered && !(moreMenu.item && (moreMenu.item as Menu).visible)
                                ToolTip.text: Lang.pick("更多功能", "More")
                                Accessible.name: ToolTip.text
                                onClicked: {
                                    moreMenu.active = true
                                    const shown = moreMenu.item as Menu
                                    shown.open()
                                }
                                contentItem: Item {
                                    Rectangle {
                                        anchors.centerIn: parent
                                        width: 28
                                        height: 28
                                        radius: 9
                                        color: Colors.alpha(Colors.base, 0.06)
                                        Symbol {
                                            anchors.centerIn: parent
                                            name: "ellipsis"
                                            size: 13 * TextScale.current
                                            color: Colors.secondary
                                        }
                                    }
                                }
                                // Built at the first click: its rows' icons would be
                                // the only pictures the first page loads from files.
                                Loader {
                                    id: moreMenu
                                    active: false
                                    sourceComponent: Menu {
                                        id: menu
                                        y: moreMenuButton.height
                                        Instantiator {
                                            model: PageListModel { pages: entries.moreMenuPages }
                                            delegate: MenuItem {
                                                required property string pageID
                                                required property string title
                                                required property string symbol
                                                // A single "&" would mark a mnemonic.
                                                text: title.replace(/&/g, "&&")
                                                icon.source: Symbols.source(symbol)
                                                onTriggered: sidebar.select(pageID)
                                            }
                                            onObjectAdded: (index, object) => menu.insertItem(index, object)
                                            onObjectRemoved: (index, object) => menu.removeItem(object)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
                // qmllint enable unqualified
            }
        }
    }

    // Bottom bar: the companion over the settings button, under a hairline.
    Item {
        id: bottomBar
        objectName: "sidebarBottomBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: sidebar.compact ? updateButton.y + updateButton.height + 12 : companionSlot.height + 32 + 24
        readonly property bool settingsSelected: sidebar.selected === "settings"
        // The row's labels give way, the feedback's first, then the
        // settings', when the column is too narrow for all three; the
        // update button keeps its text.
        TextMetrics { id: settingsLabel; font: Fonts.brand(15, Font.Bold); text: Lang.pick("设置", "Settings") }
        TextMetrics { id: feedbackLabel; font: Fonts.scaledSystem12; text: Lang.pick("反馈", "Feedback") }
        readonly property real rowRoom: width - 24 - 12 - updateButton.width
        readonly property real iconSettingsWidth: 32
        readonly property real iconFeedbackWidth: 8 + 12 * TextScale.current
        readonly property real wideSettingsWidth: 28 + 13 * TextScale.current + settingsLabel.advanceWidth
        readonly property real wideFeedbackWidth: iconFeedbackWidth + 4 + feedbackLabel.advanceWidth
        readonly property bool feedbackLabelled: !sidebar.compact && wideSettingsWidth + wideFeedbackWidth <= rowRoom
        readonly property bool settingsLabelled: !sidebar.compact && wideSettingsWidth + iconFeedbackWidth <= rowRoom
        readonly property bool companionShown: entries.companionVisible
        readonly property real companionRise: companionHost.item
                                              ? (companionHost.item as PemmoCompanion).bubbleRise * companionHost.scale : 0

        // The companion beside the page shown: made afresh each time it
        // appears (its first page is no arrival), fading and growing from
        // half its size at the bottom; the bar makes room on a spring.
        Item {
            id: companionSlot
            // Over the hairline below, which the bubble crosses.
            z: 1
            width: parent.width
            height: bottomBar.companionShown ? 78 : 0
            Behavior on height {
                enabled: !MotionPolicy.reduced
                // Response 0.4 s, damping fraction 0.7 (Qt steps every 16 ms:
                // stiffness 3.95 and damping 0.35 per step).
                SpringAnimation { spring: 3.95; damping: 0.35; epsilon: 0.25 }
            }
            Loader {
                id: companionHost
                objectName: "companionHost"
                x: 16
                anchors.bottom: parent.bottom
                active: bottomBar.companionShown || opacity > 0
                opacity: bottomBar.companionShown ? 1 : 0
                scale: 0.5 + 0.5 * opacity
                transformOrigin: Item.Bottom
                Behavior on opacity { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 220 } }
                // The component reaches this file's ids through its context (a
                // Loader of Qt 6.4 cannot create bound components).
                // qmllint disable unqualified
                sourceComponent: PemmoCompanion {
                    objectName: "pemmoCompanion"
                    pageSymbol: Pages.symbol(page)
                    // The bubble starts 0.45 of the figure to its right and
                    // keeps within the column.
                    bubbleMaxWidth: Math.min(240, bottomBar.width - companionHost.x - 0.45 * 78 - 10)
                    // The page stays while the companion leaves, so leaving
                    // is no arrival.
                    Binding on page {
                        when: bottomBar.companionShown
                        value: Navigation.visiblePage
                        restoreMode: Binding.RestoreNone
                    }
                }
                // qmllint enable unqualified
            }
        }

        Rectangle {
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            height: 1
            color: Colors.alpha(Colors.base, 0.06)
        }
        AbstractButton {
            id: settingsButton
            objectName: "settingsButton"
            y: companionSlot.height + 12
            x: sidebar.compact ? (parent.width - width) / 2 : 12
            height: 32
            width: bottomBar.settingsLabelled ? implicitWidth : 32
            leftPadding: bottomBar.settingsLabelled ? 10 : 0
            rightPadding: bottomBar.settingsLabelled ? 10 : 0
            hoverEnabled: true
            focusPolicy: Qt.NoFocus
            Accessible.name: Lang.pick("设置", "Settings")
            ToolTip.visible: !bottomBar.settingsLabelled && hovered
            ToolTip.text: Lang.pick("设置", "Settings")
            onClicked: sidebar.select("settings")
            readonly property color ink: bottomBar.settingsSelected ? Theme.palette.accent : Colors.secondary
            background: Rectangle {
                radius: height / 2
                color: bottomBar.settingsSelected ? Colors.alpha(Theme.palette.accent, 0.14) : "transparent"
            }
            contentItem: Item {
                // The row below (no id: the contentItem stays deferred).
                implicitWidth: children[0].implicitWidth
                implicitHeight: 32
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "gearshape"
                        size: 13 * TextScale.current
                        color: settingsButton.ink
                        rotation: bottomBar.settingsSelected ? 60 : 0
                        Behavior on rotation { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 300; easing.type: Easing.OutBack } }
                    }
                    Text {
                        textFormat: Text.PlainText
                        visible: bottomBar.settingsLabelled
                        anchors.verticalCenter: parent.verticalCenter
                        text: Lang.pick("设置", "Settings")
                        font: Fonts.brand(15, bottomBar.settingsSelected ? Font.Bold : Font.Normal)
                        color: settingsButton.ink
                    }
                }
            }
        }
        // Beside the settings button, or under it in the icon-only form.
        SidebarFeedbackButton {
            id: feedbackButton
            objectName: "sidebarFeedbackButton"
            compact: !bottomBar.feedbackLabelled
            x: sidebar.compact ? (bottomBar.width - width) / 2 : updateButton.x - 6 - width
            y: sidebar.compact ? settingsButton.y + settingsButton.height + 6
                               : settingsButton.y + (settingsButton.height - height) / 2
        }
        SidebarUpdateButton {
            id: updateButton
            objectName: "sidebarUpdateButton"
            compact: sidebar.compact
            x: sidebar.compact ? (bottomBar.width - width) / 2 : bottomBar.width - 12 - width
            y: sidebar.compact ? feedbackButton.y + feedbackButton.height + 6
                               : settingsButton.y + (settingsButton.height - height) / 2
        }
    }
}
