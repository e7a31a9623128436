import QtQuick
import Vesk.Storage

BigFilesView { bigFiles: StoragePages.bigFiles }
