import QtQuick
import QtQuick.Controls.Basic
import Vesk.Design
import Vesk.Notch

// The music page's options: read the source again, and switch playback
// detection off or on.
NotchButton {
    id: options

    width: 22
    height: 18
    help: Lang.pick("音乐选项", "Music options")
    onClicked: menu.popup()

    Symbol {
        anchors.centerIn: parent
        name: "ellipsis"
        size: 13
        color: Qt.rgba(1, 1, 1, 0.5)
    }
    ThemedMenu {
        id: menu
        MenuItem {
            text: Lang.pick("重新识别音源", "Refresh source")
            onTriggered: NotchMedia.redetect()
        }
        MenuItem {
            text: NotchMedia.detectionEnabled ? Lang.pick("停止后台播放识别", "Stop playback detection")
                                              : Lang.pick("开启自动识别", "Enable detection")
            onTriggered: NotchMedia.detectionEnabled ? NotchMedia.disableDetection() : NotchMedia.enableDetection()
        }
    }
}
