import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Security

// The security page: the protections with their fixes, the launch items
// worth a look and who holds sensitive permissions (tab "check"), and the
// change guard's alerts (tab "alerts"). Showing the page reviews the alerts;
// the checks run when the page first shows.
Item {
    id: view
    required property SecurityModel check
    required property ChangeGuard guard
    required property PermissionAudit permissions
    objectName: "page_security"
    // "check" or "alerts"; the alerts first when some were new.
    property string tab: guard.unseenCount > 0 ? "alerts" : "check"
    signal openLaunchItems()

    Component.onCompleted: {
        view.tab = view.guard.unseenCount > 0 ? "alerts" : "check"
        view.guard.markAllReviewed()
        if (!view.check.scannedOnce && !view.check.scanning)
            view.check.scan()
        view.permissions.refresh()
    }

    PageHeader {
        id: header
        x: 28; y: 28
        width: view.width - 56
        title: Lang.pick("安全检查", "Security Check")
        subtitle: view.check.lastCheckText
        SegmentedPicker {
            objectName: "securityTabs"
            anchors.verticalCenter: parent.verticalCenter
            width: 200
            segmentName: "securityTab_"
            value: view.tab
            options: [{ value: "check", label: Lang.pick("检查", "Check") },
                      { value: "alerts", label: Lang.pick("变化提醒", "Alerts") }]
            onPicked: value => view.tab = value
        }
        VeskButton {
            objectName: "securityRescanButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: view.tab === "check"
            text: view.check.scanning ? Lang.pick("检查中…", "Checking…") : Lang.pick("重新检查", "Check Again")
            symbol: "arrow.clockwise"
            busy: view.check.scanning
            enabled: !view.check.scanning
            onClicked: view.check.scan()
        }
        VeskButton {
            objectName: "markAllReviewedButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: view.tab === "alerts"
            enabled: view.guard.unseenCount > 0
            text: Lang.pick("全部标为已读", "Mark All Reviewed")
            symbol: "checkmark.circle"
            onClicked: view.guard.markAllReviewed()
        }
    }

    Flickable {
        id: list
        anchors.top: header.bottom
        anchors.topMargin: 20
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: (view.tab === "check" ? findings.height : alerts.height) + 28
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        SecurityFindings {
            id: findings
            x: 28
            width: list.width - 56
            visible: view.tab === "check"
            check: view.check
            permissions: view.permissions
            onOpenLaunchItems: view.openLaunchItems()
        }
        SecurityAlerts {
            id: alerts
            x: 28
            width: list.width - 56
            visible: view.tab === "alerts"
            guard: view.guard
        }
    }
}
