#include "cleaning/OwnerTables.h"
#include "foundation/DataStore.h"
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
    DataStore::useMemoryBackend();
    // Which applications own which folders, as the application installs it.
    OwnerTables::install();
    return RUN_ALL_TESTS();
}
