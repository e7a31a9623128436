#include "mascot/PemmoFeast.h"
#include "platform/MountedVolumes.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

TEST(PemmoFeast, IsInTrashOnlyInsideTheTrashFolders)
{
    TempHome home;
    const QString volume = home.makeDir("Volumes/Stick");
    const QString uid = QString::number(platform::currentUserId());
    const QString otherUid = QString::number(platform::currentUserId() + 1);
    struct Case
    {
        QString path;
        bool inTrash;
    } cases[] = {
        {home.filePath(".Trash/report.pdf"), true},
        {home.filePath(".Trash/folder/inner"), true},
        {home.filePath(".Trash"), false},
        {home.filePath(".Trashy/x"), false},
        {home.filePath("Downloads/report.pdf"), false},
        {volume + "/.Trashes/" + uid + "/photo.jpg", true},
        {volume + "/.Trashes/" + otherUid + "/photo.jpg", false},
        {volume + "/.Trashes/" + uid, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PemmoFeast::isInTrash(c.path, {volume}), c.inTrash) << c.path.toStdString();
}

#include "foundation/Defaults.h"

TEST(PemmoFeast, ResultSummaryCountsEachOutcomeOnce)
{
    Defaults::useMemoryBackend();
    Defaults::shared().setValue("language", QStringLiteral("en"));
    RemoveResult r;
    EXPECT_EQ(PemmoFeast::resultSummary(r), QStringLiteral("0 completed"));

    r.removed = {"/a", "/b", "/c", "/gone"};
    r.missing = {"/gone"};
    r.failed = {{"/x", "locked"}, {"/y", "running"}};
    r.skipped = {{"/y", "running"}};
    EXPECT_EQ(PemmoFeast::resultSummary(r),
              QStringLiteral("3 completed · 1 skipped · 1 failed · 1 already gone"));

    Defaults::shared().setValue("language", QStringLiteral("zh"));
    EXPECT_EQ(PemmoFeast::resultSummary(r), QStringLiteral("3 项完成 · 跳过 1 项 · 1 项失败 · 1 项已不存在"));
    Defaults::useMemoryBackend();
}
