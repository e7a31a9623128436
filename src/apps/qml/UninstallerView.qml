import QtQuick
import Vesk.Apps
import Vesk.Design

// The uninstaller page: one face per phase of the model — the application
// list, the search for one application's files, their review, the removal
// and its result. Faces cross-fade when the phase changes.
Item {
    id: view
    property UninstallerModel model: AppsPages.uninstaller
    objectName: "page_uninstaller"

    readonly property string phase: model ? model.face : "idle"
    readonly property string targetName: model ? model.targetName : ""

    Item {
        anchors.fill: parent
        visible: opacity > 0
        opacity: view.phase === "idle" ? 1 : 0
        Behavior on opacity { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 250 } }
        IdleView { anchors.fill: parent; model: view.model; active: view.phase === "idle" }
    }
    Item {
        anchors.fill: parent
        visible: opacity > 0
        opacity: view.phase === "scanning" ? 1 : 0
        Behavior on opacity { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 250 } }
        ScanningView {
            objectName: "uninstallerScanning"
            anchors.fill: parent
            visible: view.phase === "scanning"
            title: Lang.pick("正在查找「%1」的所有文件…", "Finding every file of “%1”…").arg(view.targetName)
            detail: Lang.pick("缓存 · 偏好设置 · 容器 · 日志 · 启动项 · 安装收据", "Caches · Preferences · Containers · Logs · Launch items · Receipts")
            color: Colors.red
        }
    }
    Item {
        anchors.fill: parent
        visible: opacity > 0
        opacity: view.phase === "review" ? 1 : 0
        Behavior on opacity { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 250 } }
        ReviewView { anchors.fill: parent; model: view.model; shown: view.phase === "review" }
    }
    Item {
        anchors.fill: parent
        visible: opacity > 0
        opacity: view.phase === "removing" ? 1 : 0
        Behavior on opacity { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 250 } }
        ScanningView {
            objectName: "uninstallerRemoving"
            anchors.fill: parent
            visible: view.phase === "removing"
            title: view.model && view.model.reset
                   ? Lang.pick("正在重置「%1」…", "Resetting “%1”…").arg(view.targetName)
                   : Lang.pick("正在卸载「%1」…", "Uninstalling “%1”…").arg(view.targetName)
            color: Colors.red
        }
    }
    Item {
        anchors.fill: parent
        visible: opacity > 0
        opacity: view.phase === "done" ? 1 : 0
        Behavior on opacity { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 250 } }
        DoneView { anchors.fill: parent; model: view.model; shown: view.phase === "done" }
    }
}
