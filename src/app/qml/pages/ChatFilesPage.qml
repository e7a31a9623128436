import QtQuick
import Vesk.App
import Vesk.Cleaning

ChatFilesView {
    chat: CleaningPages.chat
    hasFDA: SystemStatus.hasFDA
    onOpenFullDiskAccess: WindowState.openFullDiskAccessSettings()
}
