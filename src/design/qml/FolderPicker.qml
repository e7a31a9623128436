pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Qt.labs.folderlistmodel
import Vesk.Design

// The folder chooser in the application's own colours: the open folder's path
// over its subfolders, Cancel and the accept button. A click picks a folder,
// a double click opens it, Return chooses, the arrow goes up one level. Drawn
// with the theme's surface and label inks, so the path and the names read in
// every theme. Hidden folders (a name starting with a dot, such as ~/.cache)
// show at the eye button or with ⌘⇧. (Ctrl+Shift+. and Ctrl+H here), as in the
// system's own chooser. The same calls as Qt's folder dialog: set
// `currentFolder`, `open()`, then `accepted` with `selectedFolder` or `rejected`.
// With `choosesFiles` it lists files beside the folders and chooses several
// items at once, files or folders: a click picks one, ⌘ (Ctrl here) adds or
// drops one, Shift picks a run; a double click opens a folder or chooses a
// file, and `accepted` comes with `selectedUrls` in list order.
Popup {
    id: picker
    objectName: "folderPicker"
    property url currentFolder
    property url selectedFolder
    property string title
    property string acceptLabel: Lang.pick("选择", "Choose")
    property bool showHidden: false
    property bool choosesFiles: false
    property var selectedUrls: []
    // The rows picked while choosing files: their file URLs as text, and the
    // row a Shift click runs from.
    property var picks: []
    property int anchorIndex: -1
    signal accepted()
    signal rejected()

    // The folder above `folder`; the root stays the root.
    function parentOf(folder: url): url {
        const path = Files.pathOf(folder)
        const cut = path.lastIndexOf("/")
        return Files.urlOf(cut > 0 ? path.substring(0, cut) : "/")
    }
    function openFolder(folder: url) {
        currentFolder = folder
        list.currentIndex = -1
        picks = []
        anchorIndex = -1
    }
    function pick(index: int, modifiers: int) {
        list.currentIndex = index
        if (!choosesFiles)
            return
        const url = String(folders.get(index, "fileUrl"))
        if ((modifiers & Qt.ShiftModifier) && anchorIndex >= 0) {
            const run = []
            for (let i = Math.min(anchorIndex, index); i <= Math.max(anchorIndex, index); ++i)
                run.push(String(folders.get(i, "fileUrl")))
            picks = run
            return
        }
        anchorIndex = index
        if (modifiers & Qt.ControlModifier)
            picks = picks.indexOf(url) >= 0 ? picks.filter(u => u !== url) : picks.concat([url])
        else
            picks = [url]
    }
    // Files are chosen only once one is picked; a folder chooser can always
    // choose the open folder.
    readonly property bool canAccept: !choosesFiles || picks.length > 0
    // Whether the open picker was answered with a button; Escape is Cancel.
    property bool answered: false
    function finish(ok: bool) {
        if (ok && !canAccept)
            return
        selectedFolder = list.currentIndex >= 0 ? folders.get(list.currentIndex, "fileUrl") : currentFolder
        const chosen = []
        for (let i = 0; i < folders.count; ++i) {
            const url = folders.get(i, "fileUrl")
            if (picks.indexOf(String(url)) >= 0)
                chosen.push(url)
        }
        selectedUrls = chosen
        answered = true
        close()
        if (ok)
            accepted()
        else
            rejected()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(560, (parent ? parent.width : 560) - 40)
    height: Math.min(460, (parent ? parent.height : 460) - 40)
    modal: true
    focus: true
    padding: 18
    closePolicy: Popup.CloseOnEscape
    onAboutToShow: {
        answered = false
        list.currentIndex = -1
        picks = []
        anchorIndex = -1
    }
    // Return answers as the prominent button does: the folder picked in the
    // list, else the open one. A list holding the keyboard opens its folder
    // with Return instead.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: picker.opened && !list.activeFocus
        onActivated: picker.finish(true)
    }
    Shortcut {
        sequences: ["Ctrl+Shift+.", "Ctrl+H"]
        enabled: picker.opened
        onActivated: picker.showHidden = !picker.showHidden
    }
    onClosed: {
        if (!answered)
            rejected()
    }
    Overlay.modal: Rectangle { color: Colors.alpha("black", Theme.dark ? 0.45 : 0.25) }

    background: Rectangle {
        objectName: "folderPickerBackground"
        radius: 12
        color: Theme.palette.surface
        border.width: 0.5
        border.color: Colors.alpha(Colors.base, 0.15)
    }

    // The body is the popup's content, not a replacement of its contentItem,
    // so the ids inside need no immediate assignment.
    Column {
        anchors.fill: parent
        spacing: 10

        Text {
            textFormat: Text.PlainText
            width: parent.width
            visible: picker.title.length > 0
            text: picker.title
            font: Fonts.brand(15, Font.Bold)
            color: Colors.primary
            horizontalAlignment: Text.AlignHCenter
        }

        Row {
            id: pathRow
            width: parent.width
            spacing: 8
            VeskButton {
                id: up
                objectName: "folderPickerUp"
                symbol: "chevron.up"
                enabled: Files.pathOf(picker.currentFolder) !== "/"
                Accessible.name: Lang.pick("上一级", "Up one level")
                onClicked: picker.openFolder(picker.parentOf(picker.currentFolder))
            }
            Text {
                textFormat: Text.PlainText
                objectName: "folderPickerPath"
                width: pathRow.width - up.width - hidden.width - 2 * pathRow.spacing
                anchors.verticalCenter: parent.verticalCenter
                text: Files.tildePath(Files.pathOf(picker.currentFolder))
                font: Fonts.system(13)
                color: Colors.secondary
                elide: Text.ElideMiddle
            }
            VeskButton {
                id: hidden
                objectName: "folderPickerShowHidden"
                symbol: picker.showHidden ? "eye" : "eye.slash"
                checkable: true
                checked: picker.showHidden
                onToggled: picker.showHidden = checked
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: picker.choosesFiles
                              ? (picker.showHidden ? Lang.pick("不显示隐藏的项目", "Hide Hidden Items")
                                                   : Lang.pick("显示隐藏的项目", "Show Hidden Items"))
                              : (picker.showHidden ? Lang.pick("不显示隐藏的文件夹", "Hide Hidden Folders")
                                                   : Lang.pick("显示隐藏的文件夹", "Show Hidden Folders"))
            }
        }

        Rectangle {
            width: parent.width
            height: parent.height - y - buttons.height - parent.spacing
            radius: 8
            color: Theme.palette.background
            border.width: 0.5
            border.color: Colors.alpha(Colors.base, 0.12)
            clip: true

            ListView {
                id: list
                objectName: "folderPickerList"
                anchors.fill: parent
                anchors.margins: 4
                currentIndex: -1
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                model: FolderListModel {
                    id: folders
                    folder: picker.currentFolder
                    showFiles: picker.choosesFiles
                    showDirsFirst: true
                    showDotAndDotDot: false
                    showHidden: picker.showHidden
                    sortCaseSensitive: false
                }
                Keys.onReturnPressed: {
                    if (list.currentIndex < 0)
                        return
                    if (folders.get(list.currentIndex, "fileIsDir"))
                        picker.openFolder(folders.get(list.currentIndex, "fileUrl"))
                    else
                        picker.finish(true)
                }
                delegate: Rectangle {
                    id: row
                    required property int index
                    required property string fileName
                    required property url fileUrl
                    required property bool fileIsDir
                    readonly property bool chosen: picker.choosesFiles ? picker.picks.indexOf(String(row.fileUrl)) >= 0
                                                                      : ListView.isCurrentItem
                    width: ListView.view.width
                    height: 30
                    radius: 6
                    color: chosen ? Theme.palette.accent : "transparent"
                    Row {
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: row.fileIsDir ? "folder.fill" : "doc"
                            size: 14
                            color: row.chosen ? Theme.palette.onAccent : Theme.palette.accentText
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.fileName
                            font: Fonts.system(13)
                            color: row.chosen ? Theme.palette.onAccent : Colors.primary
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: mouse => picker.pick(row.index, mouse.modifiers)
                        onDoubleClicked: {
                            if (row.fileIsDir)
                                picker.openFolder(row.fileUrl)
                            else
                                picker.finish(true)
                        }
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                visible: list.count === 0
                text: picker.choosesFiles ? Lang.pick("这个文件夹是空的", "This folder is empty")
                                          : Lang.pick("这里没有文件夹", "No folders here")
                font: Fonts.system(13)
                color: Colors.secondary
            }
        }

        Row {
            id: buttons
            anchors.right: parent.right
            spacing: 10
            VeskButton {
                anchors.verticalCenter: parent.verticalCenter
                objectName: "folderPickerCancel"
                text: Lang.pick("取消", "Cancel")
                onClicked: picker.finish(false)
            }
            VeskButton {
                anchors.verticalCenter: parent.verticalCenter
                objectName: "folderPickerAccept"
                prominent: true
                enabled: picker.canAccept
                text: picker.acceptLabel
                onClicked: picker.finish(true)
            }
        }
    }
}
