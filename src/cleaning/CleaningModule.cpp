#include "cleaning/CleaningModule.h"

#include "cleaning/AutoCleanService.h"
#include "foundation/Contributions.h"

void registerCleaning(Contributions &contributions)
{
    contributions.addPage({
        .id = QStringLiteral("junk"),
        .view = QStringLiteral("qrc:/Vesk/Cleaning/qml/pages/JunkPageView.qml"),
    });
    contributions.addPage({
        .id = QStringLiteral("chatFiles"),
        .view = QStringLiteral("qrc:/Vesk/Cleaning/qml/pages/ChatFilesPage.qml"),
    });
    contributions.addPage({
        .id = QStringLiteral("slimmer"),
        .view = QStringLiteral("qrc:/Vesk/Cleaning/qml/pages/SlimmerPage.qml"),
    });
    contributions.addPage({
        .id = QStringLiteral("privacy"),
        .view = QStringLiteral("qrc:/Vesk/Cleaning/qml/pages/PrivacyPage.qml"),
    });
    contributions.addService<AutoCleanService>(4, ServiceGate::notInSafeMode());
}
