/*
 * Checks that scripts and prompts handed to AdminShell arrive unchanged and that each way a run
 * can end gets its own status. The first three tests go through AdminShell::run with a
 * FakeAdminShell in scope, which records scripts and prompts and, when it accepts, really runs the
 * script, so effects can be read from a temporary folder. The last two use
 * platform::PkexecAdminShell directly, first through the installed confirmation callback and then
 * through its reading of exit code and error text. Tests that set the stored language remove it at
 * the end.
 */
#include "foundation/AdminShell.h"
#include "foundation/Defaults.h"
#include "platform/processes/PkexecAdminShell.h"
#include "support/Await.h"
#include "support/FakeAdminShell.h"

#include <QDir>
#include <QFile>
#include <QPromise>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent>
#include <gtest/gtest.h>

using Status = AdminShell::Status;

namespace {

// A file that can't be opened reads as empty, so a script that wrote nothing shows up as a failed
// comparison.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(AdminShell, QuotedPathsAndTextsReachTheShellUnchanged)
{
    // A shell has no escape inside single quotes, so the quoting is closed, an escaped quote is
    // added and the quoting opens again.
    EXPECT_EQ(AdminShell::quote(QStringLiteral("Bob's file")), QStringLiteral("'Bob'\\''s file'"));

    FakeAdminShell::Scope shell;
    QTemporaryDir dir;
    // Unquoted or in double quotes, the shell would act on these: the dollar expands a variable,
    // the backticks run a command, the backslash and quotes vanish. There is no slash, so it is
    // still one file name.
    const QString odd = QStringLiteral("Bob's \"quoted\" \\back$slash `x`");
    const QString from = dir.filePath(odd);
    const QString to = dir.filePath(odd + QStringLiteral(" moved"));
    QFile(from).open(QIODevice::WriteOnly);

    // The odd text is tried both as a path and as plain data. With '%s' as its format, printf
    // writes the argument without interpreting its backslashes.
    const QString script = QStringLiteral("/bin/mv -n ") + AdminShell::quote(from) + QLatin1Char(' ')
                           + AdminShell::quote(to) + QStringLiteral("\nprintf '%s' ") + AdminShell::quote(odd)
                           + QStringLiteral(" > ") + AdminShell::quote(dir.filePath("echo")) + QLatin1Char('\n');
    EXPECT_EQ(awaitResult(AdminShell::run(script)).status, Status::ok);
    EXPECT_FALSE(QFile::exists(from));
    EXPECT_TRUE(QFile::exists(to));
    EXPECT_EQ(readAll(dir.filePath("echo")), odd.toUtf8());
    // The script is passed on whole: two lines of shell make one entry, not two.
    EXPECT_EQ(shell->lines, QStringList{script});
}

TEST(AdminShell, OnlyAnAgreedScriptEndingWellCountsAsDone)
{
    FakeAdminShell::Scope shell;
    QTemporaryDir dir;
    const QString marker = AdminShell::quote(dir.filePath("ran"));

    shell->accept = false;
    EXPECT_EQ(awaitResult(AdminShell::run(QStringLiteral("touch ") + marker)).status, Status::declined);
    // The marker file proves that a declined script was not even started.
    EXPECT_FALSE(QFile::exists(dir.filePath("ran")));

    shell->accept = true;
    // touch works and false then exits with 1, so the run is failed although the marker exists. A
    // failed status does not mean that nothing was changed.
    EXPECT_EQ(awaitResult(AdminShell::run(QStringLiteral("touch ") + marker + QStringLiteral("\nfalse\n"))).status,
              Status::failed);
    EXPECT_TRUE(QFile::exists(dir.filePath("ran")));
    // The last command decides: false exits with 1, true then exits with 0, and the run is ok. A
    // script that must stop at its first error has to arrange that itself.
    EXPECT_EQ(awaitResult(AdminShell::run(QStringLiteral("false\ntrue\n"))).status, Status::ok);
    // Declined scripts are recorded too, so one declined, one failed and one ok run make three.
    EXPECT_EQ(shell->lines.size(), 3);
}

TEST(AdminShell, PromptFollowsTheLanguageAtCallTime)
{
    FakeAdminShell::Scope shell;
    // The prompt is recorded even when the answer is no, so nothing needs to run here.
    shell->accept = false;
    Defaults::shared().setValue("language", QStringLiteral("en"));
    awaitFinished(AdminShell::run(QStringLiteral("true")));
    Defaults::shared().setValue("language", QStringLiteral("zh"));
    awaitFinished(AdminShell::run(QStringLiteral("true")));
    Defaults::shared().remove("language");
    EXPECT_EQ(shell->prompts, (QStringList{QStringLiteral("Pemmo needs administrator permission for this action"),
                                           QString::fromUtf8("Pemmo需要管理员权限来完成此操作")}));
}

TEST(AdminShell, HostShellAsksTheApplicationsConfirmationOnTheMainThread)
{
    QTemporaryDir dir;
    platform::AdminRequest request;
    request.script = QStringLiteral("touch ") + AdminShell::quote(dir.filePath("ran"));
    request.prompt = QStringLiteral("the prompt");
    request.itemCount = 2;
    platform::PkexecAdminShell host;

    // Without a confirmation callback nobody can agree, so the run must end as declined instead of
    // going ahead.
    platform::setAdminConfirmation(nullptr);
    EXPECT_EQ(awaitResult(host.run(request)).status, Status::declined);

    platform::AdminRequest asked;
    bool onMainThread = false;
    // The callback copies the request out, so that the prompt and item count can be checked once
    // the run is over.
    platform::setAdminConfirmation([&](const platform::AdminRequest &r) {
        asked = r;
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        return QtFuture::makeReadyFuture(false);
    });
    // Asked from a worker, as the deletion engine does.
    QFuture<platform::AdminResult> answer = QtConcurrent::run([&host, request] { return host.run(request); }).unwrap();
    // The callback has to run on the main thread while this wait goes on, so the wait must not
    // stop that thread from handling events.
    EXPECT_EQ(awaitResult(answer).status, Status::declined);
    // The callback refers to local variables of this test, so it must be taken out before they go
    // out of scope.
    platform::setAdminConfirmation(nullptr);
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(asked.prompt, QStringLiteral("the prompt"));
    EXPECT_EQ(asked.itemCount, 2);
    EXPECT_FALSE(QFile::exists(dir.filePath("ran")));
}

TEST(AdminShell, PkexecAnswersAreToldApart)
{
    struct Case
    {
        int exit;
        const char *err;
        Status status;
    };
    // Exit code 127 appears with three different outcomes, so the code alone can't decide and the
    // error text has to. Exit code 1 with a message from rm is the script's own failure.
    const Case cases[] = {
        {0, "", Status::ok},
        {126, "Error executing command as another user: Request dismissed", Status::declined},
        {127, "Error executing command as another user: No authentication agent found.", Status::noAgent},
        {127, "Error executing command as another user: Not authorized", Status::authenticationFailed},
        // No polkit service on the machine: nobody could be asked.
        {127, "Error getting authority: Error initializing authority: Could not connect: No such file or directory",
         Status::noAuthority},
        {1, "rm: cannot remove 'x': Device or resource busy", Status::failed},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::PkexecAdminShell::interpret(c.exit, c.err).status, c.status) << c.exit << c.err;

    Defaults::shared().setValue("language", QStringLiteral("en"));
    const QString noAgent = AdminShell::failureText({Status::noAgent, QStringLiteral("No authentication agent")});
    EXPECT_TRUE(noAgent.startsWith(QStringLiteral("No password prompt is available"))) << noAgent.toStdString();
    EXPECT_EQ(AdminShell::failureText({Status::declined, QString()}),
              QStringLiteral("Administrator permission cancelled"));
    // With no polkit service there is no agent to blame: the text names the
    // service, in either language.
    const struct
    {
        const char *language;
        const char *names;
        const char *notNamed;
        const char *unchanged;
    } authority[] = {{"en", "polkit service is not running", "authentication agent", "nothing was changed"},
                     {"zh", "没有运行 polkit 服务", "验证代理", "未做任何更改"}};
    for (const auto &row : authority) {
        Defaults::shared().setValue("language", QString::fromLatin1(row.language));
        // The status is worked out from the exit code and error text, not given by hand, so this
        // covers the whole way from pkexec's answer to the user's message.
        const QString text = AdminShell::failureText(platform::PkexecAdminShell::interpret(
            127,
            "Error getting authority: Error initializing authority: Could not connect: No such file or directory"));
        EXPECT_TRUE(text.contains(QString::fromUtf8(row.names))) << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromUtf8(row.notNamed))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(row.unchanged))) << text.toStdString();
    }
    Defaults::shared().remove("language");
}
