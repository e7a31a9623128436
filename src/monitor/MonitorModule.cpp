/*
 * Registers the monitor's part of the program with the passed Contributions object: pages,
 * services and a settings section. Pages are plain data: an id, a QML address, a Chinese and an
 * English toolbox line, and search words in both languages. Nothing is kept here, so the
 * function's whole effect is what it adds to `contributions`.
 */
#include "monitor/MonitorModule.h"

#include "foundation/Contributions.h"
#include "monitor/MenuBarSettingsSection.h"
#include "monitor/StatusRefreshService.h"
#include "monitor/SystemMonitorService.h"

void registerMonitor(Contributions &contributions)
{
    contributions.addPage({
        .id = QStringLiteral("monitor"),
        .view = QStringLiteral("qrc:/Vesk/Monitor/qml/pages/MacStatusPage.qml"),
        .toolboxZh = QString::fromUtf8("实时占用、进程、设备与电池信息"),
        .toolboxEn = QString::fromUtf8("Live usage, processes, device and battery"),
        .searchWords = Contributions::words({"CPU", "GPU", "内存", "memory", "process", "进程", "电池", "battery",
                                             "device", "hardware", "设备", "硬件", "本机信息"}),
    });
    // Each of these search words is also listed for the "monitor" page, so the two lists overlap
    // on purpose-neutral terms such as "battery" and should be changed together.
    contributions.addPage({
        .id = QStringLiteral("machine"),
        .view = QStringLiteral("qrc:/Vesk/Monitor/qml/pages/MachinePage.qml"),
        .toolboxZh = QString::fromUtf8("查看设备和电池信息"),
        .toolboxEn = QString::fromUtf8("View device and battery details"),
        .searchWords = Contributions::words({"电池", "battery", "device", "hardware", "设备", "硬件"}),
    });
    contributions.addPage({
        .id = QStringLiteral("diskHealth"),
        .view = QStringLiteral("qrc:/Vesk/Monitor/qml/pages/DiskPage.qml"),
        .toolboxZh = QString::fromUtf8("硬盘健康指标与读写速度"),
        .toolboxEn = QString::fromUtf8("Disk health indicators and speed"),
        .searchWords =
            Contributions::words({"硬盘", "SSD", "寿命", "测速", "读写", "坏道", "disk", "health", "speed", "SMART"}),
    });
    contributions.addService<SystemMonitorService>(1, {});
    contributions.addService<StatusRefreshService>(1, {});
    // The model is not built at registration: each call of makeModel creates a new one and hands
    // it the caller's parent.
    contributions.addSettingsSection({
        .place = QStringLiteral("menuBar"),
        .order = 10,
        .view = QStringLiteral("qrc:/Vesk/Monitor/qml/MenuBarSection.qml"),
        .makeModel = [](QObject *parent) -> QObject * { return new MenuBarSettingsSection(parent); },
    });
}
