#include "support/TestState.h"

#include <QGuiApplication>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    ::remove(path);
    return 0; // on with the rest whatever one entry does
}

} // namespace

// The main of every module's test program. Each program is named VeskTests
// (only a process of that name honours VESK_TEST_HOME and the other test
// overrides); the module's own start-up, if any, is a gtest environment it
// registers itself.
int main(int argc, char **argv)
{
    // Views render offscreen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Stock controls draw in the style the application sets (main.cpp), not
    // in the platform's default one.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
        qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    ::testing::InitGoogleTest(&argc, argv);
    // A temporary folder of the program's own: what other programs leave in
    // the shared one (scans read it for leftovers) never reaches a test.
    const QByteArray shared = qEnvironmentVariableIsEmpty("TMPDIR") ? QByteArray("/tmp") : qgetenv("TMPDIR");
    QByteArray temporary = shared + "/VeskTests-tmp-XXXXXX";
    const bool ownTemporary = ::mkdtemp(temporary.data()) != nullptr;
    if (ownTemporary) {
        // Open to everyone as the shared one is: tests that drop privileges
        // in a child still reach their files below it.
        ::chmod(temporary.constData(), 01777);
        qputenv("TMPDIR", temporary);
    }
    int status = 0;
    {
        QGuiApplication app(argc, argv);
        QGuiApplication::setApplicationName(QStringLiteral("VeskTests"));
        // Every test starts from the state a fresh process has, whatever ran before it.
        TestState::resetBeforeEachTest();
        status = RUN_ALL_TESTS();
        QThreadPool::globalInstance()->waitForDone();
    }
    // The results are written. Work a test left running on one of the
    // long-lived pools may still hold a function-local mutex; running the
    // static destructors under it would crash a program whose tests passed.
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    // By bytes, deepest first: tests leave names that are no valid text
    // (which a QDir walk cannot name, and so would leave behind).
    if (ownTemporary)
        ::nftw(temporary.constData(), removeEntry, 32, FTW_DEPTH | FTW_PHYS);
    std::fflush(nullptr);
    std::_Exit(status);
}
