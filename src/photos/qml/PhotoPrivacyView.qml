pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Vesk.Design
import Vesk.Photos

// The "Photo Privacy" page: the drop zone with "Choose Photos…", the photos
// with what each gives away and its clean copy, and the bar that makes the
// copies or empties the list.
Item {
    id: view
    property PhotoPrivacyModel privacy
    property bool hovering: false
    objectName: "page_photoPrivacy"

    Flickable {
        anchors.fill: parent
        contentHeight: content.height + 56
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: content
            x: 28; y: 28
            width: view.width - 56
            spacing: 18

            PageHeader {
                width: parent.width
                title: Lang.pick("照片去隐私", "Photo Privacy")
                subtitle: Lang.pick("发小红书、闲鱼、朋友圈前，抹掉照片里的拍摄地点、手机型号和时间",
                                    "Before posting, remove where, when and with what a photo was taken")
            }

            Rectangle {
                id: zone
                objectName: "privacyDropZone"
                width: parent.width
                height: zoneColumn.implicitHeight + 56
                radius: 20
                color: Colors.alpha(Theme.palette.care, view.hovering ? 0.14 : 0.06)
                border.color: Colors.alpha(Theme.palette.care, 0.45)
                border.width: 1.5
                Column {
                    id: zoneColumn
                    anchors.centerIn: parent
                    spacing: 8
                    Symbol { anchors.horizontalCenter: parent.horizontalCenter; name: "photo.badge.checkmark"; size: 34 * TextScale.current; color: Theme.palette.care }
                    Text { textFormat: Text.PlainText; anchors.horizontalCenter: parent.horizontalCenter; text: Lang.pick("把照片拖到这里", "Drop photos here"); font: Fonts.system(13, Font.Bold); color: Colors.primary }
                    Text {
                        textFormat: Text.PlainText
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Lang.pick("支持 JPG、HEIC、PNG、TIFF；画质不变，方向不变", "JPG, HEIC, PNG, TIFF · same quality, same orientation")
                        font: Fonts.scaledSystem12
                        color: Colors.secondary
                    }
                    VeskButton {
                        objectName: "choosePhotos"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Lang.pick("选择照片…", "Choose Photos…")
                        onClicked: chooser.open()
                    }
                }
                DropArea {
                    anchors.fill: parent
                    keys: ["text/uri-list"]
                    onEntered: view.hovering = true
                    onExited: view.hovering = false
                    onDropped: drop => {
                        view.hovering = false
                        for (let i = 0; i < drop.urls.length; ++i)
                            view.privacy.add([drop.urls[i]])
                        drop.accept()
                    }
                }
            }

            GlassCard {
                objectName: "privacyList"
                visible: view.privacy.count > 0
                width: parent.width
                Column {
                    width: parent.width
                    Repeater {
                        model: view.privacy
                        delegate: PhotoPrivacyRow {
                            id: privacyRow
                            width: parent.width
                            last: privacyRow.index === view.privacy.count - 1
                            onReveal: view.privacy.revealOutput(privacyRow.index)
                        }
                    }
                }
            }

            Row {
                visible: view.privacy.count > 0
                width: parent.width
                spacing: 10
                VeskButton {
                    id: makeButton
                    objectName: "makeCleanCopies"
                    text: Lang.pick("生成去隐私副本", "Make Clean Copies")
                    symbol: "location.slash"
                    enabled: !view.privacy.busy && view.privacy.anyWithoutCopy
                    onClicked: view.privacy.makeCleanCopies()
                }
                VeskButton {
                    id: clearButton
                    objectName: "clearPhotos"
                    text: Lang.pick("清空列表", "Clear")
                    onClicked: view.privacy.clear()
                }
                Spinner { anchors.verticalCenter: parent.verticalCenter; visible: view.privacy.busy; size: 14 }
                Item { width: Math.max(0, parent.width - makeButton.width - clearButton.width - caption.width - 60); height: 1 }
                Text {
                    id: caption
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("原图不会被修改，副本保存在原图旁边", "Originals stay untouched; copies are saved next to them")
                    font: Fonts.scaledSystem10
                    color: Colors.secondary
                }
            }
        }
    }

    FileDialog {
        id: chooser
        objectName: "photoPrivacyChooser"
        // The pictures folder, not whatever folder the program was started in.
        currentFolder: view.privacy.chooseFolder
        fileMode: FileDialog.OpenFiles
        nameFilters: [Lang.pick("照片", "Photos") + " (*.jpg *.jpeg *.heic *.heif *.png *.tif *.tiff)"]
        onAccepted: view.privacy.add(chooser.selectedFiles)
    }
}
