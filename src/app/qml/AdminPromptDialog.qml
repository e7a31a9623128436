import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.App

// The administrator shell's question over the main window (see
// RootContent.qml).
PemmoDialog {
    objectName: "adminPrompt"
    visible: AdminPrompt.open
    tone: "caution"
    symbol: "lock.shield"
    title: AdminPrompt.title
    message: AdminPrompt.message
    confirmTitle: Lang.pick("继续", "Continue")
    onCancel: AdminPrompt.reply(false)
    onConfirm: AdminPrompt.reply(true)
}
