// Changes made between a scan and its removal, by a program beside ours:
// the item, or a folder above it, swapped for a link to a precious folder
// (or for another entry), after the scan or while the administrator prompt
// is open. On every road (to the Trash or for good, as the user or as the
// administrator) nothing outside the item is touched, and an unchanged item
// still goes.
#include "foundation/Defaults.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FileSnapshot.h"
#include "platform/files/FileOps.h"
#include "support/Await.h"
#include "support/FakeAdminShell.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

using namespace DeletionEngine;

namespace {

enum class Swap {
    none,
    folderAboveToLink, // the item's folder becomes a link to the precious folder
    itemToLink,        // the item itself becomes a link to the precious twin
    itemReplaced,      // another folder now stands at the item's place
};
enum class When { afterScan, whilePromptOpen };

// Runs a hook when the administrator line is asked for, before it runs.
class SwappingShell : public FakeAdminShell
{
public:
    std::function<void()> before;
    QFuture<platform::AdminResult> run(const platform::AdminRequest &request) override
    {
        if (before)
            before();
        return FakeAdminShell::run(request);
    }
};

void apply(Swap swap, const QString &folder, const QString &item, const QString &precious)
{
    switch (swap) {
    case Swap::none:
        return;
    case Swap::folderAboveToLink:
        ASSERT_TRUE(QDir().rename(folder, folder + ".real"));
        ASSERT_TRUE(QFile::link(QFileInfo(precious).absolutePath(), folder));
        return;
    case Swap::itemToLink:
        ASSERT_TRUE(QDir().rename(item, item + ".real"));
        ASSERT_TRUE(QFile::link(precious, item));
        return;
    case Swap::itemReplaced:
        ASSERT_TRUE(QDir().rename(item, item + ".real"));
        ASSERT_TRUE(QDir().mkpath(item));
        return;
    }
}

} // namespace

TEST(RemovalSwap, NothingOutsideTheItemIsReachedOnAnyRoad)
{
    Defaults::shared().setValue("language", QStringLiteral("en"));
    struct Case
    {
        const char *name;
        bool system; // the item lies in a system folder instead of the home
        DeleteMode mode;
        bool admin; // the user's account is refused: the administrator retries
        Swap swap;
        When when;
    } cases[] = {
        {"unchanged, trash", false, DeleteMode::trash, false, Swap::none, When::afterScan},
        {"unchanged, permanent", false, DeleteMode::permanent, false, Swap::none, When::afterScan},
        {"unchanged, admin trash", false, DeleteMode::trash, true, Swap::none, When::afterScan},
        {"unchanged, admin permanent", false, DeleteMode::permanent, true, Swap::none, When::afterScan},
        {"unchanged, system, admin permanent", true, DeleteMode::permanent, true, Swap::none, When::afterScan},
        {"folder above, trash", false, DeleteMode::trash, false, Swap::folderAboveToLink, When::afterScan},
        {"folder above, permanent", false, DeleteMode::permanent, false, Swap::folderAboveToLink, When::afterScan},
        {"item link, trash", false, DeleteMode::trash, false, Swap::itemToLink, When::afterScan},
        {"item link, permanent", false, DeleteMode::permanent, false, Swap::itemToLink, When::afterScan},
        {"item replaced, permanent", false, DeleteMode::permanent, false, Swap::itemReplaced, When::afterScan},
        {"folder above, admin trash", false, DeleteMode::trash, true, Swap::folderAboveToLink, When::afterScan},
        {"folder above, admin permanent", false, DeleteMode::permanent, true, Swap::folderAboveToLink, When::afterScan},
        {"prompt open: folder above, admin trash", false, DeleteMode::trash, true, Swap::folderAboveToLink,
         When::whilePromptOpen},
        {"prompt open: folder above, admin permanent", false, DeleteMode::permanent, true, Swap::folderAboveToLink,
         When::whilePromptOpen},
        {"prompt open: item link, admin permanent", false, DeleteMode::permanent, true, Swap::itemToLink,
         When::whilePromptOpen},
        {"prompt open: item replaced, admin trash", false, DeleteMode::trash, true, Swap::itemReplaced,
         When::whilePromptOpen},
        {"prompt open: system folder above, admin permanent", true, DeleteMode::permanent, true,
         Swap::folderAboveToLink, When::whilePromptOpen},
        {"prompt open: system folder above, admin trash", true, DeleteMode::trash, true, Swap::folderAboveToLink,
         When::whilePromptOpen},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        // The item, and a precious twin of the same name in ~/Work.
        const QString base =
            c.system ? home.systemPath("/Library/Application Support") : home.filePath("Library/Caches");
        const QString item = base + "/com.vendor.foo";
        home.makeDir("Work");
        ASSERT_TRUE(QDir().mkpath(item));
        QFile(item + "/blob").open(QIODevice::WriteOnly);
        const QString precious = home.makeFile("Work/com.vendor.foo/report.txt", 10);
        const QString twin = QFileInfo(precious).absolutePath();

        FileItem scanned;
        scanned.url = item;
        scanned.size = 1;
        scanned.selected = true;
        scanned.snapshot = FileSnapshot::capture(item);
        ASSERT_TRUE(scanned.snapshot);

        if (c.when == When::afterScan)
            apply(c.swap, base, item, twin);
        if (c.admin)
            platform::setFileFaultForTesting([item](const QString &p) { return p == item ? EACCES : 0; });
        auto shell = std::make_shared<SwappingShell>();
        if (c.when == When::whilePromptOpen)
            shell->before = [&] { apply(c.swap, base, item, twin); };
        platform::AdminShellBackend::setCurrent(shell);

        RunRequest request;
        request.items = {scanned};
        request.mode = c.mode;
        request.retryAsAdministrator = true;
        const RemoveResult result = awaitResult(run(request).result());
        platform::AdminShellBackend::setCurrent(nullptr);
        platform::setFileFaultForTesting({});

        EXPECT_TRUE(QFileInfo::exists(precious));
        EXPECT_TRUE(QFileInfo(twin).isDir());
        EXPECT_EQ(shell->lines.size(), c.admin && (c.swap == Swap::none || c.when == When::whilePromptOpen) ? 1 : 0);
        if (c.swap == Swap::none) {
            EXPECT_EQ(result.removed, QStringList{item});
            EXPECT_FALSE(QFileInfo::exists(item));
        } else {
            EXPECT_TRUE(result.removed.isEmpty());
            ASSERT_EQ(result.skipped.size(), 1);
            EXPECT_EQ(result.skipped.first().second, changedText());
            // What the scan saw is still there, under the name it was moved to.
            EXPECT_TRUE(QFileInfo::exists(
                (c.swap == Swap::folderAboveToLink ? base + ".real/com.vendor.foo" : item + ".real") + "/blob"));
        }
    }
    Defaults::shared().remove("language");
}
