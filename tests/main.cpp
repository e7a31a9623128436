#include "app/ProductCommands.h"
#include "app/ProductServices.h"
#include "cleaning/OwnerTables.h"
#include "foundation/CommandRegistry.h"
#include "foundation/Defaults.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Views render offscreen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("VeskTests"));
    // Tests never read or write the user's real settings.
    Defaults::useMemoryBackend();
    // Which applications own which folders, as the application installs it.
    OwnerTables::install();
    // The program's commands, as the application registers them.
    ProductServices services;
    registerProductCommands(CommandRegistry::shared(), services);
    return RUN_ALL_TESTS();
}
