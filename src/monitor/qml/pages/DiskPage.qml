import QtQuick
import Vesk.Monitor

// Disk Health: a page state of its own each time the page is made.
DiskHealthView {
    model: DiskHealthPage {}
}
