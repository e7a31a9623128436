import QtQuick
import QtQuick.Window
import Vesk.Design

// The preview window of `QuickLook`: the current file large, its name and
// place in the list, and paging with the arrow keys or the buttons.
ThemedWindow {
    id: preview
    width: 720
    height: 560
    title: Files.lastComponent(Files.pathOf(QuickLook.currentUrl))
    color: Theme.palette.background

    Item {
        anchors.fill: parent
        focus: true
        Keys.onLeftPressed: QuickLook.index = QuickLook.index - 1
        Keys.onRightPressed: QuickLook.index = QuickLook.index + 1
        Keys.onEscapePressed: preview.close()
        Keys.onSpacePressed: preview.close()

        Item {
            id: stage
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: footer.top
            anchors.margins: 20

            ThumbnailImage {
                id: picture
                anchors.fill: parent
                fitWhole: true
                source: QuickLook.currentUrl
            }
            Spinner {
                anchors.centerIn: parent
                visible: picture.status === ThumbnailImage.Loading && QuickLook.count() > 0
                size: 24
            }
            Column {
                anchors.centerIn: parent
                visible: picture.status === ThumbnailImage.Failed || QuickLook.count() === 0
                spacing: 10
                FileIconImage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 96
                    height: 96
                    path: Files.pathOf(QuickLook.currentUrl)
                }
            }
        }

        Row {
            id: footer
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 14
            VeskButton {
                symbol: "chevron.left"
                Accessible.name: Lang.pick("上一个", "Previous")
                enabled: QuickLook.index > 0
                onClicked: QuickLook.index = QuickLook.index - 1
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Files.lastComponent(Files.pathOf(QuickLook.currentUrl))
                    font: Fonts.system(13, Font.DemiBold)
                    color: Colors.primary
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: QuickLook.count() > 0 ? (QuickLook.index + 1) + " / " + QuickLook.urls.length : ""
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                }
            }
            VeskButton {
                symbol: "chevron.right"
                Accessible.name: Lang.pick("下一个", "Next")
                enabled: QuickLook.index < QuickLook.urls.length - 1
                onClicked: QuickLook.index = QuickLook.index + 1
            }
        }
    }
}
