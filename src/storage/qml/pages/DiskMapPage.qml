import QtQuick
import Vesk.Storage

// The window sets diskTotal and diskFree and answers openFullDiskAccess (its
// page host rules).
DiskMapView { map: StoragePages.diskMap }
