pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design
import Vesk.Photos

// One group of similar photos: its title with the possible saving, "Select
// all but suggested", the hint and the row of photo tiles.
GlassCard {
    id: card
    required property int index
    required property int count
    required property string saving
    required property var photos
    property SimilarModel similar
    objectName: "similarGroup"
    padding: 14
    radius: 16

    Column {
        width: parent.width
        spacing: 10

        Item {
            width: parent.width
            height: Math.max(titleText.implicitHeight, selectButton.implicitHeight)
            Text {
                id: titleText
                textFormat: Text.PlainText
                anchors.left: parent.left
                anchors.right: selectButton.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.english ? card.count + " similar · up to " + card.saving
                                   : card.count + " 张相似 · 最多可省 " + card.saving
                font: Fonts.brand(14, Font.Bold)
                color: Colors.primary
                elide: Text.ElideRight
            }
            VeskButton {
                id: selectButton
                objectName: "selectAllButSuggested"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.pick("勾选建议保留以外的", "Select all but suggested")
                font: Fonts.system(11)
                onClicked: card.similar.selectAllButSuggested(card.index)
            }
        }

        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: Lang.pick("相似不等于重复：请逐张确认。点照片勾选或取消，右上角眼睛可以预览原图。",
                            "Similar isn't identical — review each photo. Click to select; the eye previews the original.")
            font: Fonts.scaledSystem10_5
            color: Colors.secondary
            wrapMode: Text.Wrap
        }

        Flickable {
            width: parent.width
            height: tiles.height
            contentWidth: tiles.width
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Row {
                id: tiles
                spacing: 10
                Repeater {
                    model: card.photos
                    delegate: SimilarPhotoTile {
                        id: photoTile
                        required property var modelData
                        required property int index
                        photo: photoTile.modelData
                        onToggled: card.similar.togglePhoto(card.index, photoTile.index)
                    }
                }
            }
        }
    }
}
