import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Mascot
import Vesk.Widgets

// The one thing most worth doing: its symbol, title and detail with a "Go"
// pill that performs it, or the proud face when nothing needs the user.
Rectangle {
    id: advice
    objectName: "adviceCard"
    required property WidgetLook look
    required property WidgetLiveState live
    property bool roomy: false
    // The roomy card's margins, spacing and title size, while it holds at
    // least the title row, one line of the title and the "Go" pill with them;
    // a shorter one (a large text size) takes the compact ones.
    readonly property bool spacious: advice.roomy
                                     && advice.height >= 2 * 12 + titleRow.implicitHeight + roomyTitle.height
                                        + go.implicitHeight + 2 * 6
    FontMetrics {
        id: roomyTitle
        font.pixelSize: advice.look.pt(15)
        font.weight: Font.DemiBold
    }

    radius: 12
    color: Qt.rgba(advice.look.primary.r, advice.look.primary.g, advice.look.primary.b, advice.look.muted ? 0.1 : 0.05)

    ColumnLayout {
        id: item
        objectName: "adviceItem"
        anchors.fill: parent
        anchors.margins: advice.spacious ? 12 : 10
        visible: advice.live.hasItem
        spacing: advice.spacious ? 6 : 4

        // A short card (a large text size) keeps the title row and the "Go"
        // pill whole and gives the title and the detail only the lines it
        // holds (two each at most), the detail giving way first.
        readonly property real fixedHeight: titleRow.implicitHeight + go.implicitHeight + 3 * item.spacing
        readonly property int titleLines: Math.max(1, Math.min(2, Math.floor((item.height - item.fixedHeight)
                                                                             / titleMetrics.height)))
        readonly property int detailLines: Math.max(0, Math.min(2, Math.floor((item.height - item.fixedHeight
                                                                               - itemTitle.implicitHeight)
                                                                              / detailMetrics.height)))
        FontMetrics {
            id: titleMetrics
            font: itemTitle.font
        }
        FontMetrics {
            id: detailMetrics
            font: itemDetail.font
        }

        Row {
            id: titleRow
            spacing: 6
            Symbol {
                objectName: "adviceSymbol"
                anchors.verticalCenter: parent.verticalCenter
                name: advice.live.itemSymbol
                size: advice.look.pt(12)
                color: advice.live.itemWarn ? advice.look.orange : advice.look.accent(Theme.palette.accent)
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.pick("Pemmo建议", "Suggestion")
                color: advice.look.soft
                font.pixelSize: advice.look.pt(10)
                font.weight: Font.DemiBold
            }
        }
        Text {
            id: itemTitle
            textFormat: Text.PlainText
            objectName: "adviceItemTitle"
            Layout.fillWidth: true
            text: advice.live.itemTitle
            color: advice.look.primary
            font.pixelSize: advice.look.pt(advice.spacious ? 15 : 13)
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            maximumLineCount: item.titleLines
            elide: Text.ElideRight
        }
        Text {
            id: itemDetail
            textFormat: Text.PlainText
            objectName: "adviceItemDetail"
            Layout.fillWidth: true
            visible: advice.live.itemDetail !== "" && item.detailLines > 0
            text: advice.live.itemDetail
            color: advice.look.soft
            font.pixelSize: advice.look.pt(11)
            wrapMode: Text.Wrap
            maximumLineCount: Math.max(1, item.detailLines)
            elide: Text.ElideRight
        }
        // The pill at the card's foot, below what room is left.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitHeight: go.implicitHeight
            // White on the accent in full colour; black on white when muted or tinted.
            Rectangle {
                id: go
                objectName: "adviceGo"
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                readonly property bool light: advice.look.muted || advice.look.tinted
                implicitWidth: goRow.implicitWidth + 20
                implicitHeight: goRow.implicitHeight + 10
                radius: height / 2
                color: light ? Qt.rgba(1, 1, 1, 0.92) : Theme.palette.accent
                opacity: goArea.pressed ? 0.7 : 1
                Row {
                    id: goRow
                    anchors.centerIn: parent
                    spacing: 3
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: Lang.pick("去处理", "Go")
                        color: go.light ? "black" : "white"
                        font.pixelSize: advice.look.pt(11)
                        font.weight: Font.DemiBold
                    }
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.right"
                        size: advice.look.pt(9)
                        color: go.light ? "black" : "white"
                    }
                }
                MouseArea {
                    id: goArea
                    objectName: "adviceGoArea"
                    anchors.fill: parent
                    enabled: !advice.look.preview
                    onClicked: advice.live.performItem()
                }
            }
        }
    }

    // Nothing to do: the proud face and "All good".
    Row {
        objectName: "adviceAllGood"
        anchors.centerIn: parent
        visible: !advice.live.hasItem
        spacing: 10
        readonly property real face: advice.roomy ? 44 : 36
        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.face
            height: parent.face
            PemmoFace {
                anchors.centerIn: parent
                width: parent.width * 1.34
                height: parent.height * 1.34
                mood: "proud"
                Accessible.ignored: true
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                textFormat: Text.PlainText
                text: Lang.pick("一切正常", "All good")
                color: advice.look.primary
                font.pixelSize: advice.look.pt(advice.roomy ? 15 : 13)
                font.weight: Font.DemiBold
            }
            Text {
                textFormat: Text.PlainText
                text: Lang.pick("现在没什么要管的", "Nothing needs you now")
                color: advice.look.soft
                font.pixelSize: advice.look.pt(11)
            }
        }
    }
}
