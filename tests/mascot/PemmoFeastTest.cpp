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
