/*
 * Checks how the loose files of a folder become a plan of moves: the category a name falls in, the
 * entries that qualify, the size limits, the numbering of taken names and the destination folders
 * that are accepted. file() lays out real files dated back from the fixed `now`, makePlan() gets
 * that same `now`, and destinations() makes the result comparable as paths below the root. Plans
 * are made here but not applied, so the files stay in place. The language is a shared setting that
 * names the category folders, so tests comparing those paths set it first.
 */
#include "organizer/FolderOrganizer.h"
#include "foundation/Defaults.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using OrganizeCategory::Category;

// A fixed moment keeps the age borders exact. With the real clock, a file made 299 seconds old
// could pass 300 before the plan is made.
const QDateTime now = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

QSet<Category> all()
{
    QSet<Category> out;
    for (Category category : OrganizeCategory::allCases)
        out.insert(category);
    return out;
}

// A file in `folder` last changed `age` seconds before `now`.
QString file(const QString &folder, const QString &name, qint64 age = 3600)
{
    const QString path = folder + u'/' + name;
    // The name may hold folders, as in "Pemmo收纳/Images/a.png", so the parent is made from the full
    // path and not from `folder`.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
    f.write("x");
    // Written out first, so closing the file does not touch its date again.
    f.flush();
    // A negative age puts the date ahead of `now`: -60 gives 12:01.
    EXPECT_TRUE(f.setFileTime(now.addSecs(-age), QFileDevice::FileModificationTime));
    return path;
}

// Paths are relative to the plan's root, so the random name of the temporary folder drops out. The
// plan's order is kept, so comparing the lists checks the order too.
QStringList destinations(const OrganizePlan &plan)
{
    QStringList out;
    for (const OrganizeMove &move : plan.moves)
        out << QDir(plan.root).relativeFilePath(move.destination);
    return out;
}

} // namespace

TEST(OrganizeCategory, ClassifiesByName)
{
    // A screenshot needs both the name and an image's extension: "screenshots-archive.zip" goes by
    // its extension. Extensions match in either case (.PNG, .AVIF), and a name without one is
    // "other".
    const std::pair<const char *, Category> cases[] = {
        {"Screenshot 2024-05-01 at 10.00.00.png", OrganizeCategory::screenshots},
        {"截屏2024-05-01 10.00.00.png", OrganizeCategory::screenshots},
        {"Screen Shot 1.PNG", OrganizeCategory::screenshots},
        {"screenshots-archive.zip", OrganizeCategory::archives},
        {"Screen Recording.mov", OrganizeCategory::video},
        {"README", OrganizeCategory::other},
        {"photo.AVIF", OrganizeCategory::images},
        {"report.pdf", OrganizeCategory::pdf},
        {"notes.md", OrganizeCategory::documents},
        {"song.flac", OrganizeCategory::audio},
        {"setup.dmg", OrganizeCategory::installers},
    };
    for (const auto &[name, category] : cases)
        EXPECT_EQ(OrganizeCategory::classify(QString::fromUtf8(name)), category) << name;
    // Raw values are what the journal stores, so each category must come back from its own.
    // Matching is exact: "Images" with a capital is refused.
    for (Category category : OrganizeCategory::allCases)
        EXPECT_EQ(OrganizeCategory::fromRawValue(OrganizeCategory::rawValue(category)), category);
    EXPECT_FALSE(OrganizeCategory::fromRawValue(QStringLiteral("Images")).has_value());
}

// Which entries become moves: age, hidden and unfinished files, folders,
// links, the enabled categories and the old-installer mark.
TEST(FolderOrganizer, PlansOldEnoughLooseFiles)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // The border is 300 seconds: 299 is too young, 300 is ready, and a date in the future counts
    // as too young.
    file(root, QStringLiteral("young.png"), 299);
    file(root, QStringLiteral("ready.png"), 300);
    file(root, QStringLiteral("future.png"), -60);
    file(root, QStringLiteral(".hidden.png"));
    file(root, QStringLiteral("film.crdownload"));
    file(root, QStringLiteral("movie.part"));
    // 2'592'000 seconds are 30 days. From there on an installer is marked old; one second less
    // leaves it unmarked, though both are planned.
    file(root, QStringLiteral("old.dmg"), 2'592'000);
    file(root, QStringLiteral("new.dmg"), 2'591'999);
    file(root, QStringLiteral("song.mp3"));
    QDir().mkpath(root + QStringLiteral("/Folder"));
    // The link points at a file that qualifies, so it can only be left out for being a link.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/ready.png"), root + QStringLiteral("/link.png")));

    QSet<Category> enabled = all();
    // With audio off, song.mp3 is skipped although its age and name would do.
    enabled.remove(OrganizeCategory::audio);
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    QString error;
    const std::optional<OrganizePlan> plan = FolderOrganizer::makePlan(root, enabled, 0, now, error);
    ASSERT_TRUE(plan.has_value()) << error.toStdString();
    // The order follows the file names (new, old, ready) and not the category folders.
    EXPECT_EQ(destinations(*plan), QStringList({QString::fromUtf8("Pemmo收纳/Installers/new.dmg"),
                                                QString::fromUtf8("Pemmo收纳/Installers/old.dmg"),
                                                QString::fromUtf8("Pemmo收纳/Images/ready.png")}));
    // Eleven entries less three moves: young.png, future.png, .hidden.png, film.crdownload,
    // movie.part, song.mp3, Folder and link.png.
    EXPECT_EQ(plan->skipped, 8);
    EXPECT_FALSE(plan->moves.at(0).oldInstaller);
    EXPECT_TRUE(plan->moves.at(1).oldInstaller);
    EXPECT_EQ(plan->moves.at(0).status, QStringLiteral("pending"));
    // Nothing was made.
    EXPECT_FALSE(QFileInfo::exists(root + QString::fromUtf8("/Pemmo收纳")));
    // Two days' minimum age leaves out what is younger.
    const std::optional<OrganizePlan> older = FolderOrganizer::makePlan(root, enabled, 2, now, error);
    ASSERT_TRUE(older.has_value());
    // The two installers, about 30 days old, remain; ready.png at five minutes drops out.
    EXPECT_EQ(older->moves.size(), 2);

    // Category folders take the language of the moment.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    const std::optional<OrganizePlan> chinese =
        FolderOrganizer::makePlan(root, {OrganizeCategory::images}, 0, now, error);
    ASSERT_TRUE(chinese.has_value());
    // Only the category folder is translated; the folder above it keeps its name.
    EXPECT_EQ(destinations(*chinese), QStringList({QString::fromUtf8("Pemmo收纳/图片/ready.png")}));
}

// A Linux home's downloaded packages are filed with the installers; a
// Mac-layout home knows only disk images and .pkg files as installers.
TEST(FolderOrganizer, InstallersOfTheHost)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    const QStringList names = {QStringLiteral("app.dmg"),         QStringLiteral("tool_1.0_amd64.deb"),
                               QStringLiteral("Editor.AppImage"), QStringLiteral("viewer.rpm"),
                               QStringLiteral("game.flatpak"),    QStringLiteral("hello.snap")};
    // Fills the given folder with all six packages and plans with installers as the one enabled
    // category, so a name missing from the result was not taken for an installer. A failed plan
    // gives an empty list, which then fails the caller's comparison.
    const auto installers = [&names](const QString &downloads) {
        for (const QString &name : names)
            file(downloads, name);
        QString error;
        const std::optional<OrganizePlan> plan =
            FolderOrganizer::makePlan(downloads, {OrganizeCategory::installers}, 0, now, error);
        EXPECT_TRUE(plan.has_value()) << error.toStdString();
        return plan ? destinations(*plan) : QStringList();
    };
    {
        TempHome home{TempHome::LinuxLayout{}};
        // The order ignores case: Editor.AppImage stands between app.dmg and game.flatpak.
        EXPECT_EQ(installers(home.makeDir(QStringLiteral("Downloads"))),
                  QStringList({QString::fromUtf8("Pemmo收纳/Installers/app.dmg"),
                               QString::fromUtf8("Pemmo收纳/Installers/Editor.AppImage"),
                               QString::fromUtf8("Pemmo收纳/Installers/game.flatpak"),
                               QString::fromUtf8("Pemmo收纳/Installers/hello.snap"),
                               QString::fromUtf8("Pemmo收纳/Installers/tool_1.0_amd64.deb"),
                               QString::fromUtf8("Pemmo收纳/Installers/viewer.rpm")}));
    }
    {
        // The first home's block has ended by now, so this one is the home in force when the same
        // six names are planned.
        TempHome home;
        EXPECT_EQ(installers(home.makeDir(QStringLiteral("Downloads"))),
                  QStringList({QString::fromUtf8("Pemmo收纳/Installers/app.dmg")}));
    }
}

TEST(FolderOrganizer, Limits)
{
    struct Case
    {
        int entries;
        int eligible;
        bool planned;
    };
    // Two separate limits, each tried at its border: 10000 entries in the folder, and 500 files to
    // move. One more refuses the whole plan and does not cut it short. The first row also shows
    // that a plan without moves is still a plan.
    const Case cases[] = {{10000, 0, true}, {10001, 0, false}, {500, 500, true}, {501, 501, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entries);
        QTemporaryDir dir;
        // Ten seconds is below the 300 a file needs, so these files count as entries but not as
        // moves.
        for (int i = 0; i < c.entries; ++i) {
            // Eligible files are old enough; the rest are too young.
            file(dir.path(), QStringLiteral("f%1.txt").arg(i), i < c.eligible ? 3600 : 10);
        }
        QString error;
        const std::optional<OrganizePlan> plan = FolderOrganizer::makePlan(dir.path(), all(), 0, now, error);
        EXPECT_EQ(plan.has_value(), c.planned) << error.toStdString();
        if (plan) {
            EXPECT_EQ(plan->moves.size(), c.eligible);
        }
    }
}

// Names already taken on disk or in the plan (ignoring case) get the next
// number; a name that would pass 255 bytes fails the plan.
TEST(FolderOrganizer, CollisionNames)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    QTemporaryDir dir;
    const QString root = dir.path();
    // Taken on disk, so a.png becomes "a (2).png". A.png then finds number 2 taken in the plan, as
    // case is ignored, and becomes "A (3).png". Having both files in one folder needs a file
    // system that tells case apart.
    file(root, QString::fromUtf8("Pemmo收纳/Images/a.png"));
    file(root, QStringLiteral("a.png"));
    file(root, QStringLiteral("A.png"));
    // Without an extension the number goes at the very end: "notes (2)".
    file(root, QString::fromUtf8("Pemmo收纳/Other Files/notes"));
    file(root, QStringLiteral("notes"));
    QString error;
    const std::optional<OrganizePlan> plan = FolderOrganizer::makePlan(root, all(), 0, now, error);
    ASSERT_TRUE(plan.has_value()) << error.toStdString();
    QStringList names;
    for (const OrganizeMove &move : plan->moves)
        names << QFileInfo(move.destination).fileName();
    // The default sort is case-sensitive and puts capitals first, hence "A (3).png" ahead of "a
    // (2).png".
    names.sort();
    EXPECT_EQ(names,
              QStringList({QStringLiteral("A (3).png"), QStringLiteral("a (2).png"), QStringLiteral("notes (2)")}));

    struct Case
    {
        int bytes;
        bool planned;
    };
    // The suffix " (2)" adds four bytes: 251 becomes 255 and just fits, 252 would become 256.
    for (const Case c : {Case{251, true}, Case{252, false}}) {
        SCOPED_TRACE(c.bytes);
        QTemporaryDir longer;
        // The extension takes four of the bytes: 247 letters and ".txt" make 251. The letters are
        // ASCII, so characters and bytes are the same count.
        const QString name = QString(c.bytes - 4, u'n') + QStringLiteral(".txt");
        // The same name already filed forces the conflict; without it the long name would need no
        // number.
        file(longer.path(), QStringLiteral("Pemmo收纳/Documents/") + name);
        file(longer.path(), name);
        const std::optional<OrganizePlan> result = FolderOrganizer::makePlan(longer.path(), all(), 0, now, error);
        ASSERT_EQ(result.has_value(), c.planned);
        if (result)
            EXPECT_EQ(QFileInfo(result->moves.first().destination).fileName().toUtf8().size(), 255);
        else
            EXPECT_TRUE(error.startsWith(QStringLiteral("Filename too long to resolve a conflict: ")));
    }
}

TEST(FolderOrganizer, DestinationFolders)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir().mkpath(root + QStringLiteral("/Vesk Organized/Images"));
    QDir().mkpath(root + QStringLiteral("/Elsewhere/Images"));
    QDir().mkpath(root + QStringLiteral("/Real"));
    QDir().mkpath(root + QString::fromUtf8("/Pemmo收纳"));
    // A link inside the organizing folder, leading to a folder elsewhere in the root.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/Real"), root + QString::fromUtf8("/Pemmo收纳/Linked")));
    struct Case
    {
        const char *destination;
        bool create;
        const char *error; // empty: accepted
    };
    // A destination must be a visible name in a category folder below an organizing folder, and
    // "Vesk Organized" is accepted as one too. The rows share one root, so order matters: Audio is
    // refused with create off while it is missing, then the last row makes it.
    const Case cases[] = {
        {"Vesk Organized/Images/a.png", false, ""},
        {"Pemmo收纳/a.png", true, "Unsafe organization destination"},
        {"Elsewhere/Images/a.png", true, "Unsafe organization destination"},
        {"Pemmo收纳/Images/.a.png", true, "Unsafe organization destination"},
        {"Pemmo收纳/Linked/a.png", true, "Organization destination is not a normal folder; check for links"},
        {"Pemmo收纳/Audio/a.mp3", false, "Organization folder moved"},
        {"Pemmo收纳/Audio/a.mp3", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.destination);
        QString error;
        const bool accepted =
            FolderOrganizer::destinationFolder(root + u'/' + QString::fromUtf8(c.destination), root, c.create, error);
        EXPECT_EQ(accepted, QByteArray(c.error).isEmpty());
        // An accepted destination must leave the error empty, as the empty text in its row says.
        EXPECT_EQ(error, QString::fromUtf8(c.error));
    }
    EXPECT_TRUE(QFileInfo(root + QString::fromUtf8("/Pemmo收纳/Audio")).isDir());
    // The refused link row made nothing in the folder the link leads to.
    EXPECT_TRUE(QDir(root + QStringLiteral("/Real")).isEmpty());
}
