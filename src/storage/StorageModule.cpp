/*
 * Announces the storage section to the application: four pages, then two services. Nothing is
 * built here, since pages are given as resource addresses and services as types.
 */
#include "storage/StorageModule.h"

#include "foundation/Contributions.h"
#include "storage/ExternalDrivesService.h"
#include "storage/SpaceLedgerService.h"

void registerStorage(Contributions &contributions)
{
    // The view is a plain string that the compiler does not check, so a renamed QML file must be
    // changed here too.
    contributions.addPage({
        .id = QStringLiteral("diskMap"),
        .view = QStringLiteral("qrc:/Vesk/Storage/qml/pages/DiskMapPage.qml"),
    });
    contributions.addPage({
        .id = QStringLiteral("largeFiles"),
        .view = QStringLiteral("qrc:/Vesk/Storage/qml/pages/BigFilesPage.qml"),
    });
    contributions.addPage({
        .id = QStringLiteral("spaceGrowth"),
        .view = QStringLiteral("qrc:/Vesk/Storage/qml/pages/SpaceGrowthPageView.qml"),
    });
    contributions.addPage({
        .id = QStringLiteral("systemData"),
        .view = QStringLiteral("qrc:/Vesk/Storage/qml/pages/SystemDataPage.qml"),
    });
    contributions.addService<SpaceLedgerService>(2, {});
    contributions.addService<ExternalDrivesService>(3, {});
}
