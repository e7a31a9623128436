pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Storage

// Where the map starts: the home folder, the start-up disk, Applications,
// the Library, an attached drive, or a folder the user chooses. Every choice
// is a new root; a place the system does not have (a Linux home has no
// Library) is not offered.
Item {
    id: location
    property DiskMapModel map
    property ExternalDrives drives

    implicitWidth: label.implicitWidth + 24
    implicitHeight: label.implicitHeight + 12

    CardSurface {
        anchors.fill: parent
        radius: height / 2
        tint: Colors.alpha(Colors.base, 0.04)
    }
    Row {
        id: label
        anchors.centerIn: parent
        spacing: 5
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "folder"
            size: 13
            color: Colors.primary
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.pick("位置", "Location")
            font: Fonts.system(13)
            color: Colors.primary
        }
    }
    MouseArea {
        objectName: "diskMapLocation"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        Accessible.role: Accessible.ButtonMenu
        Accessible.name: Lang.pick("位置", "Location")
        onClicked: menu.popup(location, 0, location.height + 4)
    }

    Menu {
        id: menu
        objectName: "diskMapLocationMenu"
        MenuItem {
            text: Lang.pick("个人文件夹", "Home Folder")
            onTriggered: location.map.openRoot(location.map.homeFolder())
        }
        MenuItem {
            text: "Macintosh HD"
            onTriggered: location.map.openRoot("/")
        }
        MenuItem {
            visible: location.map !== null && location.map.isFolder(location.map.systemFolder("/Applications"))
            height: visible ? implicitHeight : 0
            text: Lang.pick("应用程序", "Applications")
            onTriggered: location.map.openRoot(location.map.systemFolder("/Applications"))
        }
        MenuItem {
            visible: location.map !== null && location.map.isFolder(location.map.libraryFolder())
            height: visible ? implicitHeight : 0
            text: Lang.pick("资源库", "Library")
            onTriggered: location.map.openRoot(location.map.libraryFolder())
        }
        // The attached drives follow the fixed places.
        Instantiator {
            model: location.drives === null ? [] : location.drives.drives
            delegate: MenuItem {
                required property var modelData
                text: Lang.pick("外接：", "External: ") + modelData.name
                onTriggered: location.map.openRoot(modelData.url)
            }
            onObjectAdded: (index, object) => menu.insertItem(4 + index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
        MenuSeparator {}
        MenuItem {
            text: Lang.pick("选择文件夹…", "Choose Folder…")
            onTriggered: chooser.choose(location.map.fileURL(location.map.currentURL))
        }
    }

    ChooseFolderPanel {
        id: chooser
        onChosen: path => location.map.openRoot(path)
    }
}
