import QtQuick
import Vesk.Care

// Maintenance: a page state of its own each time the page is made.
MaintenanceView {
    model: MaintenanceModel {}
}
