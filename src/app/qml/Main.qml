import QtQuick
import QtQuick.Controls
import Vesk.Design

ApplicationWindow {
    id: window
    objectName: "main"
    width: 1160
    height: 760
    minimumWidth: 940
    minimumHeight: 600
    visible: true
    title: "Vesk"

    BrandTitle {
        anchors.centerIn: parent
    }
}
