pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design
import Vesk.Security

// The alerts tab: the change guard's events, newest first.
Column {
    id: tab
    required property ChangeGuard guard
    spacing: 12

    SecurityCard {
        objectName: "securityEvents"
        width: tab.width
        title: Lang.pick("变化提醒", "Change alerts")
        symbol: "bell.badge.fill"
        Repeater {
            model: tab.guard.events
            delegate: SecurityRow {
                id: eventRow
                required property var modelData
                objectName: "guardEvent"
                tint: modelData.kind === 0 ? Colors.orange : modelData.kind === 1 ? Colors.blue : Colors.red
                symbol: modelData.kind === 0 ? "power" : modelData.kind === 1 ? "internaldrive" : "cpu"
                title: modelData.title
                note: modelData.detail
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: eventRow.modelData.when
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "noGuardEvents"
            visible: tab.guard.events.length === 0
            width: parent.width
            text: Lang.pick("还没有发现异常变化：新的后台项目、空间骤减或持续高负载都会出现在这里",
                            "No unusual changes yet: new background items, sudden loss of space and sustained load show up here")
            font: Fonts.scaledSystem12
            color: Colors.secondary
            wrapMode: Text.WordWrap
        }
    }
}
