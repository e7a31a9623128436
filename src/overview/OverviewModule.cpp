#include "overview/OverviewModule.h"

#include "foundation/Contributions.h"
#include "overview/OnDeviceSection.h"
#include "overview/WeeklyDigestService.h"

void registerOverview(Contributions &contributions)
{
    // Ask Pemmo. Its page file sits with the window's pages: it puts the
    // storage module's plan card into the overview's conversation view.
    contributions.addPage({
        .id = QStringLiteral("assistant"),
        .view = QStringLiteral("qrc:/Vesk/App/qml/pages/AssistantPage.qml"),
    });
    contributions.addPage({
        .id = QStringLiteral("weeklyReport"),
        .view = QStringLiteral("qrc:/Vesk/Overview/qml/pages/WeeklyReportPage.qml"),
        .toolboxZh = QString::fromUtf8("这周帮你做了什么，一键生成分享卡片"),
        .toolboxEn = QString::fromUtf8("What got done this week, as a shareable card"),
        .searchWords = Contributions::words({"周报", "报告", "分享", "report", "share"}),
    });
    contributions.addService<WeeklyDigestService>(4, {});
    // A row of the permissions group that the application draws.
    contributions.addSettingsSection({
        .place = QStringLiteral("privacy.permissions"),
        .order = 10,
        .view = QStringLiteral("qrc:/Vesk/Overview/qml/OnDeviceRow.qml"),
        .makeModel = [](QObject *parent) -> QObject * { return new OnDeviceSection(parent); },
    });
}
