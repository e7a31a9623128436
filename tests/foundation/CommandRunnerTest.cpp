#include "foundation/CommandRunner.h"
#include "foundation/Defaults.h"
#include "platform/processes/ToolPaths.h"
#include "support/FakeTools.h"

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

class CommandRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override { Defaults::shared().setValue("language", QStringLiteral("en")); }
    void TearDown() override { Defaults::shared().remove("language"); }

    // A small /bin/sh script in the temporary folder, ready to run.
    QString script(const QString &name, const QByteArray &body)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n" + body + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(CommandRunnerTest, PathsThatAreNotExecutableFilesNeverStart)
{
    QFile plain(m_dir.filePath("plain.txt"));
    plain.open(QIODevice::WriteOnly);
    plain.close();
    for (const QString &path : {m_dir.filePath("missing"), m_dir.path(), plain.fileName()}) {
        const ProcessOutput o = CommandRunner::run(path, {});
        EXPECT_FALSE(o.launched) << path.toStdString();
        EXPECT_EQ(o.status, -1);
        EXPECT_FALSE(o.timedOut);
        EXPECT_TRUE(o.out.isEmpty() && o.err.isEmpty());
        EXPECT_EQ(o.failureText(), QStringLiteral("Couldn't start the command"));
    }
}

TEST_F(CommandRunnerTest, CollectsOutputErrorStatusAndArguments)
{
    const QString tool = script("echo", "printf '%s|' \"$@\"; echo oops >&2; exit 3");
    const ProcessOutput o = CommandRunner::run(tool, {"a b", "ü"});
    EXPECT_TRUE(o.launched);
    EXPECT_FALSE(o.timedOut);
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.out, QStringLiteral("a b|ü|"));
    EXPECT_EQ(o.err, QStringLiteral("oops\n"));
    EXPECT_EQ(o.failureText(), QStringLiteral("oops"));
}

TEST_F(CommandRunnerTest, OutputIsCutAtTheLimitWhileThePipeIsDrained)
{
    // 3 MiB with the default limit: exactly the first 2 MiB, and the tool ends
    // normally because its writes never block.
    const QString big = script("big", "head -c 3145728 /dev/zero | tr '\\000' a; echo done >&2");
    const ProcessOutput o = CommandRunner::run(big, {}, 10);
    EXPECT_FALSE(o.timedOut);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out.size(), CommandRunner::defaultOutputLimit);
    EXPECT_EQ(o.err, QStringLiteral("done\n"));

    // A two-byte character cut at the limit decodes to a replacement character.
    const QString accents = script("accents", "printf '\\303\\251\\303\\251'");
    const ProcessOutput cut = CommandRunner::run(accents, {}, 10, 3);
    EXPECT_EQ(cut.out, QString::fromUtf8("é") + QChar(QChar::ReplacementCharacter));

    // Standard error is kept to 64 KiB.
    const QString noisy = script("noisy", "head -c 200000 /dev/zero | tr '\\000' e >&2");
    EXPECT_EQ(CommandRunner::run(noisy).err.size(), CommandRunner::errorLimit);
}

// A streamed run hands the output over in pieces as it comes: together they
// are exactly what the tool printed, up to the limit, and nothing is kept in
// `out`; standard error and the status are reported as by `run`.
TEST_F(CommandRunnerTest, StreamedOutputArrivesInPiecesUpToTheLimit)
{
    const QString lines = script("lines", "seq 1 200000; echo done >&2; exit 2");
    QByteArray expected;
    for (int i = 1; i <= 200000; ++i)
        expected += QByteArray::number(i) + '\n';
    const struct
    {
        qint64 limit;
        qsizetype size;
    } cases[] = {{64 << 20, expected.size()}, {100000, 100000}};
    for (const auto &c : cases) {
        QByteArray got;
        int pieces = 0;
        const ProcessOutput o = CommandRunner::stream(lines, {}, 20, c.limit, [&](std::string_view piece) {
            got.append(piece.data(), qsizetype(piece.size()));
            ++pieces;
        });
        EXPECT_TRUE(o.launched);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, QStringLiteral("done\n"));
        EXPECT_TRUE(o.out.isEmpty());
        EXPECT_EQ(got, expected.left(c.size)) << c.limit;
        EXPECT_GT(pieces, 1) << c.limit; // over a megabyte never comes in one read
    }
}

TEST_F(CommandRunnerTest, HungToolsAreStoppedAndReportTimedOut)
{
    struct Case
    {
        const char *name;
        QByteArray body;
        int status;
    };
    const Case cases[] = {
        // Ends on SIGTERM.
        {"sleeper", "exec sleep 30", SIGTERM},
        // Ignores SIGTERM: killed 2 s later. Its sleeping child keeps the
        // output pipes open after it is gone.
        {"stubborn", "trap '' TERM; echo started; sleep 5; sleep 5", SIGKILL},
    };
    for (const Case &c : cases) {
        const ProcessOutput o = CommandRunner::run(script(c.name, c.body), {}, 0.5);
        EXPECT_TRUE(o.launched) << c.name;
        EXPECT_TRUE(o.timedOut) << c.name;
        EXPECT_EQ(o.status, c.status) << c.name;
        EXPECT_EQ(o.failureText(), QStringLiteral("Timed out")) << c.name;
    }
}

TEST_F(CommandRunnerTest, AGrandchildHoldingThePipesDoesNotHoldTheRun)
{
    const QString tool = script("daemon", "sleep 5 & echo parent done");
    const ProcessOutput o = CommandRunner::run(tool, {}, 1);
    EXPECT_FALSE(o.timedOut);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, QStringLiteral("parent done\n"));
}

TEST_F(CommandRunnerTest, FailureTextRules)
{
    struct Case
    {
        const char *lang;
        ProcessOutput output;
        QString expected;
    };
    ProcessOutput exit3;
    exit3.launched = true;
    exit3.status = 3;
    ProcessOutput spaces = exit3;
    spaces.err = QStringLiteral("  \n\t ");
    ProcessOutput longErr = exit3;
    longErr.err = QStringLiteral("\n ") + QString(300, QLatin1Char('x'));
    const Case cases[] = {
        {"en", exit3, QStringLiteral("Failed (exit 3)")},
        {"zh", exit3, QString::fromUtf8("命令失败（退出码 3）")},
        {"en", spaces, QStringLiteral("Failed (exit 3)")},
        {"en", longErr, QString(200, QLatin1Char('x'))},
        {"zh", ProcessOutput{}, QString::fromUtf8("无法启动命令")},
    };
    for (const Case &c : cases) {
        Defaults::shared().setValue("language", QString::fromLatin1(c.lang));
        EXPECT_EQ(c.output.failureText(), c.expected) << c.expected.toStdString();
    }
}

TEST_F(CommandRunnerTest, RunAsyncDeliversTheResult)
{
    auto future = CommandRunner::runAsync(script("hello", "echo hello"), {}, 5);
    future.waitForFinished();
    EXPECT_EQ(future.result().out, QStringLiteral("hello\n"));
}

TEST_F(CommandRunnerTest, SystemToolsResolveToFakesOnlyWhileTheyAreInstalled)
{
    {
        FakeTools tools;
        tools.add("tmutil", "echo fake tmutil \"$1\"");
        EXPECT_EQ(platform::toolPath("/usr/bin/tmutil"), tools.path() + "/tmutil");
        EXPECT_EQ(CommandRunner::run("/usr/bin/tmutil", {"status"}).out, QStringLiteral("fake tmutil status\n"));
        // A tool without a fake does not reach the real one.
        EXPECT_FALSE(CommandRunner::run("/bin/true").launched);
        // Only system tool folders are redirected.
        const QString own = script("own", "exit 0");
        EXPECT_EQ(platform::toolPath(own), own);
        EXPECT_EQ(platform::statIdentityCommand(), tools.path() + "/stat -c %d:%i");
    }
    EXPECT_EQ(platform::toolPath("/usr/bin/tmutil"), QStringLiteral("/usr/bin/tmutil"));
    EXPECT_EQ(platform::statIdentityCommand(), QStringLiteral("/usr/bin/stat -c %d:%i"));
}
