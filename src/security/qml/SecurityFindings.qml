pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design
import Vesk.Security

// The check tab: the protections, the launch items worth a look and the
// sensitive permissions.
Column {
    id: tab
    required property SecurityModel check
    required property PermissionAudit permissions
    signal openLaunchItems()
    spacing: 12

    SecurityCard {
        objectName: "securityChecks"
        width: tab.width
        title: Lang.pick("系统防护", "Protections")
        symbol: "checkmark.shield"
        Repeater {
            model: tab.check.checkRows
            delegate: SecurityRow {
                id: checkRow
                required property var modelData
                objectName: "securityCheck_" + modelData.id
                tint: modelData.ok === true ? Colors.green : modelData.ok === false ? Colors.orange : Colors.tertiary
                symbol: modelData.ok === true ? "checkmark.circle.fill"
                      : modelData.ok === false ? "exclamationmark.triangle.fill" : "minus.circle"
                title: modelData.title
                note: modelData.note
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: checkRow.modelData.state
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                }
                VeskButton {
                    objectName: "securityFix_" + checkRow.modelData.id
                    anchors.verticalCenter: parent.verticalCenter
                    visible: checkRow.modelData.fixable
                    enabled: !tab.check.fixing
                    text: Lang.pick("打开", "Turn On")
                    onClicked: tab.check.fix(checkRow.modelData.id)
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "securityFixFailure"
            visible: text.length > 0
            width: parent.width
            text: tab.check.fixFailure
            font: Fonts.scaledSystem12
            color: Colors.orange
            wrapMode: Text.Wrap
        }
        Text {
            textFormat: Text.PlainText
            visible: tab.check.checkRows.length === 0
            text: tab.check.scanning ? Lang.pick("正在检查…", "Checking…") : Lang.pick("还没检查过", "Not checked yet")
            font: Fonts.scaledSystem12
            color: Colors.secondary
        }
    }

    SecurityCard {
        objectName: "securityFindings"
        width: tab.width
        title: Lang.pick("后台启动项", "Launch items")
        symbol: "power"
        Repeater {
            model: tab.check.findingRows
            delegate: SecurityRow {
                required property var modelData
                objectName: "securityFinding"
                tint: modelData.level === "danger" ? Colors.red : modelData.level === "warning" ? Colors.orange : Colors.blue
                symbol: modelData.level === "info" ? "info.circle.fill" : "exclamationmark.triangle.fill"
                title: modelData.label
                note: modelData.title
            }
        }
        Text {
            textFormat: Text.PlainText
            visible: tab.check.scannedOnce && tab.check.findingRows.length === 0
            text: Lang.pick("没有发现可疑的启动项", "No suspicious launch items")
            font: Fonts.scaledSystem12
            color: Colors.secondary
        }
        VeskButton {
            objectName: "openLaunchItemsButton"
            visible: tab.check.findingRows.length > 0
            text: Lang.pick("去启动项里处理", "Open Launch Items")
            symbol: "arrow.right"
            onClicked: tab.openLaunchItems()
        }
    }

    SecurityCard {
        objectName: "securityPermissions"
        width: tab.width
        title: Lang.pick("敏感权限", "Sensitive permissions")
        symbol: "hand.raised"
        Repeater {
            model: tab.permissions.rows
            delegate: SecurityRow {
                required property var modelData
                objectName: "permissionRow"
                tint: modelData.installed ? Colors.secondary : Colors.orange
                symbol: modelData.installed ? "hand.raised.fill" : "exclamationmark.triangle.fill"
                title: modelData.title
                note: modelData.detail
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "permissionsUnavailable"
            visible: tab.permissions.loaded && !tab.permissions.available
            width: parent.width
            text: Lang.pick("这台电脑上读不到权限记录", "Permission records are not available here")
            font: Fonts.scaledSystem12
            color: Colors.secondary
            wrapMode: Text.WordWrap
        }
        Text {
            textFormat: Text.PlainText
            visible: tab.permissions.available && tab.permissions.rows.length === 0
            text: Lang.pick("没有 App 拿到敏感权限", "No app holds a sensitive permission")
            font: Fonts.scaledSystem12
            color: Colors.secondary
        }
    }
}
