import QtQuick
import Vesk.Care

// The troubleshooter, on the state the window's buttons are wired to; each
// time the page is made it starts with no symptom chosen.
DiagnoseView {
    model: CarePages.diagnose
    Component.onCompleted: CarePages.diagnose.reset()
}
