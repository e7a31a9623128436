import QtQuick
import Vesk.Monitor

// About This Mac: a page state of its own each time the page is made.
MachineInfoView {
    model: MachineInfoPage {}
}
