// The System Data rules: parts from measurements (sizes, the unreadable rule,
// tiers, nested folders, the 50 MB floor, the swap), the page's sections and
// card, tmutil's stamps, the phone backup listing and the low-space threshold.
#include "storage/SystemDataModel.h"
#include "storage/SystemDataResult.h"

#include "foundation/Defaults.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <sys/stat.h>
#include <utime.h>

namespace {

using Status = FS::Measurement::Status;
// Decimal gigabytes in 64 bits, so products such as 2000 * GB don't overflow. Being constexpr also
// lets 100 * GB stand in a braced list for a double, which the language forbids for a non-constant
// integer.
constexpr qint64 GB = 1000000000;

// A measurement as a folder walk would report it, made without touching the disk. The status is
// separate from the size because 0 bytes can mean empty, missing or unreadable.
FS::Measurement sized(qint64 bytes, Status status = Status::complete)
{
    FS::Measurement m;
    m.bytes = bytes;
    m.status = status;
    return m;
}

class SystemDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh backend in memory, then English, because labels and messages are compared as
        // text.
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    }
    void TearDown() override { Defaults::useMemoryBackend(); }

    // The table's places are those of a Mac-like home unless a test makes
    // another home of its own.
    TempHome m_home;

    // The parts of the table when each listed id's locations measured as
    // given (in location order); ids not listed have no measurement at all.
    static QList<SystemDataPart> partsWith(const QHash<QString, QList<FS::Measurement>> &byID, qint64 swap = 0)
    {
        // The locations depend on the current home, so the rows are read at each call and the same
        // list is used both for the keys and for the parts.
        const QList<SystemDataResult::Row> rows = SystemDataResult::rows();
        QHash<QString, FS::Measurement> measured;
        for (const SystemDataResult::Row &row : rows) {
            const QList<FS::Measurement> given = byID.value(row.part.id);
            // Stops at the shorter of the two lists: one size given for a part with two locations
            // leaves the second without a measurement, and surplus sizes are ignored.
            for (qsizetype i = 0; i < given.size() && i < row.locations.size(); ++i)
                measured.insert(row.locations[i], given[i]);
        }
        // The measurements are keyed by path, not by part, which is how one part's folder can be
        // taken out of another part that contains it.
        return SystemDataResult::partsFrom(rows, measured, swap);
    }
    // Returns a pointer into the caller's list, valid as long as that list lives unchanged, or
    // null when the part isn't listed.
    static const SystemDataPart *find(const QList<SystemDataPart> &parts, const QString &id)
    {
        for (const SystemDataPart &part : parts) {
            if (part.id == id)
                return &part;
        }
        return nullptr;
    }
    // Keeps the order of the list, so a comparison checks the order of the parts as well as which
    // ones are there.
    static QStringList ids(const QList<SystemDataPart> &parts)
    {
        QStringList out;
        for (const SystemDataPart &part : parts)
            out << part.id;
        return out;
    }
    // A model showing `result`, published the way a measurement is.
    static void show(SystemDataModel &model, const SystemDataResult &result)
    {
        model.setMeasure([result] { return result; });
        model.analyze();
        // A model can be shown several results in a row; it then stays measured from the first
        // one, so the end of the running analysis has to be awaited too.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.measured() && !model.running(); }, 30000));
    }
};

TEST_F(SystemDataTest, TableOrderTiersAndTheSwapLast)
{
    // The swap is no folder, so its size is passed beside the measurements, and its part comes
    // after those of the table.
    const QList<SystemDataPart> parts = partsWith({}, 123456);
    // No measurement at all: readable parts of 0 bytes; Docker and updates go.
    EXPECT_EQ(ids(parts), (QStringList{"caches", "containers", "support", "developer", "logs", "mail", "phone",
                                       "systemCaches", "temp", "swap"}));
    // Looking up an id that is missing here would return the enum's zero value instead of failing,
    // so the exact list of ids is checked above first.
    const QHash<QString, SystemDataTier> tiers = {
        {"caches", SystemDataTier::safe},       {"logs", SystemDataTier::safe},
        {"developer", SystemDataTier::safe},    {"systemCaches", SystemDataTier::safe},
        {"temp", SystemDataTier::autoFrees},    {"swap", SystemDataTier::autoFrees},
        {"containers", SystemDataTier::review}, {"support", SystemDataTier::review},
        {"mail", SystemDataTier::review},       {"phone", SystemDataTier::review},
    };
    for (const SystemDataPart &part : parts) {
        EXPECT_EQ(part.tier, tiers.value(part.id)) << part.id.toStdString();
        EXPECT_FALSE(part.unreadable) << part.id.toStdString();
        EXPECT_TRUE(part.bytes.has_value()) << part.id.toStdString();
    }
    EXPECT_EQ(find(parts, "swap")->bytes, 123456);
    // Nothing can be done about the swap from the page, so it has no action; mail can only be
    // shown in its folder.
    EXPECT_FALSE(find(parts, "swap")->action.has_value());
    EXPECT_EQ(find(parts, "mail")->action->kind, HelperFinding::Action::Kind::reveal);
}

// Each row measures a few locations and looks at one part. Nested folders are subtracted so that
// no byte counts twice: containers of 3 GB and 1 GB with 2 GB of Docker inside give 3 + 1 - 2 = 2
// GB. The result stops at 0 when the nested folder measured larger than what holds it.
TEST_F(SystemDataTest, SizesFloorsAndNestedFolders)
{
    struct Case
    {
        const char *name;
        QHash<QString, QList<FS::Measurement>> measured;
        const char *id;
        std::optional<qint64> expected; // absent: the part is not listed
        // True only when none of the part's locations could be read. With one unreadable location
        // and one of 5 GB the part counts as readable and shows 5 GB.
        bool unreadable = false;
    };
    // The floor includes its own value: 49999999 bytes of Docker are left out and 50000000 are
    // listed. Parts without a floor stay in the list even at 0 bytes.
    const QList<Case> cases = {
        {"docker just under the floor", {{"docker", {sized(49999999)}}}, "docker", std::nullopt},
        {"docker at the floor", {{"docker", {sized(50000000)}}}, "docker", 50000000},
        {"updates at the floor", {{"updates", {sized(50000000)}}}, "updates", 50000000},
        {"unreadable updates dropped", {{"updates", {sized(0, Status::unreadable)}}}, "updates", std::nullopt},
        {"unreadable caches kept", {{"caches", {sized(0, Status::unreadable)}}}, "caches", 0, true},
        {"partly readable counts what it read",
         {{"containers", {sized(0, Status::unreadable), sized(5 * GB)}}},
         "containers",
         5 * GB},
        {"missing folder is readable", {{"logs", {sized(0, Status::missing)}}}, "logs", 0},
        {"backups out of support", {{"support", {sized(10 * GB)}}, {"phone", {sized(4 * GB)}}}, "support", 6 * GB},
        {"backups larger than support", {{"support", {sized(4 * GB)}}, {"phone", {sized(10 * GB)}}}, "support", 0},
        {"docker out of containers",
         {{"containers", {sized(3 * GB), sized(1 * GB)}}, {"docker", {sized(2 * GB)}}},
         "containers",
         2 * GB},
        {"docker larger than containers",
         {{"containers", {sized(1 * GB)}}, {"docker", {sized(2 * GB)}}},
         "containers",
         0},
        {"mail and messages added", {{"mail", {sized(3), sized(4)}}}, "mail", 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<SystemDataPart> parts = partsWith(c.measured);
        const SystemDataPart *part = find(parts, QString::fromLatin1(c.id));
        // Parts under the floor, and updates that can't be read, must be missing altogether rather
        // than listed with 0 bytes.
        if (!c.expected) {
            EXPECT_EQ(part, nullptr);
            continue;
        }
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->bytes, c.expected);
        EXPECT_EQ(part->unreadable, c.unreadable);
    }
}

TEST_F(SystemDataTest, SectionsAndCard)
{
    SystemDataModel model;
    SystemDataResult result;
    // Support shows 10 - 4 = 6 GB, because the phone backups lie inside it. The parts not named
    // here have no measurement and so 0 readable bytes, which keeps them off the page.
    result.parts = partsWith({{"caches", {sized(0, Status::unreadable)}},
                              {"support", {sized(10 * GB)}},
                              {"phone", {sized(4 * GB)}},
                              {"mail", {sized(2 * GB), sized(0)}}},
                             0);
    show(model, result);

    // The readable phone part is never a row; an unreadable safe part is.
    QStringList review;
    for (const SystemDataPart &part : model.visibleParts(SystemDataTier::review))
        review << part.id;
    EXPECT_EQ(review, (QStringList{"support", "mail"}));
    // Of the safe parts just the unreadable caches are visible; the others are readable with 0
    // bytes. An unreadable part is shown so that the user learns that its size is unknown.
    ASSERT_EQ(model.visibleParts(SystemDataTier::safe).size(), 1);
    EXPECT_TRUE(model.visibleParts(SystemDataTier::safe).first().unreadable);
    EXPECT_TRUE(model.anyUnreadable());
    // Both automatic parts, the temporary files and the swap, are at 0 bytes, so their section
    // disappears instead of standing empty.
    EXPECT_FALSE(model.showsSection(SystemDataTier::autoFrees));

    // All safe parts at 0 bytes: nothing to clean, no button.
    const QVariantMap card = model.summary();
    EXPECT_EQ(card.value("detail").toString(), "Nothing needs cleaning right now");
    EXPECT_FALSE(card.value("showCleanUp").toBool());
    // The unreadable part carries no button; the readable review part does.
    for (const QVariant &section : model.sections()) {
        for (const QVariant &part : section.toMap().value("parts").toList()) {
            const QVariantMap map = part.toMap();
            // Compares two yes-or-no answers: the title must be empty exactly when the part is
            // neither support nor mail. This catches a missing button as well as one too many.
            EXPECT_EQ(map.value("actionTitle").toString().isEmpty(),
                      map.value("id") != "support" && map.value("id") != "mail")
                << map.value("id").toString().toStdString();
        }
    }

    // The review section stays for backups alone.
    SystemDataResult backupsOnly;
    // With 4 GB of backups and no measurement for support, the subtraction would go below zero;
    // support stops at 0 and is hidden, so the review tier has no rows of its own.
    backupsOnly.parts = partsWith({{"phone", {sized(4 * GB)}}});
    // The path needn't exist, because the backup is only displayed here and nothing looks it up on
    // disk.
    backupsOnly.backups = {PhoneBackup{"/b/1", "Phone", std::nullopt, 4 * GB}};
    show(model, backupsOnly);
    EXPECT_TRUE(model.visibleParts(SystemDataTier::review).isEmpty());
    EXPECT_TRUE(model.showsSection(SystemDataTier::review));
    EXPECT_FALSE(model.showsSection(SystemDataTier::safe));

    // A safe part with bytes: the card offers the clean-up.
    SystemDataResult safe;
    // The logs are the one safe part with a size, so the card's figure is theirs alone.
    safe.parts = partsWith({{"logs", {sized(3 * GB)}}});
    show(model, safe);
    EXPECT_EQ(model.summary().value("detail").toString(), "3 GB of it is safe to clean");
    EXPECT_TRUE(model.summary().value("showCleanUp").toBool());
}

// The width is the tier's share of the bar less 3 points, but at least 6: 50 of 100 on a bar of
// 400 gives 200 - 3 = 197, and a whole bar gives 400 - 3 = 397. A share too small to draw, or a
// sum of 0, ends at 6.
TEST_F(SystemDataTest, TierBarSegments)
{
    struct Case
    {
        double bytes, sum, width, expected;
    };
    const QList<Case> cases = {
        {1, 100 * GB, 400, 6}, // a 1-byte tier still shows 6 points
        {50, 100, 400, 197},   // half the bar less the spacing
        {100, 100, 400, 397},  // one tier alone
        {0, 0, 400, 6},        // the sum never divides by zero
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(SystemDataModel::barWidth(c.bytes, c.sum, c.width), c.expected) << c.bytes << " of " << c.sum;
}

TEST_F(SystemDataTest, OnlyWellFormedStampsReachTheCommand)
{
    // Spaces and a carriage return around a stamp are dropped, but any other text on the line
    // rejects all of it, so a command behind a valid stamp isn't cut off and accepted. Digits must
    // be ASCII: a check by Unicode's digit class would let the Arabic-Indic year through. The
    // stamp for January 4 counts because the text after it is on a line of its own.
    const QString output = QStringLiteral("Snapshot dates for all disks:\n"
                                          "2025-01-02-123456\n"
                                          "   2025-01-03-000001  \r\n"
                                          "2025-1-3-1\n"
                                          "\u0662\u0660\u0662\u0665-01-02-123456\n" // Arabic-Indic digits
                                          "2025-01-02-123456; rm -rf ~\n"
                                          "2025-01-04-000000\n$(touch x)\n"
                                          "\n");
    const QList<LocalSnapshot> snapshots = LocalSnapshot::list(output);
    QStringList stamps;
    for (const LocalSnapshot &snapshot : snapshots)
        stamps << snapshot.stamp;
    EXPECT_EQ(stamps, (QStringList{"2025-01-02-123456", "2025-01-03-000001", "2025-01-04-000000"}));

    // The administrator line: only stamps, even when handed something else.
    const QList<LocalSnapshot> failed = {{"2025-01-02-123456"}, {"2025-01-02-123456; rm -rf ~"}, {"2025-01-03-000001"}};
    EXPECT_EQ(LocalSnapshot::deletionCommand(failed), "/usr/bin/tmutil deletelocalsnapshots 2025-01-02-123456; "
                                                      "/usr/bin/tmutil deletelocalsnapshots 2025-01-03-000001");
    // A regular expression ending in "$" also matches before a final line break, so the stamp has
    // to match to its very end. When no stamp is left, the command is empty.
    EXPECT_EQ(LocalSnapshot::deletionCommand({{"2025-01-02-123456\n"}}), "");
}

TEST_F(SystemDataTest, LowSpaceThreshold)
{
    // A total of zero or less gets the lowest threshold, 20 GB, the same as a disk of 100 GB. From
    // there it rises, 30 GB at 250 GB, and 500 GB and 2000 GB share the upper limit of 40 GB.
    const QList<std::pair<qint64, qint64>> cases = {
        {0, 20 * GB},        {-5, 20 * GB},       {100 * GB, 20 * GB},
        {250 * GB, 30 * GB}, {500 * GB, 40 * GB}, {2000 * GB, 40 * GB},
    };
    for (const auto &[total, threshold] : cases)
        EXPECT_EQ(lowSpaceThreshold(total), threshold) << total;
}

// --- Phone backups ----------------------------------------------------------------

void writePlist(const QString &path, const QList<std::pair<const char *, plist_t>> &entries, bool binary)
{
    // The dictionary takes over each value put into it, so the nodes of a table row belong to it
    // from then on and may be written only once.
    plist_t dict = plist_new_dict();
    for (const auto &[key, value] : entries)
        plist_dict_set_item(dict, key, value);
    // libplist allocates the buffer and sets its length. The binary form can contain zero bytes,
    // so the length has to be passed on when writing.
    char *out = nullptr;
    uint32_t length = 0;
    if (binary)
        plist_to_bin(dict, &out, &length);
    else
        plist_to_xml(dict, &out, &length);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(out, length);
    // The buffer belongs to the caller and is freed apart from the dictionary; freeing the
    // dictionary also frees the values inside it.
    free(out);
    plist_free(dict);
}

void setModified(const QString &path, qint64 secondsSinceEpoch)
{
    // Access and modification time, in that order, both set to the same second.
    struct utimbuf times
    {
        secondsSinceEpoch, secondsSinceEpoch
    };
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
}

// A backup's name comes from "Device Name", then "Display Name", then a translated fallback; its
// date comes from the plist if it holds a real date, otherwise from the folder's modification
// time. The largest backup comes first.
TEST_F(SystemDataTest, PhoneBackupsAreNamedDatedAndSorted)
{
    // Replaces the fixture's home for this test, so only the backups made here are found.
    TempHome home;
    const QString base = "Library/Application Support/MobileSync/Backup/";
    // 2025-03-01T10:00:00Z as seconds since 2001-01-01, the plist epoch.
    const int32_t plistDate = 762516000;
    struct Case
    {
        const char *folder;
        qint64 bytes;
        QList<std::pair<const char *, plist_t>> info; // empty: no Info.plist at all
        bool binary;
        const char *name;
    };
    // The sizes are out of order on purpose: 30000, 90000, 60000 and 10000 must come back as iPad,
    // Old Phone, Ada's iPhone and the unnamed one. The "display" row has a date of the wrong type,
    // a string, so it must fall back to the folder's time.
    const QList<Case> cases = {
        {"xml",
         30000,
         {{"Device Name", plist_new_string("Ada's iPhone")}, {"Last Backup Date", plist_new_date(plistDate, 0)}},
         false,
         "Ada's iPhone"},
        {"binary",
         90000,
         {{"Device Name", plist_new_string("iPad")}, {"Last Backup Date", plist_new_date(plistDate, 0)}},
         true,
         "iPad"},
        {"display",
         60000,
         {{"Display Name", plist_new_string("Old Phone")}, {"Last Backup Date", plist_new_string("yesterday")}},
         false,
         "Old Phone"},
        {"none", 10000, {}, false, "Unknown device"},
    };
    for (const Case &c : cases) {
        home.makeFile(base + c.folder + "/data", c.bytes);
        if (!c.info.isEmpty())
            writePlist(home.filePath(base + c.folder + "/Info.plist"), c.info, c.binary);
    }
    // An unreadable Info.plist counts as an empty one.
    home.makeFile(base + "garbled/data", 500);
    QFile garbled(home.filePath(base + "garbled/Info.plist"));
    ASSERT_TRUE(garbled.open(QIODevice::WriteOnly));
    garbled.write("<plist><dict><key>Device Name</key>");
    // Closed here so that the cut-off text is on disk before the listing reads it, and before the
    // folder times are set.
    garbled.close();
    // The largest folder of all: if hidden folders were listed, it would stand first.
    home.makeFile(base + ".hidden/data", 100000);
    // Done after all files are written, because creating a file in a folder changes the folder's
    // modification time.
    for (const char *folder : {"xml", "binary", "display", "none", "garbled"})
        setModified(home.filePath(base + folder), 1700000000);

    const QList<PhoneBackup> backups = PhoneBackup::list();
    QStringList names;
    for (const PhoneBackup &backup : backups)
        names << backup.name;
    // The two unnamed backups are the one without an Info.plist and the one whose Info.plist is
    // cut off; both stay in the list.
    EXPECT_EQ(names, (QStringList{"iPad", "Old Phone", "Ada's iPhone", "Unknown device", "Unknown device"}));
    for (const PhoneBackup &backup : backups) {
        SCOPED_TRACE(backup.url.toStdString());
        ASSERT_TRUE(backup.date.has_value());
        const bool plistDated = backup.name == "iPad" || backup.name == "Ada's iPhone";
        // 978307200 is the number of seconds from 1970 to 2001, the distance between the Unix and
        // the plist epoch: 762516000 + 978307200 = 1740823200, which is 2025-03-01T10:00:00Z. The
        // other backups have the time set on their folders.
        EXPECT_EQ(backup.date->toSecsSinceEpoch(), plistDated ? plistDate + 978307200LL : 1700000000);
        EXPECT_GT(backup.bytes, 0);
    }
    EXPECT_GE(backups[0].bytes, backups[1].bytes);

    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    // The fallback name is chosen when the backups are listed, so a new listing after the language
    // change is enough.
    EXPECT_EQ(PhoneBackup::list().last().name, QString::fromUtf8("未知设备"));
}

TEST_F(SystemDataTest, OnlyFoldersDirectlyInTheBackupFolderMayGo)
{
    TempHome home;
    // The backup folder is reached through a link on the way.
    home.makeDir("elsewhere/MobileSync/Backup/device/inner");
    // QFile::link doesn't create missing folders, so the folder that will hold the link has to
    // exist first.
    home.makeDir("Library/Application Support");
    ASSERT_TRUE(
        QFile::link(home.filePath("elsewhere/MobileSync"), home.filePath("Library/Application Support/MobileSync")));
    const QString viaLink = PhoneBackup::folder() + "/device";
    // The same backup under its real path. Both spellings must be accepted, so comparing the path
    // text with the backup folder isn't enough; links have to be resolved on both sides.
    const QString target = home.filePath("elsewhere/MobileSync/Backup/device");
    struct Case
    {
        QString url;
        bool accepted;
    };
    // The refused places are one level too deep, beside the backup folder, the backup folder
    // itself, and an empty path. Accepting the folder itself would delete all backups at once.
    const QList<Case> cases = {
        {viaLink, true},
        {target, true},
        {viaLink + "/inner", false},
        {home.filePath("Library/Application Support/other"), false},
        {PhoneBackup::folder(), false},
        {QString(), false},
    };
    for (const Case &c : cases) {
        // An absent value means the backup may be deleted; otherwise the value is the reason shown
        // to the user.
        const std::optional<QString> refusal = PhoneBackup::refusal(PhoneBackup{c.url, "Phone", std::nullopt, 1});
        EXPECT_EQ(!refusal.has_value(), c.accepted) << c.url.toStdString();
        if (refusal) {
            EXPECT_EQ(*refusal, "Not a backup folder");
        }
    }
}

} // namespace

// A Linux home's parts are measured in its own places: the cache folder, the
// Flatpak data folder, the configuration and data folders (without the Trash
// inside the data folder) and the state folder.
TEST_F(SystemDataTest, TheLinuxHomesPlaces)
{
    // Takes the place of the fixture's Mac-like home, so it has to exist before the rows are read
    // below.
    TempHome home{TempHome::LinuxLayout{}};
    const QString share = home.filePath(QStringLiteral(".local/share"));
    const QHash<QString, QStringList> expected = {
        {"caches", {home.filePath(QStringLiteral(".cache"))}},
        {"containers", {home.filePath(QStringLiteral(".var/app"))}},
        {"support", {home.filePath(QStringLiteral(".config")), share}},
        {"logs", {home.filePath(QStringLiteral(".local/state"))}},
    };
    // Filled by hand instead of with partsWith, because the Trash isn't a location of its own in a
    // row and needs a size too.
    QHash<QString, FS::Measurement> measured;
    const QList<SystemDataResult::Row> rows = SystemDataResult::rows();
    for (const SystemDataResult::Row &row : rows) {
        if (!expected.contains(row.part.id))
            continue;
        // The order counts as well: for support the configuration folder comes before the data
        // folder.
        EXPECT_EQ(row.locations, expected.value(row.part.id)) << row.part.id.toStdString();
        for (const QString &location : row.locations)
            measured.insert(location, sized(location == share ? 5 * GB : 1 * GB));
    }
    // The Trash lies inside the data folder, whose 5 GB include it. Support is therefore 1 GB of
    // configuration plus 5 GB of data less 3 GB of Trash, which makes 3 GB.
    measured.insert(share + QStringLiteral("/Trash"), sized(3 * GB));
    const QList<SystemDataPart> parts = SystemDataResult::partsFrom(rows, measured, 0);
    const QHash<QString, qint64> bytes = {{"caches", GB}, {"containers", GB}, {"support", 3 * GB}, {"logs", GB}};
    for (auto it = bytes.cbegin(); it != bytes.cend(); ++it) {
        const SystemDataPart *part = find(parts, it.key());
        ASSERT_NE(part, nullptr) << it.key().toStdString();
        // The size is optional, and an absent one is unequal to any number, so a part without a
        // size fails here too.
        EXPECT_EQ(part->bytes, it.value()) << it.key().toStdString();
    }
}
