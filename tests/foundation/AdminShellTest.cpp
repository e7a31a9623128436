#include "foundation/AdminShell.h"
#include "foundation/Defaults.h"
#include "platform/PkexecAdminShell.h"
#include "support/FakeAdminShell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(AdminShell, QuotedPathsAndTextsReachTheShellUnchanged)
{
    EXPECT_EQ(AdminShell::quote(QStringLiteral("Bob's file")), QStringLiteral("'Bob'\\''s file'"));

    FakeAdminShell::Scope shell;
    QTemporaryDir dir;
    const QString odd = QStringLiteral("Bob's \"quoted\" \\back$slash `x`");
    const QString from = dir.filePath(odd);
    const QString to = dir.filePath(odd + QStringLiteral(" moved"));
    QFile(from).open(QIODevice::WriteOnly);

    const QString line = QStringLiteral("/bin/mv -n ") + AdminShell::quote(from) + QLatin1Char(' ')
                         + AdminShell::quote(to) + QStringLiteral(" ; printf '%s' ") + AdminShell::quote(odd)
                         + QStringLiteral(" > ") + AdminShell::quote(dir.filePath("echo"));
    EXPECT_TRUE(AdminShell::run(line));
    EXPECT_FALSE(QFile::exists(from));
    EXPECT_TRUE(QFile::exists(to));
    EXPECT_EQ(readAll(dir.filePath("echo")), odd.toUtf8());
    EXPECT_EQ(shell->lines, QStringList{line});
}

TEST(AdminShell, OnlyAnAgreedLineEndingWellCountsAsDone)
{
    FakeAdminShell::Scope shell;
    QTemporaryDir dir;
    const QString marker = AdminShell::quote(dir.filePath("ran"));

    shell->accept = false;
    EXPECT_FALSE(AdminShell::run(QStringLiteral("touch ") + marker));
    EXPECT_FALSE(QFile::exists(dir.filePath("ran")));

    shell->accept = true;
    EXPECT_FALSE(AdminShell::run(QStringLiteral("touch ") + marker + QStringLiteral(" ; false")));
    EXPECT_TRUE(QFile::exists(dir.filePath("ran")));
    EXPECT_TRUE(AdminShell::run(QStringLiteral("false ; true")));
    EXPECT_EQ(shell->lines.size(), 3);
}

TEST(AdminShell, PromptFollowsTheLanguageAtCallTime)
{
    FakeAdminShell::Scope shell;
    shell->accept = false;
    Defaults::shared().setValue("language", QStringLiteral("en"));
    AdminShell::run(QStringLiteral("true"));
    Defaults::shared().setValue("language", QStringLiteral("zh"));
    AdminShell::run(QStringLiteral("true"));
    Defaults::shared().remove("language");
    EXPECT_EQ(shell->prompts, (QStringList{QStringLiteral("Pemmo needs administrator permission for this action"),
                                           QString::fromUtf8("Pemmo需要管理员权限来完成此操作")}));
}

TEST(AdminShell, HostShellDeclinesWithoutTheApplicationsConfirmation)
{
    QTemporaryDir dir;
    const QString line = QStringLiteral("touch ") + AdminShell::quote(dir.filePath("ran"));
    platform::PkexecAdminShell host;

    platform::setAdminConfirmation(nullptr);
    EXPECT_FALSE(host.run(line, AdminShell::prompt()));

    QString askedWith;
    platform::setAdminConfirmation([&](const QString &prompt, const QString &) {
        askedWith = prompt;
        return false;
    });
    EXPECT_FALSE(host.run(line, QStringLiteral("the prompt")));
    platform::setAdminConfirmation(nullptr);
    EXPECT_EQ(askedWith, QStringLiteral("the prompt"));
    EXPECT_FALSE(QFile::exists(dir.filePath("ran")));
}
