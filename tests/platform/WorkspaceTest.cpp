#include "platform/desktop/Workspace.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The host's opener answers false, without starting anything, for a file that
// is not there and where no opener program can be found; the answer comes
// back on the event loop, never from inside the call.
TEST(WorkspaceTest, HostSaysWhenNothingCanOpenTheLocation)
{
    TempHome home;
    const QString written = home.makeFile(QStringLiteral("Library/Logs/Vesk/stability.log"), 10);
    QTemporaryDir emptyPath;
    ASSERT_TRUE(emptyPath.isValid());
    const QByteArray path = qgetenv("PATH");
    const struct
    {
        const char *name;
        QString file;
        QByteArray searchPath;
    } cases[] = {
        {"missing file", home.filePath(QStringLiteral("Library/Logs/Vesk/none.log")), path},
        {"no opener program", written, emptyPath.path().toUtf8()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("PATH", c.searchPath);
        std::optional<bool> answer;
        platform::Workspace::shared().openThenTell(QUrl::fromLocalFile(c.file), [&](bool opened) { answer = opened; });
        EXPECT_FALSE(answer.has_value());
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 30000));
        EXPECT_EQ(answer, std::optional<bool>(false));
    }
    qputenv("PATH", path);
}

} // namespace
