pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Widgets

// The gallery: a size, one of the kinds offered for it, a style, a live
// preview, and "Add to Desktop" (or "Save" when editing). Return confirms,
// Escape closes without a change.
ThemedWindow {
    id: window
    required property WidgetGalleryView gallery

    title: window.gallery.title
    flags: Qt.Dialog
    color: Theme.palette.background
    width: 560
    minimumWidth: width
    maximumWidth: width

    // The window keeps the height of its content: a size only the user
    // cannot change. The content grows after the window is up (the kind
    // cards at a large text size), so the bounds are lifted first; a window
    // manager holds a new height to the bounds it was last told.
    readonly property real fit: column.implicitHeight + 52
    function fitContent() {
        window.minimumHeight = 0;
        window.maximumHeight = 16777215;
        window.height = window.fit;
        window.minimumHeight = window.fit;
        window.maximumHeight = window.fit;
    }
    onFitChanged: window.fitContent()
    Component.onCompleted: window.fitContent()

    Shortcut {
        sequences: ["Return", "Enter"]
        onActivated: window.gallery.confirm()
    }
    Shortcut {
        sequence: "Escape"
        onActivated: window.gallery.close()
    }

    ColumnLayout {
        id: column
        x: 20
        y: 32
        width: parent.width - 40
        spacing: 16

        SegmentedPicker {
            objectName: "gallerySize"
            Layout.fillWidth: true
            options: window.gallery.sizes
            value: window.gallery.size
            segmentName: "gallerySize_"
            accessibleName: Lang.pick("尺寸", "Size")
            onPicked: value => window.gallery.chooseSize(value)
        }

        Row {
            id: kinds
            Layout.fillWidth: true
            spacing: 8
            // The cards share one height: 62 pt, or more when a title and a
            // two-line subtitle at a larger text size need it.
            readonly property real cardHeight: {
                let tallest = 62
                for (let i = 0; i < kindCards.count; ++i) {
                    const card = kindCards.itemAt(i)
                    if (card)
                        tallest = Math.max(tallest, card.contentHeight + 20)
                }
                return tallest
            }
            Repeater {
                id: kindCards
                model: window.gallery.kinds
                delegate: Rectangle {
                    id: kindCard
                    required property var modelData
                    readonly property bool chosen: modelData.kind === window.gallery.kind
                    objectName: "galleryKind_" + modelData.kind
                    width: (kinds.width - kinds.spacing * (window.gallery.kinds.length - 1)) / window.gallery.kinds.length
                    readonly property real contentHeight: kindText.implicitHeight
                    height: kinds.cardHeight
                    radius: 10
                    color: Theme.palette.surface
                    border.width: chosen ? 2 : 1
                    border.color: chosen ? Theme.palette.accent : Colors.alpha(Colors.base, 0.1)
                    Column {
                        id: kindText
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: 3
                        Row {
                            spacing: 5
                            Symbol {
                                anchors.verticalCenter: parent.verticalCenter
                                name: kindCard.modelData.symbol
                                size: 12
                                color: Colors.primary
                            }
                            Text {
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                text: kindCard.modelData.title
                                color: Colors.primary
                                font: Fonts.system(12, Font.DemiBold)
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: kindCard.modelData.subtitle
                            color: Colors.secondary
                            font: Fonts.system(10.5)
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: window.gallery.chooseKind(kindCard.modelData.kind)
                    }
                }
            }
        }

        // The preview on a soft gradient, taking no clicks.
        Item {
            objectName: "galleryPreviewArea"
            Layout.fillWidth: true
            Layout.preferredHeight: 384
            clip: true
            Rectangle {
                anchors.fill: parent
                radius: 14
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop {
                        position: 0
                        color: Colors.alpha(Theme.palette.highlight, 0.55)
                    }
                    GradientStop {
                        position: 0.5
                        color: Colors.alpha(Theme.palette.soft, 0.5)
                    }
                    GradientStop {
                        position: 1
                        color: Colors.alpha(Theme.palette.space, 0.45)
                    }
                }
            }
            SoftShadow {
                anchors.fill: preview
                anchors.margins: -blur
                radius: 22
                blur: 12
                offsetY: 4
                color: Qt.rgba(0, 0, 0, 0.15)
            }
            WidgetCard {
                id: preview
                objectName: "galleryPreview"
                anchors.centerIn: parent
                width: window.gallery.size === "small" ? 164 : 344
                height: window.gallery.size === "large" ? 344 : 164
                kind: window.gallery.kind
                size: window.gallery.size
                tinted: window.gallery.style === "tinted"
                fullColor: true
                preview: true
                live: window.gallery.live
                enabled: false
                Behavior on width {
                    enabled: !MotionPolicy.reduced
                    NumberAnimation {
                        duration: 200
                        easing.type: Easing.InOutQuad
                    }
                }
                Behavior on height {
                    enabled: !MotionPolicy.reduced
                    NumberAnimation {
                        duration: 200
                        easing.type: Easing.InOutQuad
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Text {
                textFormat: Text.PlainText
                text: Lang.pick("样式", "Style")
                color: Colors.secondary
                font: Fonts.system(12)
            }
            SegmentedPicker {
                objectName: "galleryStyle"
                Layout.preferredWidth: 160
                options: window.gallery.styles
                value: window.gallery.style
                segmentName: "galleryStyle_"
                accessibleName: Lang.pick("样式", "Style")
                onPicked: value => window.gallery.chooseStyle(value)
            }
            Item {
                Layout.fillWidth: true
            }
            VeskButton {
                objectName: "galleryCancel"
                text: Lang.pick("取消", "Cancel")
                onClicked: window.gallery.close()
            }
            VeskButton {
                objectName: "galleryConfirm"
                prominent: true
                text: window.gallery.confirmText
                onClicked: window.gallery.confirm()
            }
        }

        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: Lang.pick("单击小组件打开对应页面，按住可以拖动，右键可以编辑或移除。",
                            "Click a widget to open its page, drag to move, right-click to edit or remove.")
            color: Colors.secondary
            font: Fonts.system(10.5)
            wrapMode: Text.Wrap
        }
    }
}
