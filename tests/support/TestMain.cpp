#include "support/TestState.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

// The main of every module's test program. Each program is named VeskTests
// (only a process of that name honours VESK_TEST_HOME and the other test
// overrides); the module's own start-up, if any, is a gtest environment it
// registers itself.
int main(int argc, char **argv)
{
    // Views render offscreen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("VeskTests"));
    // Every test starts from the state a fresh process has, whatever ran before it.
    TestState::resetBeforeEachTest();
    return RUN_ALL_TESTS();
}
