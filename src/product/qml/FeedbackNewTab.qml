pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Product

// The New tab of the feedback sheet: the kind chips, the editor with its
// counter, the optional contact and the last send's notice.
Column {
    id: tab
    required property FeedbackSheetModel draft
    spacing: 14

    function focusEditor() {
        editor.forceActiveFocus()
    }

    Flow {
        width: tab.width
        spacing: 8
        Repeater {
            model: tab.draft.kinds
            delegate: AbstractButton {
                id: chip
                required property var modelData
                required property int index
                readonly property bool chosen: tab.draft.kind === index
                objectName: "feedbackKind" + index
                focusPolicy: Qt.NoFocus
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                leftPadding: 12
                rightPadding: 12
                topPadding: 7
                bottomPadding: 7
                Accessible.name: modelData.label
                onClicked: tab.draft.kind = index
                background: Rectangle {
                    radius: height / 2
                    color: chip.chosen ? Colors.alpha(Theme.palette.accent, 0.14) : Colors.alpha(Colors.primary, 0.05)
                    border.width: chip.chosen ? 1 : 0
                    border.color: Colors.alpha(Theme.palette.accent, 0.45)
                }
                // The mark "Pemmo" is the brand's own figure.
                contentItem: Row {
                    spacing: 4
                    readonly property bool brand: chip.modelData.mark === "Pemmo"
                    BrandMark {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: parent.brand
                        width: 14
                        height: 14
                    }
                    SteadyLabel {
                        anchors.verticalCenter: parent.verticalCenter
                        text: parent.brand ? chip.modelData.title : chip.modelData.label
                        font: Fonts.system(12)
                        heavyFont: Fonts.system(12, Font.DemiBold)
                        heavy: chip.chosen
                        color: chip.chosen ? Theme.palette.accent : Colors.primary
                    }
                }
            }
        }
    }

    Column {
        width: tab.width
        height: tab.height - y - contact.height - notice.height - 3 * tab.spacing
        spacing: 4
        Rectangle {
            width: parent.width
            height: parent.height - counter.height - parent.spacing
            radius: 12
            color: Theme.palette.surface
            border.width: 0.5
            border.color: Colors.alpha(Colors.primary, 0.08)
            ScrollView {
                anchors.fill: parent
                clip: true
                TextArea {
                    id: editor
                    objectName: "feedbackEditor"
                    padding: 8
                    background: null
                    wrapMode: TextArea.Wrap
                    font: Fonts.scaledSystem13Regular
                    color: Colors.primary
                    text: tab.draft.content
                    onTextChanged: if (text !== tab.draft.content) tab.draft.content = text
                    Connections {
                        target: tab.draft
                        // The model cuts what is pasted beyond the limit.
                        function onContentChanged() {
                            if (editor.text !== tab.draft.content)
                                editor.text = tab.draft.content
                        }
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                x: 13
                y: 8
                visible: tab.draft.content.length === 0
                text: tab.draft.kinds[tab.draft.kind].placeholder
                font: Fonts.scaledSystem13Regular
                color: Colors.tertiary
            }
        }
        Text {
            id: counter
            textFormat: Text.PlainText
            objectName: "feedbackCounter"
            anchors.right: parent.right
            text: tab.draft.counterText
            font: Fonts.digits(10)
            color: Colors.tertiary
        }
    }

    TextField {
        id: contact
        objectName: "feedbackContact"
        width: tab.width
        font: Fonts.scaledSystem12
        placeholderText: Lang.pick("联系方式（选填）：微信、邮箱都行，方便我们找你细聊",
                                   "Contact (optional): email or WeChat, in case we want to follow up")
        text: tab.draft.contact
        onTextChanged: tab.draft.contact = text
    }

    Item {
        id: notice
        width: tab.width
        height: Math.max(noticeText.implicitHeight, 16)
        readonly property bool failed: tab.draft.error.length > 0
        visible: failed || tab.draft.sent
        Row {
            spacing: 6
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: notice.failed ? "exclamationmark.triangle.fill" : "checkmark.circle.fill"
                size: 12 * TextScale.current
                color: notice.failed ? Colors.orange : Colors.green
            }
            TextEdit {
                id: noticeText
                objectName: "feedbackNotice"
                anchors.verticalCenter: parent.verticalCenter
                width: notice.width - 20
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                text: notice.failed ? tab.draft.error
                                    : Lang.pick("收到啦，谢谢你！回复会出现在「我的反馈」里。",
                                                "Got it, thank you! Replies will show up in My Feedback.")
                font: Fonts.scaledSystem12
                color: notice.failed ? Colors.orange : Colors.green
            }
        }
    }
}
