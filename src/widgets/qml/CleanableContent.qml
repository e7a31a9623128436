import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Widgets

// The cleanable amount: checking, not yet checked, clean, or the amount the
// junk plan would free.
ColumnLayout {
    id: content
    required property WidgetLook look
    required property WidgetLiveState live
    readonly property string state: content.live.junkScanning ? "checking"
                                    : !content.live.junkScannedOnce ? "unchecked"
                                    : content.live.cleanable ? "cleanable" : "clean"
    spacing: 0

    WidgetHeader {
        look: content.look
    }
    Item {
        Layout.fillHeight: true
    }
    WidgetCaption {
        objectName: "cleanableCaption"
        Layout.fillWidth: true
        visible: content.state === "checking" || content.state === "cleanable"
        look: content.look
        text: content.state === "checking" ? Lang.pick("正在看…", "Checking…") : Lang.pick("能腾出", "Can free")
    }
    Spinner {
        Layout.topMargin: 6
        visible: content.state === "checking"
    }
    Text {
        textFormat: Text.PlainText
        objectName: "cleanableHeadline"
        Layout.fillWidth: true
        visible: content.state === "unchecked" || content.state === "clean"
        text: content.state === "clean" ? Lang.pick("很干净", "All clean") : Lang.pick("还没体检", "Not checked")
        color: content.look.primary
        font.pixelSize: content.look.pt(content.state === "clean" ? 20 : 17)
        font.weight: Font.DemiBold
        maximumLineCount: 1
        elide: Text.ElideRight
    }
    WidgetBigNumber {
        objectName: "cleanableAmount"
        Layout.fillWidth: true
        visible: content.state === "cleanable"
        look: content.look
        number: content.live.cleanableNumber
        unit: content.live.cleanableUnit
        size: 32
        unitSize: 13
        color: content.look.accent(Theme.palette.clean)
    }
    WidgetCaption {
        objectName: "cleanableNote"
        Layout.fillWidth: true
        Layout.topMargin: 2
        visible: content.state !== "checking"
        look: content.look
        text: content.state === "unchecked" ? Lang.pick("点一下让Pemmo看看", "Tap to take a look")
              : content.state === "clean" ? Lang.pick("没什么要清的", "Nothing to clean")
              : Lang.pick("都是缓存 · 可撤销", "Caches · undoable")
    }
}
