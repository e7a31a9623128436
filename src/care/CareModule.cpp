#include "care/CareModule.h"

#include "care/PowerService.h"
#include "foundation/Contributions.h"

void registerCare(Contributions &contributions)
{
    contributions.addPage({
        .id = QStringLiteral("maintenance"),
        .toolboxZh = QString::fromUtf8("排查系统问题，常用系统开关"),
        .toolboxEn = QString::fromUtf8("Fix system issues, common toggles"),
        .searchWords = Contributions::words(
            {"维护", "maintenance", "DNS", "亮屏", "keyboard", "键盘", "awake", "快捷工具", "深色模式"}),
    });
    contributions.addService<PowerService>(1, {});
}
