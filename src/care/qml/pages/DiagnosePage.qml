import QtQuick
import Vesk.Care

// The troubleshooter, on the state the window's buttons are wired to.
DiagnoseView {
    model: CarePages.diagnose
}
