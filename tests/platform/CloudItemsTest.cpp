// This host has no cloud drive: files read as plain local files and nothing
// can be evicted.
#include "platform/files/CloudItems.h"
#include "support/TempHome.h"

#include <cerrno>
#include <gtest/gtest.h>

TEST(CloudItems, ThisHostKnowsNoCloudItems)
{
    TempHome home;
    // The path has the form of an iCloud Drive folder on macOS, so the host must not judge by the
    // path.
    const QString file = home.makeFile(QStringLiteral("Library/Mobile Documents/com~apple~CloudDocs/a.bin"), 8192);
    platform::HostCloudItems host;
    const std::optional<platform::CloudItemValues> values = host.values(file);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->isRegularFile, true);
    EXPECT_EQ(values->isSymbolicLink, false);
    EXPECT_EQ(values->isUbiquitousItem, false);
    EXPECT_FALSE(values->downloadingStatus);
    EXPECT_FALSE(values->isUploaded);
    EXPECT_FALSE(values->isUploading);
    // Allocation may exceed the 8192 bytes of the file, so only a lower bound holds. A missing
    // size counts as 0 and fails.
    EXPECT_GE(values->fileAllocatedSize.value_or(0), 8192);
    EXPECT_TRUE(values->contentModificationDate);
    EXPECT_EQ(host.evict(file).code, ENOTSUP);
    // A missing file gives no values at all.
    EXPECT_FALSE(host.values(home.filePath(QStringLiteral("missing"))));
}
