/*
 * Registers this module's pages, a settings section and its background services with the program's
 * contributions. Each page entry ties an id to a QML view, a short description in Chinese and
 * English, and search words. Nothing is started here: the services are handed over as types.
 */
#include "care/CareModule.h"

#include "care/BatteryCareService.h"
#include "care/PowerService.h"
#include "care/SelfEnergy.h"
#include "foundation/Contributions.h"

void registerCare(Contributions &contributions)
{
    // The search words mix Chinese and English in one list, unlike the descriptions, which are
    // kept apart by language.
    contributions.addPage({
        .id = QStringLiteral("maintenance"),
        .view = QStringLiteral("qrc:/Vesk/Care/qml/pages/MaintenancePage.qml"),
        .toolboxZh = QString::fromUtf8("排查系统问题，常用系统开关"),
        .toolboxEn = QString::fromUtf8("Fix system issues, common toggles"),
        .searchWords = Contributions::words(
            {"维护", "maintenance", "DNS", "亮屏", "keyboard", "键盘", "awake", "快捷工具", "深色模式"}),
    });
    contributions.addPage({
        .id = QStringLiteral("diagnose"),
        .view = QStringLiteral("qrc:/Vesk/Care/qml/pages/DiagnosePage.qml"),
        .toolboxZh = QString::fromUtf8("卡、烫、掉电快、开机慢、空间少了：按症状查原因"),
        .toolboxEn = QString::fromUtf8("Slow, hot, draining, slow startup or space vanishing? Check by symptom"),
        .searchWords = Contributions::words({"卡", "慢", "风扇", "发热", "烫", "掉电", "开机", "空间", "问题", "slow",
                                             "fan", "hot", "battery", "startup"}),
    });
    // The battery reminder's notification carries this same id under "veskPage", so the two must
    // be changed together.
    contributions.addPage({
        .id = QStringLiteral("batteryCare"),
        .view = QStringLiteral("qrc:/Vesk/Care/qml/pages/BatteryPage.qml"),
        .toolboxZh = QString::fromUtf8("少插满电，电池更耐用"),
        .toolboxEn = QString::fromUtf8("Charge smarter, keep the battery healthy"),
        .searchWords = Contributions::words({"电池", "充电", "battery", "charge"}),
    });
    // The section brings a factory instead of a finished model: a SelfEnergy is made only when
    // makeModel is called, with the parent the caller passes.
    contributions.addSettingsSection({
        .place = QStringLiteral("advanced"),
        .order = 10,
        .view = QStringLiteral("qrc:/Vesk/Care/qml/SelfEnergySection.qml"),
        .makeModel = [](QObject *parent) -> QObject * { return new SelfEnergy(parent); },
    });
    contributions.addService<PowerService>(1, {});
    contributions.addService<BatteryCareService>(4, {});
}
