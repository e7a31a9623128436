/*
 * Adds the storage commands to the registry, each with a Chinese and an English title and a
 * handler that acts on the shared page models.
 */
#include "storage/StorageCommands.h"

#include "foundation/CommandRegistry.h"
#include "storage/BigFilesModel.h"
#include "storage/DiskMapModel.h"
#include "storage/StoragePages.h"

void registerStorageCommands(CommandRegistry &registry)
{
    // The handlers fetch StoragePages only when they run, so registering does not create the page
    // models. This one ignores its argument.
    registry.add(
        {QStringLiteral("storage.duplicates"), QStringLiteral("大文件与重复"), QStringLiteral("Large & Duplicates"),
         QStringLiteral("archivebox"), std::nullopt,
         [](const QVariant &) { StoragePages::shared().bigFiles()->setCategory(QStringLiteral("duplicates")); }});
    // The space map takes the folder as its new root and scans it.
    registry.add({QStringLiteral("storage.openMap"), QStringLiteral("空间地图"), QStringLiteral("Space Map"),
                  QStringLiteral("chart.pie"), std::nullopt,
                  [](const QVariant &folder) { StoragePages::shared().diskMap()->openRoot(folder.toString()); }});
}
