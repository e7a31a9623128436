/*
 * Checks which paths DeletionEngine refuses to delete, with and without the user's exclusions, and
 * how the delete mode is read from the settings. The protection tests build tables of path and
 * expected verdict and hand them to one helper, which puts them to DeletionEngine::isProtected. A
 * TempHome is created before such a table, because many rows are spelled from its path. Tests that
 * write to the shared Defaults remove the key again, so that a stored value does not reach a later
 * test.
 */
#include "foundation/DeletionProtection.h"
#include "foundation/Defaults.h"
#include "foundation/DeleteMode.h"
#include "foundation/FS.h"
#include "platform/system/SystemAreas.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

struct Row
{
    QString path;
    bool isProtected;
};

// Left out, the exclusions are empty and the built-in rules alone decide. A mismatch does not stop
// the loop, and the streamed path tells which row failed.
void expectRows(const QList<Row> &rows, const QStringList &exclusions = {})
{
    for (const Row &row : rows)
        EXPECT_EQ(DeletionEngine::isProtected(row.path, exclusions), row.isProtected) << row.path.toStdString();
}

} // namespace

TEST(DeletionProtection, FixedFoldersSystemAreasAndWhatMayGo)
{
    TempHome home;
    const QString h = home.path();
    // Probing a folder together with something below it tells two kinds of rule apart: "/opt" is
    // protected while "/opt/someapp" may go, but "/System" and "/System/Library/Fonts" are both
    // protected.
    expectRows({
        // Fixed home and system folders protect themselves only.
        {h, true},
        {h + "/", true},
        {h + "/Library", true},
        {h + "/Library/Caches", true},
        {h + "/.Trash", true},
        {"/Library/Caches", true},
        {"/Applications", true},
        {"/private/var/folders", true},
        {"/var/folders", true},
        {"/Volumes", true},
        {h + "/Library/Caches/com.example.app", false},
        {h + "/Desktop/file.txt", false},
        {"/private/var/folders/ab/xyz", false},
        {"/private/var/db/receipts/com.example.pkg.bom", false},
        // /tmp and /private/tmp are judged alike.
        {"/tmp", true},
        {"/private/tmp", true},
        {"/tmp/leftover", false},
        {"/private/tmp/leftover", false},
        // The system's own areas, with everything inside.
        {"/private/var/log/x", true},
        {"/var/log/x", true},
        {"/private/etc/hosts", true},
        {"/etc/hosts", true},
        {"/System", true},
        {"/System/Library/Fonts", true},
        {"/usr/local/bin/tool", true},
        {"/Library/Apple/x", true},
        {h + "/Library/Keychains/login.keychain-db", true},
        {h + "/Library/Mobile Documents/doc", true},
        // This host's own system folders.
        {"/boot/vmlinuz", true},
        {"/dev/null", true},
        {"/proc/1", true},
        {"/sys/kernel", true},
        {"/run/lock", true},
        {"/lib/x86_64-linux-gnu", true},
        {"/lib64", true},
        {"/snap/core/1", true},
        {"/home", true},
        {"/root", true},
        {"/srv", true},
        {"/opt", true},
        {"/mnt", true},
        {"/opt/someapp", false},
        {"/srv/site/cache", false},
        {"/home/someone/cache", false},
    });
}

TEST(DeletionProtection, TheApplicationAndTheFoldersAboveIt)
{
    TempHome home;
    const QString bundle = platform::ownBundlePath();
    // The rows below are spelled from this path; with an empty one they would say nothing about
    // the application, so the test ends here.
    ASSERT_FALSE(bundle.isEmpty());
    expectRows({
        {bundle, true},
        {QFileInfo(bundle).absolutePath(), true},
        {QFileInfo(bundle).absolutePath() + "/sibling", false},
    });
}

TEST(DeletionProtection, LinksAreJudgedByTheirRealPlaceToo)
{
    TempHome home;
    const QString h = home.path();
    // Deleting a link leaves its target alone, so "/usr/share" is not at stake for the link
    // itself. A path that continues past the link reaches into it.
    ASSERT_TRUE(QFile::link("/usr/share", h + "/link"));
    expectRows({
        {h + "/link/doc", true}, // really /usr/share/doc
        {h + "/link", false},    // the link itself is judged by its own path
    });
}

TEST(DeletionProtection, UserExclusionsProtectThemselvesWhatIsInsideAndWhatContainsThem)
{
    TempHome home;
    const QString h = home.path();
    home.makeDir("Real/kept");
    ASSERT_TRUE(QFile::link(h + "/Real", h + "/Alias"));
    Defaults::shared().setValue("whitelist", QStringList{h + "/Work/keep", h + "/Alias/kept", QString()});
    // The list is taken while the setting is still stored; the checks after the removal rest on
    // this copy.
    const QStringList exclusions = DeletionEngine::userExclusions();
    Defaults::shared().remove("whitelist");

    // Three forms per entry; the empty entry names nothing.
    EXPECT_EQ(exclusions.size(), 6);
    // Given with "/tmp/…" by the temporary home, compared in the "/private" form.
    EXPECT_TRUE(exclusions.contains(FS::normalizePath(h + "/Work/keep")));

    // Matching goes by whole path components: "keeper" begins with "keep" but is another name, so
    // it may go. "Work" is protected because deleting it would take "keep" along.
    expectRows(
        {
            {h + "/Work/keep", true},
            {h + "/Work/keep/a/b", true},
            {h + "/Work", true},
            {h + "/Work/keeper", false},
            {h + "/Work/other", false},
            // Entered through a link: its real place is excluded as well.
            {h + "/Real/kept/file", true},
            {h + "/Real/other", false},
        },
        exclusions);
    // Without the list the same path may go, which shows that the exclusion protected it and not a
    // built-in rule.
    EXPECT_FALSE(DeletionEngine::isProtected(h + "/Work/keep", {}));
}

TEST(DeleteMode, CurrentReadsTheSettingAndFallsBackToTrash)
{
    struct Case
    {
        QVariant setting;
        DeleteMode expected;
    };
    // Values match exactly, including case. QString() is a valid variant holding an empty text and
    // gets stored, while QVariant() is invalid and stands for a setting that is absent.
    const Case cases[] = {
        {QStringLiteral("permanent"), DeleteMode::permanent},
        {QStringLiteral("trash"), DeleteMode::trash},
        {QStringLiteral("Permanent"), DeleteMode::trash},
        {QString(), DeleteMode::trash},
        {QVariant(), DeleteMode::trash},
        {1, DeleteMode::trash},
    };
    for (const Case &c : cases) {
        if (c.setting.isValid())
            Defaults::shared().setValue("deleteMode", c.setting);
        else
            Defaults::shared().remove("deleteMode");
        EXPECT_EQ(DeleteMode::current(), c.expected) << c.setting.toString().toStdString();
    }
    Defaults::shared().remove("deleteMode");
    // An unknown text gives no mode here, so the fallback to the Trash belongs to current() and
    // not to the parsing.
    EXPECT_FALSE(DeleteMode::fromRawValue(QStringLiteral("Trash")).has_value());
    EXPECT_EQ(DeleteMode::allCases()[1].rawValue(), QStringLiteral("permanent"));
}
