/*
 * Generates a home of 600 files and compares what DuplicateFinder and LargeFileFinder report for
 * it with the manifest the generator returned. The planted counts are asserted first, so that two
 * empty lists can never pass as a match.
 */
#include "storage/DuplicateFinder.h"
#include "storage/LargeFileFinder.h"

#include "fixtures/MacHomeGenerator.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

// The finders over a generated home find exactly what the generator planted.
TEST(StorageGeneratedHome, FindersMatchThePlantedCases)
{
    TempHome home;
    fixtures::MacHomeOptions options;
    options.files = 600;
    const auto m = fixtures::generateMacHome(home.path(), options);
    ASSERT_EQ(m.duplicateGroups.size(), 3);
    ASSERT_EQ(m.nearTwins.size(), 4);
    ASSERT_EQ(m.largeFiles.size(), 3);

    const auto dupes = DuplicateFinder::find({home.path()}, 1000000);
    QList<QStringList> groups;
    for (const DuplicateGroup &g : dupes.groups) {
        QStringList files;
        for (const LargeFile &f : g.files)
            files << f.url;
        // Paths are sorted within a group and the groups then among themselves, so the order in
        // which the finder reports them does not matter.
        files.sort();
        groups << files;
    }
    std::sort(groups.begin(), groups.end());
    EXPECT_EQ(groups, m.duplicateGroups);
    EXPECT_TRUE(dupes.coverage.isEmpty());

    // Uses the generator's own threshold, without an age limit.
    const auto large = LargeFileFinder::find(home.path(), options.largeFileBytes, std::nullopt);
    QStringList found;
    for (const LargeFile &f : large.files)
        found << f.url;
    found.sort();
    EXPECT_EQ(found, m.largeFiles);
}
