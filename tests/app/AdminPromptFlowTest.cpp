// The administrator step of a clean-up in the main window, on a generated
// home: items the user's account may not move are handed to the
// administrator shell, whose question appears as the window's dialog;
// Continue runs the guarded script, Cancel leaves the items where they are.
#include "ConfirmingAdminShell.h"

#include "app/AdminPrompt.h"
#include "app/WindowState.h"
#include "fixtures/MacHomeGenerator.h"
#include "foundation/AdminShell.h"
#include "foundation/CleanRecord.h"
#include "foundation/CleanRecords.h"
#include "foundation/Defaults.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FileSnapshot.h"
#include "platform/files/FileOps.h"
#include "support/Await.h"
#include "support/FakeAdminShell.h"
#include "support/FakeRunningApps.h"
#include "support/FakeSystemStatus.h"
#include "support/OpenMainWindow.h"
#include "support/Printers.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <gtest/gtest.h>

namespace {

FileItem scanned(const QString &path)
{
    FileItem item;
    item.url = path;
    item.selected = true;
    item.snapshot = FileSnapshot::capture(path);
    item.scannedAt = QDateTime::currentDateTimeUtc();
    return item;
}

// Refuses removals and moves of these paths with EACCES, as items of another
// user would be refused; the administrator script is not affected.
void refuse(const QStringList &paths)
{
    platform::setFileFaultForTesting([paths](const QString &p) { return paths.contains(p) ? EACCES : 0; });
}

DeletionEngine::Run cleanUp(const QStringList &paths)
{
    DeletionEngine::RunRequest request;
    for (const QString &path : paths)
        request.items.append(scanned(path));
    request.recordTitle = QStringLiteral("Clean leftovers");
    request.retryAsAdministrator = true;
    return DeletionEngine::run(request);
}

QString reasonFor(const QList<RemoveResult::PathReason> &list, const QString &path)
{
    for (const auto &[p, reason] : list) {
        if (p == path)
            return reason;
    }
    return QString();
}

// The visible item under `root` showing `text`.
QQuickItem *showing(QQuickItem *root, const QString &text)
{
    return SceneItems::find(root, [&](const QQuickItem &item) { return item.property("text").toString() == text; });
}

class AdminPromptFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults &defaults = Defaults::shared();
        defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
        defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
        defaults.setValue(QStringLiteral("reducedEffects"), true);
    }
    void TearDown() override
    {
        platform::setFileFaultForTesting({});
        AdminPrompt::shared().uninstall();
        for (const char *key : {"language", "permissionsOnboarded", "reducedEffects"})
            Defaults::shared().remove(QString::fromLatin1(key));
    }

    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    FakeRunningApps running;
};

} // namespace

TEST_F(AdminPromptFlowTest, ContinueRunsTheGuardedScriptAndCancelKeepsTheItems)
{
    fixtures::MacHomeOptions options;
    options.files = 300;
    const fixtures::MacHomeManifest manifest = fixtures::generateMacHome(home.path(), options);
    ASSERT_GE(manifest.leftovers.size(), 4);
    const QStringList first = manifest.leftovers.mid(0, 2);
    const QStringList second = manifest.leftovers.mid(2, 2);
    refuse(first + second);
    QHash<QString, QString> identities;
    for (const QString &path : first)
        identities.insert(path, FileSnapshot::capture(path)->identityText());
    QList<CleanRecord> stored;
    const QMetaObject::Connection storing = QObject::connect(&CleanRecords::shared(), &CleanRecords::recordWritten,
                                                             [&](const CleanRecord &r) { stored.append(r); });
    const auto stopStoring = qScopeGuard([&] { QObject::disconnect(storing); });

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    AdminPrompt &prompt = AdminPrompt::shared();
    // The window's dialog shows the program's prompt.
    ASSERT_EQ(engine.singletonInstance<AdminPrompt *>(qmlTypeId("Vesk.App", 1, 0, "AdminPrompt")), &prompt);
    prompt.install();
    ConfirmingAdminShell::Scope shell;
    const QString title = QStringLiteral("Administrator permission needed");
    const QString message = QStringLiteral("2 items need administrator permission. These items belong to the system or "
                                           "another user, so your account may not move them to the Trash.");

    // Continue: the dialog names both items, the one script runs, both items
    // leave for the Trash, one clean record.
    const DeletionEngine::Run agreed = cleanUp(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompt.isOpen(); }, 30000));
    SceneItems::settle();
    EXPECT_NE(showing(window->contentItem(), title), nullptr);
    EXPECT_NE(showing(window->contentItem(), message), nullptr);
    EXPECT_NE(showing(window->contentItem(), QStringLiteral("Continue")), nullptr);
    // A change of language rebuilds the window's content: the question is
    // still there, in the new language, and answered from there.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    SceneItems::settle();
    EXPECT_NE(showing(window->contentItem(), QStringLiteral("需要管理员权限")), nullptr);
    QQuickItem *confirm = showing(window->contentItem(), QStringLiteral("继续"));
    ASSERT_NE(confirm, nullptr);
    SceneItems::click(window, *confirm);
    const RemoveResult moved = awaitResult(agreed.result());
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    SceneItems::settle();

    ASSERT_EQ(shell->requests().size(), 1);
    const platform::AdminRequest asked = shell->requests().first();
    EXPECT_EQ(asked.itemCount, 2);
    for (const QString &path : first) {
        // Each move runs from inside the item's folder, once the folders
        // above and the item itself still have the identities seen (the
        // item's, from the scan, comes last).
        const QString name = AdminShell::quote(QFileInfo(path).fileName());
        const QString guard = QStringLiteral(" . ./") + name + QStringLiteral(" 2>/dev/null)\" = '");
        const QString action =
            QLatin1Char(' ') + identities.value(path) + QStringLiteral(" ' ] && /bin/mv -n ./") + name;
        EXPECT_TRUE(asked.script.contains(QStringLiteral("cd -P -- ") + AdminShell::quote(QFileInfo(path).path())))
            << asked.script.toStdString();
        EXPECT_TRUE(asked.script.contains(guard)) << asked.script.toStdString();
        EXPECT_TRUE(asked.script.contains(action)) << asked.script.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    }
    EXPECT_TRUE(moved.failed.isEmpty()) << moved.failed.first().second.toStdString();
    EXPECT_EQ(moved.trashed.size(), 2);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().id, moved.recordID);
    EXPECT_EQ(stored.first().count, 2);
    EXPECT_FALSE(prompt.isOpen());
    SceneItems::settle();
    EXPECT_EQ(showing(window->contentItem(), title), nullptr);

    // Cancel: nothing runs, the items stay and say why.
    const DeletionEngine::Run declined = cleanUp(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompt.isOpen(); }, 30000));
    SceneItems::settle();
    QQuickItem *cancel = showing(window->contentItem(), QStringLiteral("Cancel"));
    ASSERT_NE(cancel, nullptr);
    SceneItems::click(window, *cancel);
    const RemoveResult kept = awaitResult(declined.result());

    EXPECT_EQ(shell->requests().size(), 2);
    for (const QString &path : second) {
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_EQ(reasonFor(kept.failed, path), "Administrator permission cancelled");
    }
    EXPECT_TRUE(kept.removed.isEmpty());
    EXPECT_EQ(stored.size(), 1);
    EXPECT_FALSE(prompt.isOpen());

    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// The main thread keeps turning while the administrator step takes its time.
TEST_F(AdminPromptFlowTest, TheMainThreadKeepsRunningWhileTheAdministratorAnswers)
{
    const QStringList locked{home.makeFile("Library/Caches/com.example.locked/a.bin", 10),
                             home.makeFile("Library/Caches/com.example.locked/b.bin", 20)};
    refuse(locked);
    FakeAdminShell::Scope shell;
    shell->delayMs = 5000;

    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(50);
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start();
    const RemoveResult result = awaitResult(cleanUp(locked).result());
    ticker.stop();

    EXPECT_EQ(result.removed.size(), 2);
    EXPECT_EQ(shell->lines.size(), 1);
    // A main thread that waited for the shell would have missed nearly all of them.
    EXPECT_GE(ticks, 40);
}
