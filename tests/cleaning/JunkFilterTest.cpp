#include "cleaning/JunkFilter.h"
#include "CleaningTestSupport.h"
#include "foundation/Defaults.h"
#include "support/FakeRunningApps.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

FileItem item(const QString &url, qint64 size, bool selected = false)
{
    return junkItem(url, size, selected);
}

// English texts and an empty running list for every test.
class JunkFilterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    }
    void TearDown() override { Defaults::useMemoryBackend(); }

    TempHome home;
    FakeRunningApps running;
};

} // namespace

struct FilterCase
{
    const char *query;
    bool onlySelected;
    QList<int> expected; // indices, largest first
};

class JunkFilterCases : public JunkFilterTest, public ::testing::WithParamInterface<FilterCase>
{};

TEST_P(JunkFilterCases, SearchesNamePathAndOwner)
{
    const FilterCase &c = GetParam();
    const QString caches = home.path() + QStringLiteral("/Library/Caches/");
    QList<FileItem> items{
        item(caches + QStringLiteral("com.google.Chrome"), 400, true), // owner name "Google Chrome"
        item(caches + QStringLiteral("Report.log"), 300),
        item(home.path() + QStringLiteral("/Library/Logs/other"), 200, true),
    };
    JunkRowCache rows;
    rows.insert(JunkRowCache::describeAll(items));
    JunkFilter f;
    f.query = QString::fromUtf8(c.query);
    f.onlySelected = c.onlySelected;
    // Compared as vectors: Qt 6.4's own list comparison hands memcmp a null
    // pointer for two empty lists, which the undefined-behaviour check stops.
    const QList<int> visible = f.visibleIndices(items, rows);
    EXPECT_EQ(std::vector<int>(visible.cbegin(), visible.cend()),
              std::vector<int>(c.expected.cbegin(), c.expected.cend()))
        << c.query;
}

INSTANTIATE_TEST_SUITE_P(Cases, JunkFilterCases,
                         ::testing::Values(FilterCase{"", false, {0, 1, 2}},         // no query
                                           FilterCase{"   ", false, {0, 1, 2}},      // spaces only match everything
                                           FilterCase{" REPORT", false, {1}},        // case and a leading space
                                           FilterCase{"chrome cache", false, {0}},   // through the owner's name
                                           FilterCase{"~/library/logs", false, {2}}, // the tilde form of the path
                                           FilterCase{"", true, {0, 2}},             // selected only
                                           FilterCase{"other", true, {2}}, FilterCase{"nothing", false, {}}));

TEST_F(JunkFilterTest, HomeFolderNameDoesNotMatchThroughThePath)
{
    const QString user = home.path().section(QLatin1Char('/'), -1);
    QList<FileItem> items{item(home.path() + QStringLiteral("/Library/Logs/a.log"), 1)};
    JunkRowCache rows;
    rows.insert(JunkRowCache::describeAll(items));
    JunkFilter f;
    f.query = user;
    EXPECT_TRUE(f.visibleIndices(items, rows).isEmpty());
}

// The rows of the blocked list show a name with a line break whole, on one
// line; the item keeps its path.
TEST_F(JunkFilterTest, RowsShowALineBreakInANameAsASymbol)
{
    const FileItem broken = item(home.path() + QStringLiteral("/Library/Logs/Line\nFolder/a\nb.log"), 1);
    const JunkRowInfo row = JunkRowInfo::describe(broken);
    EXPECT_EQ(row.fileName, QStringLiteral("a\u23CEb.log"));
    EXPECT_EQ(row.displayName, QStringLiteral("a\u23CEb.log"));
    EXPECT_EQ(row.tildePath, QStringLiteral("~/Library/Logs/Line\u23CEFolder/a\u23CEb.log"));
    EXPECT_TRUE(broken.url.endsWith(QStringLiteral("Line\nFolder/a\nb.log")));
}

TEST_F(JunkFilterTest, FilterSortsStablyBySizeAndNumericallyByName)
{
    QList<FileItem> items{item("/x/file10", 5), item("/x/File2", 5), item("/x/file1", 9)};
    JunkRowCache rows;
    JunkFilter f;
    EXPECT_EQ(f.visibleIndices(items, rows), (QList<int>{2, 0, 1}));
    f.sort = JunkFilter::Sort::name;
    EXPECT_EQ(f.visibleIndices(items, rows), (QList<int>{2, 1, 0}));
    EXPECT_EQ(JunkFilter::sortFromRaw(QStringLiteral("date")), std::nullopt);
}

TEST_F(JunkFilterTest, FilterHidesBlockedAndRunningOwnerItems)
{
    FileItem blocked = item("/x/a", 1);
    blocked.blockReason = QStringLiteral("kept");
    FileItem owned = item("/x/b", 1);
    owned.stoppedOwnerIDs = {QStringLiteral("com.example.Busy")};
    QList<FileItem> items{blocked, owned, item("/x/c", 1)};
    JunkRowCache rows;
    JunkFilter f;
    EXPECT_EQ(f.visibleIndices(items, rows), (QList<int>{1, 2}));
    running.add(QStringLiteral("com.example.Busy"), QStringLiteral("Busy"));
    ASSERT_TRUE(running.waitUntilPublished()); // the GUI thread reads the published list
    EXPECT_EQ(f.visibleIndices(items, rows), (QList<int>{2}));
}
