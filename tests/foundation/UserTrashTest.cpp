/*
 * Checks the texts shown for failed moves to the Trash and the rule for which paths count as being
 * in it. Both tests work in a temporary home: one puts a plain file where the Trash folder belongs
 * and feeds in ready-made move results, the other compares paths with the home and volume Trash
 * folders.
 */
#include "foundation/UserTrash.h"
#include "foundation/Defaults.h"
#include "platform/volumes/MountedVolumes.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>

// A move that fails because of the Trash folder itself gets a reason that says
// so, not the system's words for the item.
TEST(UserTrashTest, AMoveThatCannotFinishIsExplained)
{
    TempHome home;
    Defaults::shared().setValue("language", QStringLiteral("en"));
    const QString file = home.makeFile("Downloads/a.txt", 3);
    QDir(home.filePath(".Trash")).removeRecursively();
    // A plain file takes the folder's place, so the move has to fail, and the item must still be
    // where it was.
    home.makeFile(".Trash", 1);

    const platform::TrashMove moved = UserTrash::service().moveItem(file);
    EXPECT_EQ(UserTrash::failureText(moved), QStringLiteral("The Trash (~/.Trash) is not a folder"));
    EXPECT_TRUE(QFileInfo::exists(file));

    struct Case
    {
        platform::TrashMove move;
        const char *text;
    } cases[] = {
        {{QString(), {EACCES}, false, true}, "The Trash (~/.Trash) can't be opened: permission denied"},
        {{QString(), {EEXIST}, false, true}, "No free name is left in the Trash for this item"},
        {{QString(), {EXDEV}}, "Another volume is mounted inside"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UserTrash::failureText(c.move), QString::fromUtf8(c.text)) << c.text;
    // A result with a destination and the third field set describes a move that stopped halfway,
    // which needs its own wording.
    EXPECT_TRUE(UserTrash::failureText({"/t", {EPERM}, true}).startsWith("Only partly moved to the Trash"));
    Defaults::useMemoryBackend();
}

TEST(UserTrashTest, InTrashOnlyInsideTheTrashFolders)
{
    TempHome home;
    const QString volume = home.makeDir("Volumes/Stick");
    const QString uid = QString::number(platform::currentUserId());
    // One above the current user's id, so the path belongs to someone else's folder on the volume
    // and must not count.
    const QString otherUid = QString::number(platform::currentUserId() + 1);
    // A Trash folder is not inside itself, and ".Trashy" shows that a shared name prefix is not
    // enough.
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
    // The volume is handed in directly, so an ordinary directory can play its part without being
    // mounted.
    const UserTrash::Folders folders({volume});
    for (const Case &c : cases)
        EXPECT_EQ(folders.contain(c.path), c.inTrash) << c.path.toStdString();
    EXPECT_TRUE(UserTrash::isInTrash(home.filePath(".Trash/report.pdf")));
}
