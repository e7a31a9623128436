pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design

// One plug-in: checkbox, name, version and badges, the detail line (owner,
// location, install date), its size and a reveal button.
Item {
    id: row
    property var plugin: ({})
    property bool checked: false
    signal toggled(bool on)

    objectName: "pluginRow_" + (plugin.name || "")
    implicitHeight: Math.max(box.implicitHeight, texts.implicitHeight) + 4

    readonly property string installed: plugin.modified
        ? plugin.modified.toLocaleDateString(Qt.locale(Lang.localeName), Lang.english ? "MMM d, yyyy" : "yyyy年M月d日")
        : ""
    readonly property string detail: {
        const parts = []
        if (plugin.owner)
            parts.push(Lang.pick("来自 " + plugin.owner, "From " + plugin.owner))
        parts.push(plugin.system ? Lang.pick("所有用户", "All users") : Lang.pick("仅当前用户", "This user"))
        if (installed.length > 0)
            parts.push(Lang.pick("安装于 " + installed, "Installed " + installed))
        return parts.join(" · ")
    }

    component Badge: Rectangle {
        id: badge
        property string text
        property color tint
        anchors.verticalCenter: parent.verticalCenter
        width: label.implicitWidth + 12
        height: label.implicitHeight + 4
        radius: height / 2
        color: Colors.alpha(tint, 0.12)
        Text {
            id: label
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: badge.text
            font.family: Fonts.scaledSystem10.family
            font.pixelSize: Fonts.scaledSystem10.pixelSize
            font.weight: Font.DemiBold
            color: badge.tint
        }
    }

    CheckBox {
        id: box
        objectName: "pluginCheck"
        anchors.verticalCenter: parent.verticalCenter
        checked: row.checked
        enabled: !row.plugin.inUse
        opacity: enabled ? 1 : 0.4
        Accessible.name: Lang.pick("选择 " + row.plugin.name, "Select " + row.plugin.name)
        onToggled: {
            row.toggled(checked)
            checked = Qt.binding(() => row.checked)
        }
    }

    Column {
        id: texts
        anchors.left: box.right
        anchors.leftMargin: 10
        anchors.right: trailing.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Row {
            spacing: 6
            width: parent.width
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, texts.width - badges.width - (version.visible ? version.width + 6 : 0) - 6)
                text: row.plugin.name || ""
                font: Fonts.scaledSystem13Regular
                color: Colors.primary
                elide: Text.ElideRight
            }
            Text {
                id: version
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                visible: text.length > 0
                text: row.plugin.version || ""
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
            }
            Row {
                id: badges
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Badge {
                    visible: !!row.plugin.orphan
                    text: Lang.pick("找不到所属 App", "No app")
                    tint: Colors.orange
                }
                Badge {
                    visible: !!row.plugin.unsigned
                    text: Lang.pick("没有签名", "Unsigned")
                    tint: Colors.red
                }
                Badge {
                    visible: !!row.plugin.inUse
                    text: Lang.pick("正在使用", "In use")
                    tint: Colors.blue
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "pluginDetail"
            width: parent.width
            text: row.detail
            font: Fonts.scaledSystem10_5
            color: Colors.secondary
            elide: Text.ElideRight
        }
    }

    Row {
        id: trailing
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.formatBytes(row.plugin.size || 0)
            font: Fonts.digits(10.5)
            color: Colors.secondary
        }
        RevealButton {
            anchors.verticalCenter: parent.verticalCenter
            path: row.plugin.path || ""
        }
    }
}
