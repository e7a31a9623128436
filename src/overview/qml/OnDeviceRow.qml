import QtQuick
import Vesk.Design
import Vesk.Overview

// The on-device model's switch, a row of the settings page's permissions.
PrefRow {
    id: row
    required property OnDeviceSection section
    symbol: "apple.intelligence"
    tint: Theme.palette.care
    title: Lang.pick("用端上模型理解问题", "Use the on-device model")
    // Without the model the switch would change nothing: the row is dimmed
    // and, hovered, gives the status as its reason.
    active: row.section.available
    inactiveReason: row.section.status
    note: Lang.pick("问Pemmo听不懂时交给 Apple 端上模型，不联网、不上传。当前：" + row.section.status,
                    "Apple's on-device model helps when Pemmo doesn't understand. Nothing leaves your Mac. Status: "
                    + row.section.status)
    SmallSwitch {
        objectName: "onDeviceSwitch"
        checked: row.section.onDevice
        onToggled: row.section.setOnDevice(checked)
    }
}
