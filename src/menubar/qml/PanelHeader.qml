pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design
import Vesk.Menubar

// The status panel's header: the brand, the battery when there is one, and
// the buttons that open the window, open the settings and quit.
Item {
    id: header
    required property MenuBarPanel panel
    implicitHeight: 24

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        BrandMark {
            width: 22
            height: 22
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: "Pemmo"
            font: Fonts.brand(14, Font.Bold)
            color: Colors.primary
        }
        Row {
            objectName: "battery"
            visible: header.panel.batteryText !== ""
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 2
            spacing: 3
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: header.panel.batterySymbol
                size: Fonts.px(12)
                color: Colors.secondary
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: header.panel.batteryText
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
            }
        }
    }
    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        PanelIconButton {
            objectName: "openWindowButton"
            symbol: "macwindow"
            help: Lang.pick("打开Pemmo", "Open Pemmo")
            onClicked: header.panel.openWindow()
        }
        PanelIconButton {
            objectName: "settingsButton"
            symbol: "gearshape"
            help: Lang.pick("设置", "Settings")
            onClicked: header.panel.openSettings()
        }
        PanelIconButton {
            objectName: "quitButton"
            symbol: "power"
            help: Lang.pick("退出Pemmo", "Quit Pemmo")
            destructive: true
            onClicked: header.panel.quit()
        }
    }
}
