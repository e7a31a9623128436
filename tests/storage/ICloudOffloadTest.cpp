// iCloud offload: the candidate rule, the walk of the iCloud Drive folder,
// the evictor's re-check and count, and the model's scan, choice, offload
// and sentence, on a temporary home whose cloud state is kept in extended
// attributes.
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/JournalNotes.h"
#include "storage/CloudFileList.h"
#include "storage/FreeUpPlan.h"
#include "storage/ICloudOffloadModel.h"
#include "support/Await.h"
#include "support/FakeCloudItems.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The one instant that both the installed clock and the file dates are counted from, so an age
// such as 30 days is exact to the second.
const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
// Seconds in a day. Being 64 bits wide, it also widens products with an int, such as -daysAgo *
// day.
constexpr qint64 day = 86'400;

// Values that meet every condition of the rule, as the base for the cases to change. Access 40
// days ago and modification 60 days ago both lie beyond the 30-day limit, and they differ so that
// a test can tell which of them was taken as the last use.
platform::CloudItemValues goodValues()
{
    platform::CloudItemValues values;
    values.isRegularFile = true;
    values.isSymbolicLink = false;
    values.isUbiquitousItem = true;
    values.downloadingStatus = platform::CloudDownloadStatus::current;
    values.isUploaded = true;
    values.isUploading = false;
    values.hasUnresolvedConflicts = false;
    values.totalFileAllocatedSize = 50'000'000;
    values.fileAllocatedSize = 50'000'000;
    values.contentAccessDate = now.addSecs(-40 * day);
    values.contentModificationDate = now.addSecs(-60 * day);
    return values;
}

class ICloudOffloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The backend is chosen before the language is set, so that the value lands in memory.
        // English is fixed because tests compare whole sentences.
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        Clock::install(&clock);
        drive = home.makeDir(QStringLiteral("Library/Mobile Documents/com~apple~CloudDocs"));
    }
    // The installed pointer refers to the member `clock`. TearDown runs before the members are
    // destroyed, so the clock is taken out while it still exists.
    void TearDown() override { Clock::install(nullptr); }

    // A downloaded, uploaded file of `bytes` last used `daysAgo` days ago.
    QString cloudFile(const QString &relative, qint64 bytes, int daysAgo,
                      const FakeCloudItems::State &state = FakeCloudItems::State())
    {
        // Returns the path that makeFile gives back, which the tests compare directly with the
        // paths the model reports.
        return FakeCloudItems::makeFile(drive + u'/' + relative, bytes, now.addSecs(-daysAgo * day), state);
    }

    // Both helpers block until the model's future has finished, so the checks after them see the
    // final state.
    static void awaitScan(ICloudOffloadModel &model) { awaitFinished(model.scan()); }
    static void awaitOffload(ICloudOffloadModel &model) { awaitFinished(model.offload()); }

    TempHome home;
    FakeCloudItems cloud;
    ManualClock clock{now};
    QString drive;
};

} // namespace

// The rule over the cloud drive's values: sizes by allocation at the
// boundary, the 30 days strictly, the later of the two dates, and every
// state that rules a file out.
TEST_F(ICloudOffloadTest, CandidateRule)
{
    using Change = std::function<void(platform::CloudItemValues &)>;
    // Each case changes a fresh copy of goodValues() and says whether the result is still a
    // candidate.
    struct Case
    {
        const char *name;
        Change change;
        bool candidate;
    };
    const Case cases[] = {
        {"all conditions met", [](auto &) {}, true},
        {"19,999,999 bytes allocated", [](auto &v) { v.totalFileAllocatedSize = 19'999'999; }, false},
        {"20,000,000 bytes allocated", [](auto &v) { v.totalFileAllocatedSize = 20'000'000; }, true},
        {"only the file's own allocation",
         [](auto &v) {
             // With the total missing, the file's own allocation decides, here exactly at the
             // 20,000,000 limit, which is inclusive.
             v.totalFileAllocatedSize.reset();
             v.fileAllocatedSize = 20'000'000;
         },
         true},
        {"no allocation reported",
         [](auto &v) {
             // With neither size known the file cannot be shown to reach the limit, so it is left
             // out.
             v.totalFileAllocatedSize.reset();
             v.fileAllocatedSize.reset();
         },
         false},
        {"last used exactly 30 days ago",
         [](auto &v) {
             // Both dates sit exactly on the limit. The comparison is strict, so 2,592,000 seconds
             // is not yet old enough.
             v.contentAccessDate = now.addSecs(-30 * day);
             v.contentModificationDate = now.addSecs(-30 * day);
         },
         false},
        {"last used 30 days and a second ago",
         [](auto &v) {
             // One second past the limit, 2,592,001 seconds, is enough. The modification date is
             // removed, which also shows that one date alone will do.
             v.contentAccessDate = now.addSecs(-30 * day - 1);
             v.contentModificationDate.reset();
         },
         true},
        {"old access, recent change", [](auto &v) { v.contentModificationDate = now.addSecs(-2 * day); }, false},
        {"no dates",
         [](auto &v) {
             // Without a date there is no last use to judge by, and the file is not offered.
             // LargeFileFinder::unusedSince decides the other way and keeps an undated file.
             v.contentAccessDate.reset();
             v.contentModificationDate.reset();
         },
         false},
        {"uploading", [](auto &v) { v.isUploading = true; }, false},
        {"upload state not reported", [](auto &v) { v.isUploading.reset(); }, false},
        {"not uploaded yet", [](auto &v) { v.isUploaded = false; }, false},
        {"unresolved conflicts", [](auto &v) { v.hasUnresolvedConflicts = true; }, false},
        {"only in iCloud", [](auto &v) { v.downloadingStatus = platform::CloudDownloadStatus::notDownloaded; }, false},
        {"download state not reported", [](auto &v) { v.downloadingStatus.reset(); }, false},
        {"downloaded, not current", [](auto &v) { v.downloadingStatus = platform::CloudDownloadStatus::downloaded; },
         true},
        {"not a cloud item", [](auto &v) { v.isUbiquitousItem = false; }, false},
        {"a link",
         [](auto &v) {
             // A link is not a regular file either, so both values change together.
             v.isSymbolicLink = true;
             v.isRegularFile = false;
         },
         false},
        {"link state not reported", [](auto &v) { v.isSymbolicLink.reset(); }, false},
        {"a folder", [](auto &v) { v.isRegularFile = false; }, false},
    };
    for (const Case &c : cases) {
        // Taken anew for each case, so that one change cannot carry over into the next.
        platform::CloudItemValues values = goodValues();
        c.change(values);
        const std::optional<CloudFile> file = ICloudOffloadModel::judge(QStringLiteral("/d/f"), values, now);
        EXPECT_EQ(file.has_value(), c.candidate) << c.name;
    }
    // The later of the two dates is the last use.
    platform::CloudItemValues values = goodValues();
    // Of 40 and 60 days ago, 40 is the later and becomes lastUsed. The size is the allocated
    // 50,000,000.
    const std::optional<CloudFile> file = ICloudOffloadModel::judge(QStringLiteral("/d/f"), values, now);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->lastUsed, now.addSecs(-40 * day));
    EXPECT_EQ(file->size, 50'000'000);
}

// Files reached through a link, links themselves and paths outside the root
// are never offered; a plain file passes.
TEST_F(ICloudOffloadTest, LinksAndPlacesAreRuledOut)
{
    const QString root = ICloudOffloadModel::root();
    // At 25 MB and 40 days this file clears both limits. The copy outside the root has the same
    // size and age, so only its place can rule it out.
    const QString plain = cloudFile(QStringLiteral("Movies/trip.mov"), 25'000'000, 40);
    const QString elsewhere = FakeCloudItems::makeFile(home.filePath(QStringLiteral("Elsewhere/big.mov")), 25'000'000,
                                                       now.addSecs(-40 * day));
    // The folder link lies inside the drive but leads out of it, so a check of the path's prefix
    // alone would let Linked/big.mov through.
    ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("Elsewhere")), drive + QStringLiteral("/Linked")));
    // The target is itself a candidate; the refusal must therefore come from the link, not from
    // the file behind it.
    ASSERT_TRUE(QFile::link(plain, drive + QStringLiteral("/trip link.mov")));

    struct Case
    {
        QString path;
        bool candidate;
    };
    const Case cases[] = {
        {plain, true},
        {drive + QStringLiteral("/Linked/big.mov"), false},
        {drive + QStringLiteral("/trip link.mov"), false},
        {elsewhere, false},
        {drive + QStringLiteral("/missing.mov"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ICloudOffloadModel::check(c.path, root, now).has_value(), c.candidate) << c.path.toStdString();
}

// The walk: largest first, hidden items and package contents skipped, small,
// recent, uploading and cloud-only files left out, nothing through a link.
TEST_F(ICloudOffloadTest, WalkFindsTheCandidatesLargestFirst)
{
    FakeCloudItems::State uploading;
    uploading.uploading = true;
    FakeCloudItems::State cloudOnly;
    cloudOnly.status = QStringLiteral("notDownloaded");
    // The three expected files have 60, 40 and 30 MB, so largest first allows just one order:
    // movie, pages, archive.
    const QString movie = cloudFile(QStringLiteral("Movies/trip.mov"), 60'000'000, 45);
    const QString archive = cloudFile(QStringLiteral("Archive/photos.zip"), 30'000'000, 90);
    // This one lies in another app's folder beside com~apple~CloudDocs, which shows that the walk
    // covers all of Mobile Documents and not just the drive folder.
    const QString pages = FakeCloudItems::makeFile(
        home.filePath(QStringLiteral("Library/Mobile Documents/com~apple~Pages/Documents/Book.pdf")), 40'000'000,
        now.addSecs(-100 * day));
    // From here on each file breaks one condition and meets the others: 1 MB is under the size
    // limit, 3 days is too recent, and the rest fail by cloud state or by place.
    cloudFile(QStringLiteral("small.txt"), 1'000'000, 90);
    cloudFile(QStringLiteral("recent.mov"), 25'000'000, 3);
    cloudFile(QStringLiteral("busy.mov"), 25'000'000, 90, uploading);
    cloudFile(QStringLiteral("remote.mov"), 25'000'000, 90, cloudOnly);
    cloudFile(QStringLiteral(".hidden.mov"), 25'000'000, 90);
    cloudFile(QStringLiteral(".Hidden Folder/inside.mov"), 25'000'000, 90);
    // Talk.key is a folder that counts as a package. The movie inside is large and old enough, but
    // handing back a part of a document is not offered.
    cloudFile(QStringLiteral("Talk.key/Data/movie.mov"), 25'000'000, 90);
    // If the walk followed this link, trip.mov would be listed a second time under another path.
    ASSERT_TRUE(QFile::link(drive + QStringLiteral("/Movies"), drive + QStringLiteral("/Movies Link")));

    const QList<CloudFile> found = ICloudOffloadModel::candidates();
    QStringList paths;
    for (const CloudFile &file : found)
        paths << file.url;
    EXPECT_EQ(paths, (QStringList{movie, pages, archive}));
    // Sizes are allocated sizes, which may be rounded up to whole blocks, hence at least
    // 60,000,000 and not exactly that.
    EXPECT_GE(found.first().size, 60'000'000);
    EXPECT_EQ(found.first().lastUsed, now.addSecs(-45 * day));
}

// SetUp creates the drive folder, so the first check holds before the removal. Afterwards the walk
// gives an empty list instead of failing.
TEST_F(ICloudOffloadTest, WithoutTheFolderThereIsNoDrive)
{
    EXPECT_TRUE(ICloudOffloadModel::hasICloudDrive());
    ASSERT_TRUE(QDir(home.filePath(QStringLiteral("Library/Mobile Documents"))).removeRecursively());
    EXPECT_FALSE(ICloudOffloadModel::hasICloudDrive());
    EXPECT_TRUE(ICloudOffloadModel::candidates().isEmpty());
}

// The evictor: each file once, checked again just before, refusals and
// changed files counted as skipped, the local reduction observed afresh.
TEST_F(ICloudOffloadTest, EvictChecksAgainAndCountsEachFileOnce)
{
    const QString twice = cloudFile(QStringLiteral("twice.mov"), 30'000'000, 40);
    const QString nowUploading = cloudFile(QStringLiteral("changed.mov"), 30'000'000, 40);
    const QString refused = cloudFile(QStringLiteral("refused.mov"), 30'000'000, 40);
    // All three files are made with the same length, so this figure also serves for changed.mov in
    // the last check.
    const qint64 before = FakeCloudItems::allocated(twice);
    FakeCloudItems::State uploading;
    uploading.uploading = true;
    // The file was a candidate when it was made and starts uploading afterwards, like a file that
    // changes between the scan and the offload.
    FakeCloudItems::mark(nowUploading, uploading);
    cloud.refuse(refused);

    // Four entries name three files, as the path with /../ leads back to twice.mov. The repeat
    // counts neither as evicted nor as skipped: 1 evicted, plus changed.mov and refused.mov
    // skipped. The size of 1 passed with each entry is not used for the totals, since evictedBytes
    // must equal the size measured on disk.
    const FreeUpPlan::Eviction eviction =
        FreeUpPlan::evict({{twice, 1}, {nowUploading, 1}, {twice + QStringLiteral("/../twice.mov"), 1}, {refused, 1}});
    EXPECT_EQ(eviction.evicted, 1);
    EXPECT_EQ(eviction.skipped, 2);
    EXPECT_EQ(eviction.evictedBytes, before);
    EXPECT_EQ(cloud.evictions(twice), 1);
    // The changed file must be turned away before the cloud is asked at all; a request that then
    // failed would also count as skipped.
    EXPECT_EQ(cloud.evictions(nowUploading), 0);
    EXPECT_LT(FakeCloudItems::allocated(twice), before);
    // What was freed is the allocation before minus the allocation after. It is kept apart from
    // evictedBytes because an evicted file may still occupy some space.
    EXPECT_EQ(eviction.freed, before - FakeCloudItems::allocated(twice));
    EXPECT_EQ(FakeCloudItems::allocated(nowUploading), before);
}

TEST(ICloudOffloadText, ResultSentence)
{
    Defaults::useMemoryBackend();
    struct Case
    {
        const char *language;
        // In the order resultText takes them: bytes freed, files moved, files failed.
        qint64 freed, moved, failed;
        const char *text;
    };
    // The cases cover no files, failures alone, success alone and both together. Sizes are
    // decimal, so 45,000,000 bytes reads as 45 MB.
    const Case cases[] = {
        {"en", 0, 0, 0, "No files were moved."},
        {"en", 0, 0, 1, "No files were moved; 1 failed, state changed, in use or not permitted."},
        {"en", 45'000'000, 2, 0,
         "2 files moved back to iCloud, 45 MB observed local reduction (more may be released later). They're still "
         "there — open one to download it again."},
        {"zh", 45'000'000, 2, 1,
         "2 个文件移回了 iCloud，已观察到本机占用减少 45 MB（系统可能稍后继续释放）。文件还在，双击会重新下载；1 "
         "个没成功，状态已变化、正在使用或没有权限。"},
    };
    for (const Case &c : cases) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.language));
        EXPECT_EQ(ICloudOffloadModel::resultText(c.freed, c.moved, c.failed), QString::fromUtf8(c.text));
    }
}

TEST(ICloudOffloadText, DisplayPathLeavesOutTheDriveFolders)
{
    TempHome home;
    const QString root = ICloudOffloadModel::root();
    // Only the com~apple~CloudDocs part is dropped. Another app's folder keeps its name, which
    // tells the user where the file lives.
    struct Case
    {
        QString path;
        QString shown;
    };
    const Case cases[] = {
        {root + QStringLiteral("/com~apple~CloudDocs/Movies/trip.mov"), QStringLiteral("Movies/trip.mov")},
        {root + QStringLiteral("/com~apple~Pages/Documents/Book.pages"),
         QStringLiteral("com~apple~Pages/Documents/Book.pages")},
        {root + QStringLiteral("/com~apple~CloudDocs"), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ICloudOffloadModel::displayPath(c.path), c.shown) << c.path.toStdString();
}

// Scan, choice, search and offload on the model.
TEST_F(ICloudOffloadTest, ScanChooseAndOffload)
{
    // Clears earlier notes, so that the counts below include only what this test writes.
    Journal::removeStored();
    const QString movie = cloudFile(QStringLiteral("Movies/trip.mov"), 60'000'000, 45);
    const QString archive = cloudFile(QStringLiteral("Archive/photos.zip"), 30'000'000, 90);
    ICloudOffloadModel model;
    // Checks the list's signals and indexes through every later filter, tick and rescan, and
    // aborts the test at the first inconsistency.
    QAbstractItemModelTester tester(model.list(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy offloaded(&model, &ICloudOffloadModel::offloaded);

    // Nothing chosen yet: an offload does nothing.
    awaitScan(model);
    ASSERT_EQ(model.fileCount(), 2);
    EXPECT_TRUE(model.scannedOnce());
    EXPECT_EQ(model.selectedCount(), 0);
    // With nothing chosen the returned future is not running, so a caller must not count on an
    // offload having started.
    EXPECT_FALSE(model.offload().isRunning());
    EXPECT_FALSE(model.working());

    // A search that matches nothing selects nothing; Deselect All still
    // clears what the search hides; ticks hidden by a search stay.
    model.list()->setQuery(QStringLiteral("nothing like it"));
    EXPECT_EQ(model.list()->count(), 0);
    // The query goes to the list for what is shown and to selectResults for what is ticked;
    // filtering the list alone ticks nothing.
    model.selectResults(QStringLiteral("nothing like it"));
    EXPECT_EQ(model.selectedCount(), 0);
    // Matches trip.mov, so the search ignores case.
    model.list()->setQuery(QStringLiteral("TRIP"));
    EXPECT_EQ(model.list()->count(), 1);
    model.selectResults(QStringLiteral("TRIP"));
    EXPECT_EQ(model.selected().size(), 1);
    model.list()->setQuery(QStringLiteral("photos"));
    // The list now shows only photos.zip, yet the chosen bytes are still those of the movie, which
    // comes first in files() as the largest.
    EXPECT_EQ(model.selectedBytes(), model.files().first().size);
    model.deselectAll();
    EXPECT_EQ(model.selectedCount(), 0);
    model.list()->setQuery(QString());
    // An empty query matches every file, so both are ticked.
    model.selectResults(QString());
    EXPECT_EQ(model.selectedCount(), 2);

    // One file cannot be handed back: the sentence says so, the other goes.
    cloud.refuse(archive);
    const qint64 before = FakeCloudItems::allocated(movie);
    // This wait covers the rescan as well, whose list is checked below.
    awaitOffload(model);
    EXPECT_LT(FakeCloudItems::allocated(movie), before);
    EXPECT_EQ(offloaded.count(), 1);
    // Only the start and end are compared, as the amount between them depends on how the file
    // system allocates.
    EXPECT_TRUE(model.resultText().startsWith(QStringLiteral("1 file moved back to iCloud, ")));
    EXPECT_TRUE(model.resultText().endsWith(QStringLiteral("; 1 failed, state changed, in use or not permitted.")));
    // The rescan: the offloaded file is only in iCloud now, the refused one
    // is listed again, unticked.
    ASSERT_EQ(model.fileCount(), 1);
    EXPECT_EQ(model.files().first().url, archive);
    EXPECT_EQ(model.selectedCount(), 0);
    const QList<JournalEntry> notes = Journal::load();
    // One offload writes one note, however many files it handled, with the same sentence as the
    // card.
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.first().title, QStringLiteral("Moved iCloud files back to the cloud"));
    EXPECT_EQ(notes.first().detail, model.resultText());
    EXPECT_EQ(notes.first().page, QStringLiteral("diskMap"));
    // The sentence on the card follows a change of language.
    QSignalSpy resultChanged(&model, &ICloudOffloadModel::resultChanged);
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    // The spy was made after the offload, so the single signal comes from the language change.
    EXPECT_EQ(resultChanged.count(), 1);
    EXPECT_TRUE(model.resultText().startsWith(QString::fromUtf8("1 个文件移回了 iCloud")))
        << model.resultText().toStdString();
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));

    // Nothing handed back: the failure sentence and no note.
    model.setSelected(archive, true);
    awaitOffload(model);
    EXPECT_EQ(model.resultText(),
              QStringLiteral("No files were moved; 1 failed, state changed, in use or not permitted."));
    // Still the one note from the first offload.
    EXPECT_EQ(Journal::load().size(), 1);

    // A new check clears the sentence.
    awaitScan(model);
    EXPECT_TRUE(model.resultText().isEmpty());
}
