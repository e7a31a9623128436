import QtQuick
import Vesk.App
import Vesk.Storage

DiskMapView {
    map: StoragePages.diskMap
    diskTotal: SystemStatus.diskTotal
    diskFree: SystemStatus.diskFree
    onOpenFullDiskAccess: WindowState.openFullDiskAccessSettings()
}
