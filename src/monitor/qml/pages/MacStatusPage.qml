import QtQuick
import Vesk.Monitor

// Mac Status: the shared page state.
MacStatusView {
    status: MonitorPages.macStatus
    processes: MonitorPages.processMonitor
    onFreeUp: MonitorPages.requestRelease()
}
