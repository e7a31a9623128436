import QtQuick
import Vesk.Storage

// The window answers openPage and openFullDiskAccess (its page host rules).
SystemDataView { model: StoragePages.systemData }
