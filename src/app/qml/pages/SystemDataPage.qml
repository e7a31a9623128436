import QtQuick
import Vesk.App
import Vesk.Storage

SystemDataView {
    model: StoragePages.systemData
    onOpenPage: name => Navigation.navigate(name)
    onOpenFullDiskAccess: WindowState.openFullDiskAccessSettings()
}
